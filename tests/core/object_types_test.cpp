/*
 * Tests the object type table from its stored bytes up to the loader that reads it through the
 * file layer. Most tests build object_type_source entries, encode them into an image in memory,
 * load that image and inspect the global table; damaged variants are made by patching or cutting a
 * good image. An image holds a count, the fixed-size records, one text entry per type and last the
 * derelict index. The table is global, so the fixture frees it after each test. The predicate
 * tests need no table and work on single objdef values.
 */
#include "core/object_types.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/file_layer.h"
#include "core/object_type_codec.h"
#include "core/table_codec.h"
#include "support/temp_dir.h"

namespace {

// Only the type code is set in the record; its other fields keep their defaults.
object_type_source make_type(const char* model, const char* name, int16_t type_code, uint32_t type_flags)
{
    object_type_source type;
    type.model_file = model;
    type.display_name = name;
    type.type_flags = type_flags;
    type.def.type = type_code;
    return type;
}

// A record whose every stored field holds a different value.
objdef distinct_record(int seed)
{
    // The seed changes energy, the x aim offset, both maxima and the type code, so records at
    // different indexes differ and a load that mixed them up would show.
    objdef def;
    def.energy = 1000 + seed;
    def.gun_aim_offset = vec3d{1.5 + seed, -2.25, 3.125};
    def.life_ms = -1;
    def.shield_max = 2000 + seed;
    def.hull_max = 3000 + seed;
    def.type = static_cast<int16_t>(22 + seed);
    def.flags = 0x204020;
    def.value = 123456;
    def.dormant_ms = 45;
    def.ground_height = 4.5f;
    def.min_altitude = 150.0f;
    def.ceiling = 15000.0f;
    def.arrive_range = 300.5f;
    def.accel = 120.25f;
    def.decel = 150.75f;
    def.vmax = 900;
    def.vcruise = 500;
    def.vmin = -50;
    def.jump_time = 20000;
    def.jump_recharge_ms = 120000;
    def.spin[0] = 7;
    def.spin[1] = -8;
    def.spin[2] = 9;
    def.rates[0] = 1.5f;
    def.rates[1] = 1.25f;
    def.rates[2] = -0.5f;
    def.bounce = 0.3f;
    def.service_base = 60;
    def.gun_range = 2500;
    def.gun_charge = 60;
    def.reload_ms = 4000;
    def.acquire_ms = 1500;
    def.min_range = 100.0f;
    def.max_range = 5000.0f;
    def.subtype = 11;
    def.turret_count = -1;
    def.gun_count = 2;
    def.tube_count = 3;
    def.bay_count = 4;
    def.pod_count = 5;
    return def;
}

std::array<uint8_t, objdef_record_size> encoded(const objdef& def)
{
    std::array<uint8_t, objdef_record_size> record{};
    objdef_encode(def, record.data());
    return record;
}

std::vector<uint8_t> image_of(const std::vector<object_type_source>& types, uint16_t derelict)
{
    // This has to be EXPECT, since ASSERT returns without a value and so cannot be used in a
    // function that returns one.
    std::vector<uint8_t> image;
    EXPECT_TRUE(objdefs_encode_image(types, derelict, image));
    return image;
}

std::vector<object_type_source> sample_types()
{
    std::vector<object_type_source> types = {
        make_type("NONE.3D", "None", 0, 0),
        make_type("ICMK2.3D", "Carrier", 24, 0x1000),
        make_type("INTERCEPTOR.3D", "Interceptor", 22, 0x1800),
        make_type("HULK.3D", "", 2, 0x1000),
    };
    // The whole record is replaced, so the type codes passed above give way to 22, 23, 24 and 25.
    // What stays from make_type is the model, the display name (empty for the last type) and the
    // flags.
    for (size_t i = 0; i < types.size(); ++i)
        types[i].def = distinct_record(static_cast<int>(i));
    return types;
}

// A refused load must leave neither a count nor a pointer to an earlier table, since other code
// could index through them.
void expect_table_empty()
{
    EXPECT_EQ(object_type_count, 0);
    EXPECT_EQ(object_types, nullptr);
    EXPECT_EQ(object_type_files, nullptr);
}

class ObjectTypesTest : public ::testing::Test {
protected:
    // Without this, the table of one test would still be there for the next. It also releases any
    // tag tables a test attached.
    void TearDown() override { objdefs_free(); }
};

TEST(ObjdefRecordCodec, FieldsSitAtTheirStoredOffsets)
{
    const objdef def = distinct_record(0);
    const auto record = encoded(def);
    const uint8_t* r = record.data();

    struct Slot {
        const char* field;
        size_t offset;
        char kind;  // i: i32, s: i16, b: u8, f: f32, d: f64
        double expected;
    };
    const Slot slots[] = {
        {"energy", 0, 'i', 1000},        {"gun_aim_offset.x", 4, 'd', 1.5},  {"gun_aim_offset.y", 12, 'd', -2.25},
        {"gun_aim_offset.z", 20, 'd', 3.125}, {"life_ms", 28, 'i', -1},     {"shield_max", 32, 'i', 2000},
        {"hull_max", 36, 'i', 3000},     {"type", 40, 's', 22},              {"flags", 42, 'i', 0x204020},
        {"value", 46, 'i', 123456},      {"dormant_ms", 50, 'i', 45},        {"ground_height", 54, 'f', 4.5},
        {"min_altitude", 58, 'f', 150},  {"ceiling", 62, 'f', 15000},        {"arrive_range", 66, 'f', 300.5},
        {"accel", 70, 'f', 120.25},      {"decel", 74, 'f', 150.75},         {"vmax", 78, 'i', 900},
        {"vcruise", 82, 'i', 500},       {"vmin", 86, 'i', -50},             {"jump_time", 90, 'i', 20000},
        {"jump_recharge_ms", 94, 'i', 120000}, {"spin[0]", 98, 'i', 7},     {"spin[1]", 102, 'i', -8},
        {"spin[2]", 106, 'i', 9},        {"rates[0]", 110, 'f', 1.5},        {"rates[1]", 114, 'f', 1.25},
        {"rates[2]", 118, 'f', -0.5},    {"bounce", 122, 'f', 0.3f},         {"service_base", 126, 'i', 60},
        {"gun_range", 130, 'i', 2500},   {"gun_charge", 134, 'i', 60},       {"reload_ms", 138, 'i', 4000},
        {"acquire_ms", 142, 'i', 1500},  {"min_range", 150, 'f', 100},       {"max_range", 154, 'f', 5000},
        {"subtype", 158, 'b', 11},       {"turret_count", 159, 's', -1},     {"gun_count", 165, 's', 2},
        {"tube_count", 171, 's', 3},     {"bay_count", 177, 's', 4},         {"pod_count", 183, 's', 5},
    };
    for (const Slot& slot : slots) {
        // A double holds every 32-bit integer and every float exactly, so one variable serves all
        // five kinds and an exact comparison is valid. That is why bounce is listed as 0.3f: the
        // double 0.3 is a different number.
        double stored = 0;
        switch (slot.kind) {
        case 'i': stored = load_i32(r + slot.offset); break;
        case 's': stored = load_i16(r + slot.offset); break;
        case 'b': stored = r[slot.offset]; break;
        case 'f': stored = load_f32(r + slot.offset); break;
        case 'd': stored = load_f64(r + slot.offset); break;
        }
        EXPECT_EQ(stored, slot.expected) << slot.field << " at " << slot.offset;
    }
    // Unused bytes, the pointer slots and the tail are written as zero.
    const std::pair<int, int> zero_ranges[] = {{146, 150}, {161, 165}, {167, 171}, {173, 177}, {179, 183}, {185, 213}};
    // The ranges are half open: {146, 150} covers bytes 146 to 149.
    for (const auto& [from, to] : zero_ranges) {
        for (int at = from; at < to; ++at)
            EXPECT_EQ(r[at], 0) << "byte " << at;
    }
    // Decoding and encoding again must give the same bytes, which catches a field that the decoder
    // skips or reads from another offset.
    EXPECT_EQ(encoded(objdef_decode(r)), record);
}

TEST_F(ObjectTypesTest, RoundTripKeepsRecordsEntriesAndDerelictType)
{
    const std::vector<object_type_source> types = sample_types();
    ASSERT_TRUE(objdefs_load_image(image_of(types, 3)));

    ASSERT_EQ(object_type_count, 4);
    EXPECT_EQ(derelict_object_type, 3);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        objdef expected = types[static_cast<size_t>(i)].def;
        // The loader sets this field itself, so the 4.5 from the source record must not come back.
        expected.ground_height = -1.0f;
        // Comparing the encoded bytes checks every stored field at once, without a comparison
        // operator for objdef.
        EXPECT_EQ(encoded(object_types[i]), encoded(expected));
        EXPECT_STREQ(object_type_files[i].model_file, types[static_cast<size_t>(i)].model_file.c_str());
        EXPECT_STREQ(object_type_files[i].display_name, types[static_cast<size_t>(i)].display_name.c_str());
        EXPECT_EQ(object_type_files[i].type_flags, types[static_cast<size_t>(i)].type_flags);
    }
}

