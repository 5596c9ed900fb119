// The save file's lowest layer: the bytes of each value and reference, the bounded reader that
// reports a cut image, the object references resolved after every object exists, and the
// corruption path.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/region_table.h"
#include "mission/save_primitives.h"
#include "objects/dynamic.h"
#include "support/object_kit.h"
#include "support/temp_dir.h"
#include "world/anomalies.h"
#include "world/region_load.h"

namespace {

using save_bytes = std::vector<uint8_t>;

// The region table holds four entries: index 0, then Sol, Vega and Altair as 1 to 3. The expected
// bytes and the limits tested below rest on these numbers.
class SavePrimitivesTest : public testing::Test {
protected:
    void SetUp() override
    {
        kit_.regions({"Sol", "Vega", "Altair"});
        altair_ = kit_.region_named("Altair");
        vega_ = kit_.region_named("Vega");
    }

    // The lists point at objects that are local to a test body and already gone by now, so they
    // are cleared before kit_ is destroyed.
    void TearDown() override
    {
        loaded_regions = nullptr;
        altair_->objects = nullptr;
        vega_->objects = nullptr;
        altair_->anomalies = nullptr;
    }

    // Places the objects in the region's list, numbered from 1 in list order, and marks the
    // region loaded.
    static void place(region* where, std::vector<dynamic*> objects)
    {
        // link addresses the pointer to be filled next, first the list head and then each object's
        // next. No case is needed for the first object, and an empty vector leaves a null list.
        dynamic** link = &where->objects;
        int32_t number = 0;
        for (dynamic* object : objects) {
            object->flags |= DYN_FLAG_PLACED;
            object->save_number = ++number;
            object->save_region = where->index;
            *link = object;
            link = &object->next;
        }
        *link = nullptr;
        where->next = loaded_regions;
        // Regions are pushed at the front, so the one placed last comes first in loaded_regions.
        loaded_regions = where;
    }

