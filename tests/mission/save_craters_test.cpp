// The craters a region keeps go into the save file and come back with the loaded world.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

#include "core/region_table.h"
#include "mission/save_file.h"
#include "mission/save_file_staging.h"
#include "support/save_world.h"

namespace {

using crater_values = std::tuple<double, double, float>;

// Collects the region's linked list of marks as tuples and sorts them by u, then v, then radius,
// so that two lists compare equal whatever order their marks are linked in.
std::vector<crater_values> craters_of(const region& where)
{
    std::vector<crater_values> found;
    for (const crater_mark* mark = where.crater_marks; mark != nullptr; mark = mark->next)
        found.emplace_back(mark->u, mark->v, mark->radius);
    std::sort(found.begin(), found.end());
    return found;
}

class SaveCratersTest : public testing::Test {
protected:
    void SetUp() override { world_.populate(); }

    test_support::SaveWorld world_;
};

TEST_F(SaveCratersTest, ARegionsCratersComeBackWithTheLoadedWorld)
{
    // These values have exact binary forms, so the comparison after the load can ask for equality
    // and not for closeness.
    region_push_crater_mark(*world_.beta(), 410000.5, 399000.25, 5.0f);
    region_push_crater_mark(*world_.beta(), 1600.0, 2400.0, 2.5f);
    const std::vector<crater_values> before = craters_of(*world_.beta());

    const std::vector<uint8_t> image = save_file_image();
    world_.empty();
    // Beta must have lost its marks here, or the final comparison could pass on craters that never
    // went through the file.
    ASSERT_EQ(world_.beta()->crater_marks, nullptr);
    const std::unique_ptr<saved_world> decoded = save_file_decode(image);
    ASSERT_NE(decoded, nullptr);
    save_file_apply(*decoded);

    EXPECT_EQ(craters_of(*world_.beta()), before);
    EXPECT_EQ(world_.alpha()->crater_marks, nullptr);
}

}  // namespace