TEST_F(ObjectTypesTest, LoadingClearsTagTablesAndGroundHeightWhateverTheFileHolds)
{
    std::vector<uint8_t> image = image_of(sample_types(), 0);
    // Record 1 starts after the four bytes at the front and one whole record.
    uint8_t* record = image.data() + 4 + objdef_record_size;
    // These are the pointer slots, which the encoder writes as zero. If the loader copied the 0xAB
    // bytes into the record, the tag pointers would point at nothing valid and freeing the table
    // would go wrong.
    for (const int slot : {161, 167, 173, 179, 185, 189})
        std::memset(record + slot, 0xAB, 4);
    store_f32(record + 54, 12.5f);
    ASSERT_TRUE(objdefs_load_image(image));

    const objdef& def = object_types[1];
    EXPECT_EQ(def.ground_height, -1.0f);
    for (const tag_vector* tags : {def.turret_tags, def.gun_tags, def.tube_tags, def.bay_tags, def.pod_tags, def.spare_tags})
        EXPECT_EQ(tags, nullptr);
    // Tag tables built later by object set-up are released with the table.
    object_types[1].gun_tags = new tag_vector[2];
    object_types[2].spare_tags = new tag_vector[1];
}

TEST_F(ObjectTypesTest, EmptyTableReadsOnlyTheDerelictIndex)
{
    // The first four bytes say there are no types, and the last two are the derelict index, low
    // byte first. With no types, 7 is accepted although it names no entry; a filled table refuses
    // an index beyond its end.
    const std::vector<uint8_t> image = {0, 0, 0, 0, 7, 0};
    ASSERT_TRUE(objdefs_load_image(image));
    EXPECT_EQ(object_type_count, 0);
    EXPECT_EQ(derelict_object_type, 7);
}