    test_support::ObjectKit kit_;
    region* altair_ = nullptr;
    region* vega_ = nullptr;
};

TEST_F(SavePrimitivesTest, ValuesAndReferencesHaveTheirBytes)
{
    dynamic object;
    object.save_number = 7;
    object.save_region = 3;
    anomaly second;
    second.save_number = 2;
    std::string long_text(300, 'x');
    struct Case {
        const char* what;
        std::function<void(save_bytes&)> write;
        save_bytes bytes;
    };
    // Numbers are stored low byte first. An object reference holds the plain region index, but a
    // region reference holds the index plus one, so that 0 can mean none and region 0 is still
    // expressible as 1. Null references are shorter: four bytes in place of six for objects, two
    // in place of four for anomalies.
    const Case cases[] = {
        {"no object", [](save_bytes& out) { save_write_object_ref(out, nullptr); }, {0, 0, 0, 0}},
        {"object 7 of region 3", [&](save_bytes& out) { save_write_object_ref(out, &object); }, {7, 0, 0, 0, 3, 0}},
        {"no region", [](save_bytes& out) { save_write_region_ref(out, nullptr); }, {0, 0}},
        {"region index 0", [](save_bytes& out) { save_write_region_ref(out, &regions[0]); }, {1, 0}},
        {"region index 3", [&](save_bytes& out) { save_write_region_ref(out, altair_); }, {4, 0}},
        {"no anomaly", [](save_bytes& out) { save_write_anomaly_ref(out, nullptr); }, {0, 0}},
        {"anomaly 2", [&](save_bytes& out) { save_write_anomaly_ref(out, &second); }, {2, 0, 0, 0}},
        {"null text", [](save_bytes& out) { save_write_string(out, nullptr); }, {0}},
        {"empty text", [](save_bytes& out) { save_write_string(out, ""); }, {0}},
        {"abc", [](save_bytes& out) { save_write_string(out, "abc"); }, {3, 0x61, 0x62, 0x63, 0}},
        {"uint16 of a negative field", [](save_bytes& out) { save_write_uint16(out, static_cast<uint16_t>(-2)); },
         {0xFE, 0xFF}},
        {"int32", [](save_bytes& out) { save_write_int32(out, 0x01020304); }, {4, 3, 2, 1}},
        {"float32 1.0", [](save_bytes& out) { save_write_float32(out, 1.0f); }, {0, 0, 0x80, 0x3F}},
        {"float64 -2.0", [](save_bytes& out) { save_write_float64(out, -2.0); }, {0, 0, 0, 0, 0, 0, 0, 0xC0}},
        {"pair", [](save_bytes& out) { save_write_pair(out, 5, -1); }, {5, 0, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        save_bytes out;
        c.write(out);
        EXPECT_EQ(out, c.bytes) << c.what;
    }

    save_bytes marker;
    save_write_string(marker, "\n== WAYPOINTS ====");
    // 18 characters plus the length byte and the closing zero make 20. An empty text has no
    // closing zero and is one byte.
    ASSERT_EQ(marker.size(), 20u);
    EXPECT_EQ(marker[0], 18);
    EXPECT_EQ(marker[1], '\n');
    EXPECT_EQ(marker[19], 0);

    save_bytes cut;
    save_write_string(cut, long_text.c_str());
    // Of 300 characters 255 are kept, the most a single length byte can hold, which gives 257
    // bytes in all.
    ASSERT_EQ(cut.size(), 1 + SAVE_STRING_MAX + 1) << "a longer text is cut to what its length byte can say";
    EXPECT_EQ(cut[0], 255);
}

TEST_F(SavePrimitivesTest, FramesAndPlacementsRoundTrip)
{
    frame3d frame{};
    // The nine values run from -1 to 3 in steps of one half. They all differ, so swapped elements
    // would show, and they are exact in binary, so memcmp can compare them.
    for (int i = 0; i < 9; ++i)
        frame.rotation[i / 3][i % 3] = 0.5f * static_cast<float>(i) - 1.0f;
    frame.origin = {1.5, -2.25, 1e9};
    frame.changed = 1;
    dynamic object;
    object.pos = {3, 4, 5};
    object.radius = 12.5f;

    save_bytes out;
    save_write_frame3d(out, frame);
    ASSERT_EQ(out.size(), SAVE_FRAME3D_BYTES);
    save_write_placement(out, object);
    ASSERT_EQ(out.size(), SAVE_FRAME3D_BYTES + SAVE_PLACEMENT_BYTES);
    EXPECT_EQ(out[SAVE_FRAME3D_BYTES - 1], 1) << "the changed flag ends the frame";

    save_reader in(out);
    frame3d read_frame{};
    dynamic read_object;
    EXPECT_TRUE(save_read_frame3d(in, read_frame));
    EXPECT_TRUE(save_read_placement(in, read_object));
    EXPECT_EQ(std::memcmp(read_frame.rotation, frame.rotation, sizeof frame.rotation), 0);
    EXPECT_EQ(read_frame.origin.z, 1e9);
    EXPECT_EQ(read_frame.changed, 1);
    EXPECT_EQ(read_object.pos.y, 4.0);
    EXPECT_EQ(read_object.radius, 12.5f);
    // Nothing may be left over, which shows that the readers consume as many bytes as the writers
    // produced.
    EXPECT_EQ(in.in.remaining(), 0u);
}

TEST_F(SavePrimitivesTest, SignedFieldsReadBackSignExtended)
{
    save_bytes out;
    save_write_uint8(out, static_cast<uint8_t>(-3));
    // -300 is stored as 0xFED4. The type of the destination decides the sign on reading: an
    // int16_t gives -300 again, and the uint32_t below keeps the bit pattern of -70000.
    save_write_uint16(out, static_cast<uint16_t>(-300));
    save_write_int32(out, -70000);
    save_reader in(out);
    int8_t byte = 0;
    int16_t word = 0;
    uint32_t bits = 0;
    save_read_uint8(in, byte);
    save_read_uint16(in, word);
    save_read_int32(in, bits);
    EXPECT_EQ(byte, -3);
    EXPECT_EQ(word, -300);
    EXPECT_EQ(bits, static_cast<uint32_t>(-70000));
}

// Every record cut at every byte: the read fails, yields zero and reads nothing past the end
// (ASan would see it).
TEST_F(SavePrimitivesTest, CutImagesFailTheReader)
{
    struct Case {
        const char* what;
        save_bytes whole;
        std::function<bool(save_reader&)> read;
    };
    save_bytes frame;
    save_write_frame3d(frame, frame3d{{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {1, 2, 3}, 1});
    save_bytes text;
    save_write_string(text, "station");
    save_bytes object_ref{7, 0, 0, 0, 3, 0};
    save_bytes anomaly_ref{2, 0, 0, 0};
    const Case cases[] = {
        {"frame", frame, [](save_reader& in) { frame3d f{}; return save_read_frame3d(in, f); }},
        {"text", text, [](save_reader& in) { std::string s; return save_read_string(in, s); }},
        {"object reference", object_ref, [](save_reader& in) { dynamic* d = nullptr; return save_read_object_ref(in, d); }},
        {"anomaly reference", anomaly_ref,
         [this](save_reader& in) { anomaly* a = nullptr; return save_read_anomaly_ref(in, a, *altair_); }},
    };
    for (const Case& c : cases) {
        // The sizes run from zero to one byte short of the whole record.
        for (size_t size = 0; size < c.whole.size(); ++size) {
            // Each cut is a vector of its own, so a read past its end leaves the data it holds and
            // does not land in the rest of the record.
            const save_bytes cut(c.whole.begin(), c.whole.begin() + static_cast<std::ptrdiff_t>(size));
            save_reader in(cut);
            EXPECT_FALSE(c.read(in)) << c.what << " cut at " << size;
            EXPECT_TRUE(in.failed()) << c.what << " cut at " << size;
            // A fixup writes through the target's address later, so a failed read must not leave
            // one behind. The targets in these readers are locals that are gone once the lambda
            // returns.
            EXPECT_TRUE(in.fixups.empty()) << c.what << " cut at " << size;
        }
        // The whole object reference does leave a fixup to such a local, which is why this reader
        // is never handed to save_resolve_fixups.
        save_reader whole(c.whole);
        EXPECT_TRUE(c.read(whole)) << c.what;
    }

    save_bytes short_int{1, 2, 3};
    save_reader in(short_int);
    int32_t value = 99;
    EXPECT_FALSE(save_read_int32(in, value));
    // A failed read overwrites the destination with zero, so the old 99 does not survive.
    EXPECT_EQ(value, 0);
}

TEST_F(SavePrimitivesTest, DamagedTextsAndReferencesFailTheReader)
{
    struct Case {
        const char* what;
        save_bytes bytes;
        std::function<bool(save_reader&)> read;
    };
    // These records have their full length, so it is their values that fail the reader. The text
    // has 'd' where its zero byte belongs. Region 4 is already past the table in an object
    // reference, while a region reference first passes it at 5.
    const Case cases[] = {
        {"text without its zero byte", {3, 'a', 'b', 'c', 'd'},
         [](save_reader& in) { std::string s; return save_read_string(in, s); }},
        {"negative object number", {0xFF, 0xFF, 0xFF, 0xFF, 1, 0},
         [](save_reader& in) { dynamic* d = nullptr; return save_read_object_ref(in, d); }},
        {"object in a region past the table", {1, 0, 0, 0, 4, 0},
         [](save_reader& in) { dynamic* d = nullptr; return save_read_object_ref(in, d); }},
        {"region past the table", {5, 0}, [](save_reader& in) { region* r = nullptr; return save_read_region_ref(in, r); }},
    };
    for (const Case& c : cases) {
        save_reader in(c.bytes);
        EXPECT_FALSE(c.read(in)) << c.what;
        EXPECT_TRUE(in.failed()) << c.what;
        EXPECT_TRUE(in.fixups.empty()) << c.what;
    }

    // A stored 4 means index 3, the highest value that is still valid.
    const save_bytes last_region{4, 0};
    save_reader last(last_region);
    region* where = nullptr;
    EXPECT_TRUE(save_read_region_ref(last, where));
    EXPECT_EQ(where, altair_) << "the last region of the table";
}

TEST_F(SavePrimitivesTest, TextsReadIntoStrings)
{
    save_bytes out;
    save_write_string(out, "pilot");
    save_write_string(out, nullptr);
    save_write_string(out, "\n==== DYN ====");
    save_reader in(out);
    // The old content is longer than what is read, so a reader that failed to replace it fully
    // would be noticed.
    std::string text = "an older and much longer text";
    EXPECT_TRUE(save_read_string(in, text));
    EXPECT_EQ(text, "pilot");
    EXPECT_TRUE(save_read_string(in, text));
    // A null text is written as a single zero byte and comes back as an empty string, replacing
    // "pilot".
    EXPECT_EQ(text, "");
    // Skipping moves past the whole record, here 16 bytes: the length, 14 characters and the
    // closing zero.
    EXPECT_TRUE(save_skip_string(in));
    EXPECT_EQ(in.in.remaining(), 0u);
}

TEST_F(SavePrimitivesTest, ObjectReferencesResolveAfterTheFixupPass)
{
    dynamic first;
    dynamic second;
    dynamic other_region;
    // Numbers restart in each region, so first in Altair and other_region in Vega are both number
    // 1. Only the region index in the reference tells them apart.
    place(altair_, {&first, &second});
    place(vega_, {&other_region});

    save_bytes out;
    save_write_object_ref(out, &second);
    save_write_object_ref(out, &second);
    save_write_object_ref(out, &other_region);
    save_write_object_ref(out, nullptr);
    save_write_int32(out, 9);  // a number that no object has now
    save_write_uint16(out, static_cast<uint16_t>(altair_->index));
    save_write_int32(out, 1);  // an object of a region that is not loaded
    // Region 1 is Sol, which was never placed and so is not in loaded_regions.
    save_write_uint16(out, 1);

    dynamic* targets[6];
    // The targets start as non-null, so a null after reading proves that the reader cleared them.
    for (dynamic*& target : targets)
        target = &first;
    save_reader in(out);
    for (dynamic*& target : targets)
        ASSERT_TRUE(save_read_object_ref(in, target));
    for (dynamic* target : targets)
        EXPECT_EQ(target, nullptr) << "nothing resolves before the pass";
    // Six references were read, but the null one needs no later lookup.
    EXPECT_EQ(in.fixups.size(), 5u);

    // Runs once all objects are in their regions' lists. The targets must stay at the same address
    // from the read until here, because the pass writes through to them.
    save_resolve_fixups(in);
    EXPECT_EQ(targets[0], &second);
    EXPECT_EQ(targets[1], &second);
    EXPECT_EQ(targets[2], &other_region);
    EXPECT_EQ(targets[3], nullptr);
    // A number that no longer exists and a region that is not loaded both resolve to null without
    // failing the load.
    EXPECT_EQ(targets[4], nullptr);
    EXPECT_EQ(targets[5], nullptr);
    EXPECT_TRUE(in.fixups.empty());
}

TEST_F(SavePrimitivesTest, AnUnplacedObjectIsNotFound)
{
    dynamic placed;
    dynamic unplaced;
    place(altair_, {&unplaced, &placed});
    // The unplaced object stands first in the list and has number 1, so a search by number alone
    // would return it.
    unplaced.flags = 0;
    placed.save_number = 1;  // both now claim number 1; only the placed one counts

    save_bytes out{1, 0, 0, 0, 3, 0};
    save_reader in(out);
    dynamic* target = nullptr;
    ASSERT_TRUE(save_read_object_ref(in, target));
    save_resolve_fixups(in);
    EXPECT_EQ(target, &placed);
}

TEST_F(SavePrimitivesTest, AnomalyReferencesFindTheRegionsAnomaly)
{
    anomaly first;
    anomaly second;
    first.next = &second;
    first.save_number = 1;
    second.save_number = 2;
    altair_->anomalies = &first;

    // The ten bytes hold three references: anomaly 2 and anomaly 3 with four bytes each, and a
    // null one with two.
    const save_bytes bytes{2, 0, 0, 0, 3, 0, 0, 0, 0, 0};
    save_reader in(bytes);
    anomaly* found = nullptr;
    anomaly* missing = &first;
    anomaly* none = &first;
    // Anomaly references are looked up at once in the region passed in, without a fixup, so that
    // region's anomaly list must be complete before they are read.
    EXPECT_TRUE(save_read_anomaly_ref(in, found, *altair_));
    EXPECT_TRUE(save_read_anomaly_ref(in, missing, *altair_));
    EXPECT_TRUE(save_read_anomaly_ref(in, none, *altair_));
    EXPECT_EQ(found, &second);
    // Anomaly 3 is not in the list. The read still succeeds and leaves null.
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(in.in.remaining(), 0u);
}

TEST_F(SavePrimitivesTest, CountsAreCheckedBeforeAnythingIsAllocated)
{
    const save_bytes four(4, 0);
    save_reader in(four);
    // Two entries of two bytes fit the four that remain exactly; three would need six.
    EXPECT_TRUE(save_check_count(in, 2, 2, "count"));
    EXPECT_FALSE(save_check_count(in, 3, 2, "count")) << "more entries than bytes left: a cut file";
    EXPECT_TRUE(in.failed());

    const test_support::TempDir dir;
    const test_support::ScopedWorkingDir in_dir{dir.path()};
    // A negative count cannot come from a cut file, so it ends the program at once where a count
    // too large only fails the reader.
    EXPECT_EXIT(
        {
            save_reader damaged(four);
            save_check_count(damaged, -1, 2, "Save file Corrupt, invalid TIO count");
        },
        testing::ExitedWithCode(1), "FATAL ERROR: Save file Corrupt, invalid TIO count");
    EXPECT_EXIT(delete[] save_alloc<int16_t>(-2), testing::ExitedWithCode(1),
                "FATAL ERROR: Allocation Error loading save game");
    // The block comes back zeroed and belongs to the caller, who frees it with delete[].
    int16_t* const block = save_alloc<int16_t>(3);
    EXPECT_EQ(block[2], 0);
    delete[] block;
}

}  // namespace
