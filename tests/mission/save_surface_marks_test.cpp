// The surface marks a loaded save gave a region go out again in the next save, in their stored
// member order, and come back with the loaded world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <tuple>
#include <vector>

#include "core/region_table.h"
#include "mission/save_file.h"
#include "mission/save_file_staging.h"
#include "support/save_world.h"

namespace {

using mark_values = std::tuple<double, double, float, int32_t, uint8_t, uint8_t, float>;

// Both marks hold values that binary floating point stores exactly, so the tests can compare them
// with plain equality. The word -70000 does not fit in 16 bits, and 0xE2 and 255 would change if a
// byte were read back as signed.
const std::vector<surface_mark_node> surface_marks_kept = {
    {.x = 1250.5, .y = -730.25, .size = 3.5f, .word = -70000, .first_byte = 0x11, .second_byte = 0xE2, .last = 0.75f},
    {.x = 409600.0, .y = 12.0, .size = 8.0f, .word = 42, .first_byte = 0, .second_byte = 255, .last = -2.5f},
};

// Copies the list into tuples without the next pointers and sorts them, so two lists compare equal
// whatever order their nodes are linked in. A region without marks gives an empty vector.
std::vector<mark_values> marks_of(const region& where)
{
    std::vector<mark_values> found;
    for (const surface_mark_node* mark = where.surface_marks; mark != nullptr; mark = mark->next)
        found.emplace_back(mark->x, mark->y, mark->size, mark->word, mark->first_byte, mark->second_byte, mark->last);
    std::sort(found.begin(), found.end());
    return found;
}

// The argument's type sets the stored width: 8 bytes for a double, 4 for a float or int32_t, 1 for
// a uint8_t.
template <class T>
void append_bytes(std::vector<uint8_t>& out, T value)
{
    uint8_t bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    out.insert(out.end(), bytes, bytes + sizeof value);
}

// The 30 stored bytes of a mark: the first three members, then the second byte, the last float,
// the first byte and the word.
std::vector<uint8_t> stored_mark(const surface_mark_node& mark)
{
    // Appending member by member leaves out padding and the next pointer: 8 + 8 + 4 + 1 + 4 + 1 +
    // 4 = 30.
    std::vector<uint8_t> out;
    append_bytes(out, mark.x);
    append_bytes(out, mark.y);
    append_bytes(out, mark.size);
    append_bytes(out, mark.second_byte);
    append_bytes(out, mark.last);
    append_bytes(out, mark.first_byte);
    append_bytes(out, mark.word);
    return out;
}

class SaveSurfaceMarksTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Only beta is given marks; the reload test relies on alpha having none.
        world_.populate();
        for (const surface_mark_node& mark : surface_marks_kept)
            region_push_surface_mark(*world_.beta(), mark);
    }

    test_support::SaveWorld world_;
};

TEST_F(SaveSurfaceMarksTest, EveryMarkIsStoredInItsFileOrder)
{
    // The search covers the whole image, so the test does not depend on where the region's record
    // lies.
    const std::vector<uint8_t> image = save_file_image();
    for (const surface_mark_node& mark : surface_marks_kept) {
        const std::vector<uint8_t> stored = stored_mark(mark);
        ASSERT_EQ(stored.size(), 30u);
        EXPECT_NE(std::search(image.begin(), image.end(), stored.begin(), stored.end()), image.end())
            << "mark at " << mark.x << " not stored";
    }
}

TEST_F(SaveSurfaceMarksTest, TheMarksComeBackWithTheLoadedWorld)
{
    // Taken before the world is emptied, because that frees the nodes.
    const std::vector<mark_values> before = marks_of(*world_.beta());
    const std::vector<uint8_t> image = save_file_image();
    // With the old list gone, marks found after the load can only come from the image.
    world_.empty();
    ASSERT_EQ(world_.beta()->surface_marks, nullptr) << "freeing the regions kept the marks";

    const std::unique_ptr<saved_world> decoded = save_file_decode(image);
    ASSERT_NE(decoded, nullptr);
    save_file_apply(*decoded);

    EXPECT_EQ(marks_of(*world_.beta()), before);
    EXPECT_EQ(world_.alpha()->surface_marks, nullptr);
}

}  // namespace