TEST_F(ObjectTypesTest, SpecialModelsAreFoundWithoutRegardToCaseAndTheLastWins)
{
    struct Case {
        std::vector<const char*> models;
        int jump_portal;
        int supply_platform;
    };
    // An index of 0 means that no such model was found. In the third case DJP.3D stands at 3 and
    // Djp.3D at 4, so 4 wins; MFB.3D at 1 loses to Supply_Platform.3D at 2, as both names mark the
    // same thing. The last case has names that merely contain a known one, which must not match.
    const Case cases[] = {
        {{"NONE.3D", "ICMK2.3D"}, 0, 0},
        {{"NONE.3D", "djp.3d", "mfb.3d"}, 1, 2},
        {{"NONE.3D", "MFB.3D", "Supply_Platform.3D", "DJP.3D", "Djp.3D"}, 4, 2},
        {{"NONE.3D", "SUPPLY_PLATFORM.3D", "mfb.3d"}, 0, 2},
        {{"NONE.3D", "DJP.3DX", "XMFB.3D"}, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<object_type_source> types;
        for (const char* model : c.models)
            types.push_back(make_type(model, "x", 1, 0));
        // Each load replaces the table of the case before, with no free in between. The third case
        // leaves 4 as the jump portal and the fourth expects 0, so the loader has to reset both
        // indexes.
        ASSERT_TRUE(objdefs_load_image(image_of(types, 0)));
        EXPECT_EQ(jump_portal_type, c.jump_portal) << c.models.size();
        EXPECT_EQ(supply_platform_type, c.supply_platform) << c.models.size();
    }
}

TEST_F(ObjectTypesTest, ImagesThatEndEarlyAreRefusedAndLeaveTheTableEmpty)
{
    const std::vector<uint8_t> image = image_of(sample_types(), 3);
    // Tries each cut, from no bytes at all to an image that lacks only the last byte of the
    // derelict index.
    for (size_t length = 0; length < image.size(); ++length) {
        EXPECT_FALSE(objdefs_load_image(std::span(image.data(), length))) << "length " << length;
        expect_table_empty();
    }
}

TEST_F(ObjectTypesTest, InconsistentImagesAreRefused)
{
    const std::vector<uint8_t> good = image_of(sample_types(), 3);
    // Offset of the first text entry, behind the four leading bytes and the four records. The
    // entry opens with the 16-bit length that the next cases overwrite.
    const size_t entries = 4 + 4 * objdef_record_size;

    std::vector<uint8_t> negative_text = good;
    store_i16(negative_text.data() + entries, -1);

    std::vector<uint8_t> huge_text = good;
    // The largest positive 16-bit length passes a test for negative values, so it must be checked
    // against the bytes that remain.
    store_i16(huge_text.data() + entries, 32767);

    std::vector<uint8_t> derelict_beyond = good;
    // The derelict index is the last two bytes. Four types have the indexes 0 to 3, so 4 is the
    // first one out of range.
    store_i16(derelict_beyond.data() + derelict_beyond.size() - 2, 4);

    std::vector<uint8_t> count_beyond = good;
    store_i16(count_beyond.data(), 5);

    const std::pair<const char*, const std::vector<uint8_t>&> cases[] = {
        {"negative text length", negative_text},
        {"text beyond the end", huge_text},
        {"derelict index beyond the table", derelict_beyond},
        {"more records than the file holds", count_beyond},
    };
    for (const auto& [what, image] : cases) {
        EXPECT_FALSE(objdefs_load_image(image)) << what;
        expect_table_empty();
    }
}

TEST_F(ObjectTypesTest, RandomBytesNeverCrashTheLoader)
{
    // The fixed seed repeats the same images on every run, so a failing round can be reproduced.
    std::mt19937 generator(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<size_t> length(0, 700);
    for (int round = 0; round < 2000; ++round) {
        std::vector<uint8_t> image(length(generator));
        for (uint8_t& b : image)
            b = static_cast<uint8_t>(byte(generator));
        // Small counts keep some images plausible enough to reach the entries.
        if (image.size() >= 2 && round % 2 == 0) {
            // The count is stored low byte first, so this leaves 0 to 3 types. An unreduced random
            // count is mostly far too large for an image of at most 700 bytes and would be refused
            // at once.
            image[0] %= 4;
            image[1] = 0;
        }
        // Some random images are well formed by chance, so success is allowed; the rule checked is
        // that a refusal leaves the table empty.
        if (!objdefs_load_image(image))
            expect_table_empty();
    }
}

TEST(ObjdefPredicates, BlastSizeByTypeCodeAndMunitionSubtype)
{
    struct Case {
        int16_t type;
        int32_t flags;
        uint8_t subtype;
        int size;
    };
    // Type 39 gives 0 even with the munition flag and subtype 1, so a listed code decides the size
    // also when that size is 0. The 0x10000 row shows that a different flag bit does not trigger
    // the munition rule.
    const Case cases[] = {
        {2, 0, 0, 2},  {3, 0, 0, 2},  {11, 0, 0, 2}, {17, 0, 0, 2}, {18, 0, 0, 2}, {25, 0, 0, 2}, {32, 0, 0, 2},
        {4, 0, 0, 1},  {6, 0, 0, 1},  {12, 0, 0, 1},
        {10, 0, 0, 4}, {21, 0, 0, 4}, {23, 0, 0, 4}, {24, 0, 0, 4},
        {15, 0, 0, 3}, {19, 0, 0, 3}, {20, 0, 0, 3}, {22, 0, 0, 3}, {38, 0, 0, 3},
        {26, 0, 0, 5}, {30, 0, 0, 5}, {40, 0, 0, 5},
        {39, 0, 0, 0}, {39, 0x4000, 1, 0},
        // Munitions: random-effect subtypes make no blast, every other subtype (rockets too) 2.
        {0, 0x4000, 1, 2}, {0, 0x4000, 4, 0}, {0, 0x4000, 10, 0}, {0, 0x4000, 11, 2}, {1, 0x4000, 0, 2},
        // Other codes without the munition flag.
        {0, 0, 1, 0}, {5, 0, 0, 0}, {1, 0x10000, 0, 0},
        // A listed code wins over the munition rule.
        {24, 0x4000, 10, 4},
    };
    for (const Case& c : cases) {
        objdef def;
        def.type = c.type;
        def.flags = c.flags;
        def.subtype = c.subtype;
        // The cast prints the subtype as a number; a uint8_t would be streamed as a character.
        EXPECT_EQ(objdef_blast_size(def), c.size) << "type " << c.type << " flags " << c.flags << " subtype "
                                                  << int(c.subtype);
    }
}

TEST(ObjdefPredicates, GrenadesAndPersonsByTypeCode)
{
    const std::vector<int16_t> grenades = {29, 30, 38, 39, 40};
    const std::vector<int16_t> persons = {5, 7, 8, 9, 34, 35, 36, 37};
    // The range starts below the lowest listed code and ends above the highest, so codes next to
    // the lists, such as 6, 28 and 41, are checked to be neither grenade nor person.
    for (int16_t code = -1; code <= 45; ++code) {
        objdef def;
        def.type = code;
        EXPECT_EQ(objdef_is_grenade(def), std::find(grenades.begin(), grenades.end(), code) != grenades.end()) << code;
        EXPECT_EQ(objdef_is_person(def), std::find(persons.begin(), persons.end(), code) != persons.end()) << code;
    }
}

// The loader reached through the file layer, with the data directory as the working directory.
class LoadObjdefsTest : public ObjectTypesTest {
protected:
    test_support::TempDir dir;
};

TEST_F(LoadObjdefsTest, LoadsTheFileByBareNameInAnyCase)
{
    const std::vector<uint8_t> image = image_of(sample_types(), 3);
    // The file lies in a subdirectory under an upper case name, yet is asked for by its lower case
    // bare name, so the file layer has to search both by directory and without regard to case.
    dir.write("tables/OBJDEFS.DAT", std::string(image.begin(), image.end()));
    test_support::ScopedWorkingDir working(dir.path());
    ASSERT_TRUE(fsmgr_init());
    load_objdefs("objdefs.dat");
    // The checks come after the shutdown, so the table and its texts must not depend on the file
    // layer once loaded.
    fsmgr_shutdown();
    EXPECT_EQ(object_type_count, 4);
    EXPECT_STREQ(object_type_files[2].model_file, "INTERCEPTOR.3D");
}

using LoadObjdefsDeathTest = LoadObjdefsTest;

// GoogleTest runs suites whose names end in DeathTest before the others, which is why the fixture
// has this alias.
TEST_F(LoadObjdefsDeathTest, MissingOrDamagedFileIsFatal)
{
    const std::vector<uint8_t> image = image_of(sample_types(), 3);
    // The order matters: the empty name stands for no file at all, and the damaged file written in
    // the second round stays in the directory. Its 100 bytes end inside the first record.
    const std::string cases[] = {"", "damaged"};
    for (const std::string& which : cases) {
        SCOPED_TRACE(which);
        // Removes the log of the round before, so that the text found below was written in this
        // round.
        std::filesystem::remove(dir.path() / "FatalError.log");
        if (!which.empty())
            dir.write("objdefs.dat", std::string(image.begin(), image.begin() + 100));
        test_support::ScopedWorkingDir working(dir.path());
        // The statement runs in a child process, so the exit ends only the child, and the parent's
        // file layer and table stay untouched. The last argument is matched against the child's
        // error output; the log on disk is what the parent can still read afterwards.
        EXPECT_EXIT(
            {
                fsmgr_init();
                load_objdefs("objdefs.dat");
            },
            ::testing::ExitedWithCode(1), "Error Loading OBJDEFS.DAT");
        EXPECT_NE(dir.read("FatalError.log").find("Error Loading OBJDEFS.DAT"), std::string::npos);
    }
}

}  // namespace
