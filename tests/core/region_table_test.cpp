/*
 * Checks the region table loader by encoding a small universe into a binary image, loading it and
 * comparing the global table. A load fills regions, region_count and nulspace_region together; a
 * refused image must leave all three empty, however far reading got. Texts live in the global
 * string pool and regions point into it, so the fixture frees the regions before the pool. Later
 * tests spoil images or counts, exercise the pool by itself, and load the table from disk through
 * the file layer, where a failure ends the process.
 */
#include "core/region_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/file_layer.h"
#include "core/region_codec.h"
#include "core/string_pool.h"
#include "core/table_codec.h"
#include "support/temp_dir.h"

namespace {

// Parent, surface kind and the surface texts stay at their defaults here; surface_region adds them
// on top of this base.
region_source space_region(const char* name, int16_t first_item)
{
    region_source r;
    r.name = name;
    r.prefix_name = "the";
    r.location_name = std::string(name) + " System";
    r.sector_name = "Core";
    r.quadrant_name = "Alpha";
    r.first_item = first_item;
    return r;
}

region_source surface_region(const char* name, uint8_t own_kind, int16_t parent, int16_t first_item)
{
    region_source r = space_region(name, first_item);
    r.surface_kind = own_kind;
    r.parent = parent;
    r.texture_name = name;
    r.sky_name = "SKY\\BLUE";
    r.palette_name = std::string(name) + ".PAL";
    return r;
}

// The position is derived from the number, so an item that lands in the wrong slot also shows a
// wrong x. The fractions -2.5 and 0.125 are exact in binary, which lets the tests compare with
// plain equality.
region_item_source item(int16_t number, int16_t type, const char* name, std::vector<int16_t> links)
{
    region_item_source i;
    i.number = number;
    i.type = type;
    i.name = name;
    i.links = std::move(links);
    i.pos = vec3d{1000.0 * number, -2.5, 0.125};
    return i;
}

// 0 LunaSurface (surface, own kind 9, read before the moon that leads to it)
// 1 Sol: items numbered 10-15 stored out of order
// 2 nulspace
// 3 Terra (surface, own kind 1, read after the planet that leads to it)
std::vector<region_source> sample_universe()
{
    region_source sol = space_region("Sol", 10);
    sol.anchor_flag = 1;
    region_item_source terra = item(12, REGION_ITEM_PLANET, "Terra", {3});
    terra.value_d = 6000000;
    terra.day_length = 1440;
    terra.value_e = 3;
    terra.value_a = 1;
    terra.value_b = 300;
    terra.value_c = -2;
    terra.text3 = "TERRA";
    region_item_source luna = item(10, REGION_ITEM_MOON, "Luna", {0});
    luna.day_length = 40320;
    region_item_source gate = item(11, REGION_ITEM_JUMPGATE, "Sol Gate", {2, 3});
    gate.name2 = "Vega";
    gate.file_word = 7;
    region_item_source debris = item(13, REGION_ITEM_DEBRIS, "Debris", {});
    debris.value_d = 12;
    debris.value_a = 5;
    debris.value_b = 100;
    debris.value_c = 9;
    region_item_source gas = item(14, REGION_ITEM_GAS, "Nebula", {});
    gas.value_b = 150;
    // Stored order is 12, 10, 11, 13, 14, 15, so Terra comes first here but belongs in slot 12 -
    // 10 = 2. Tests that edit sol.items use these stored positions, not the slots.
    sol.items = {terra, luna, gate, debris, gas, item(15, REGION_ITEM_BLACKHOLE, "Maw", {})};

    return {surface_region("LunaSurface", 9, 1, 10), sol, space_region("nulspace", 16),
            surface_region("Terra", 1, 1, 16)};
}

// Encoding must succeed even for links, parents and item numbers that are out of range, because
// the refusal tests build their bad images through it. The check is an EXPECT since an ASSERT
// cannot be used in a function that returns a value.
std::vector<uint8_t> image_of(const std::vector<region_source>& universe)
{
    std::vector<uint8_t> image;
    EXPECT_TRUE(connect_encode_image(universe, image));
    return image;
}

void expect_region_table_empty()
{
    EXPECT_EQ(regions, nullptr);
    EXPECT_EQ(region_count, 0);
    EXPECT_EQ(nulspace_region, -1);
}

class RegionTableTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Region texts point into the pool, so the regions go first and no live region is left
        // with a freed name. Tests that end with an empty table also pass through here, so both
        // calls must accept having nothing to free.
        regions_free();
        string_pool_free(string_pool);
    }
};

TEST_F(RegionTableTest, RoundTripKeepsRegionsItemsAndLinks)
{
    ASSERT_EQ(connect_load_image(image_of(sample_universe())), connect_status::loaded);
    ASSERT_EQ(region_count, 4);
    EXPECT_EQ(nulspace_region, 2);

    const region& sol = regions[1];
    EXPECT_EQ(sol.index, 1);
    EXPECT_STREQ(sol.name, "Sol");
    EXPECT_STREQ(sol.prefix_name, "the");
    EXPECT_STREQ(sol.location_name, "Sol System");
    EXPECT_STREQ(sol.sector_name, "Core");
    EXPECT_STREQ(sol.quadrant_name, "Alpha");
    EXPECT_EQ(sol.surface_kind, 0);
    EXPECT_EQ(sol.anchor_flag, 1);
    EXPECT_EQ(sol.parent, nullptr);
    EXPECT_EQ(sol.texture_name, nullptr);
    EXPECT_EQ(sol.first_item, 10);
    ASSERT_EQ(sol.item_count, 6);

    // Items sit at their number minus the region's first item number.
    const char* const names_in_slots[] = {"Luna", "Sol Gate", "Terra", "Debris", "Nebula", "Maw"};
    for (int k = 0; k < 6; ++k) {
        EXPECT_STREQ(sol.items[k].name, names_in_slots[k]);
        EXPECT_EQ(sol.items[k].number, 10 + k);
        EXPECT_EQ(sol.items[k].pos.x, 1000.0 * (10 + k));
        EXPECT_EQ(sol.items[k].pos.y, -2.5);
        EXPECT_EQ(sol.items[k].pos.z, 0.125);
        // The image supplies no value for these four fields; they must start cleared rather than
        // hold whatever the allocation contained.
        EXPECT_EQ(sol.items[k].object, nullptr);
        EXPECT_EQ(sol.items[k].rep_object, nullptr);
        EXPECT_EQ(sol.items[k].announced, 0);
        EXPECT_EQ(sol.items[k].object_owned, 0);
    }
    const region_item& terra = sol.items[2];
    EXPECT_EQ(terra.type, REGION_ITEM_PLANET);
    EXPECT_EQ(terra.value_d, 6000000);
    EXPECT_EQ(terra.day_length, 1440);
    EXPECT_EQ(terra.value_e, 3);
    EXPECT_EQ(terra.value_a, 1);
    EXPECT_EQ(terra.value_b, 300);
    EXPECT_EQ(terra.value_c, -2);
    EXPECT_STREQ(terra.text3, "TERRA");
    ASSERT_EQ(terra.link_count, 1);
    // Links are stored as indices and loaded as pointers into the table. Region 3 is read after
    // Sol, so the address has to be final before the target's own record has been reached.
    EXPECT_EQ(terra.links[0], &regions[3]);

    const region_item& gate = sol.items[1];
    EXPECT_STREQ(gate.name2, "Vega");
    EXPECT_EQ(gate.file_word, 7);
    ASSERT_EQ(gate.link_count, 2);
    EXPECT_EQ(gate.links[0], &regions[2]);
    EXPECT_EQ(gate.links[1], &regions[3]);
    EXPECT_EQ(gate.text3, nullptr);

    const region_item& debris = sol.items[3];
    EXPECT_EQ(debris.value_d, 12);
    EXPECT_EQ(debris.value_a, 5);
    EXPECT_EQ(debris.value_b, 100);
    EXPECT_EQ(debris.value_c, 9);
    EXPECT_EQ(debris.links, nullptr);
    EXPECT_EQ(sol.items[4].value_b, 150);
    EXPECT_EQ(sol.items[5].type, REGION_ITEM_BLACKHOLE);

    const region& terra_surface = regions[3];
    EXPECT_EQ(terra_surface.parent, &regions[1]);
    EXPECT_STREQ(terra_surface.texture_name, "Terra");
    EXPECT_STREQ(terra_surface.sky_name, "SKY\\BLUE");
    EXPECT_STREQ(terra_surface.palette_name, "Terra.PAL");
}

// A planet-like item writes its kind and itself into the region it links to, and a surface's own
// record writes its stored kind, so the later of the two decides surface_kind. The entry item has
// no such contest and is kept in either order.
TEST_F(RegionTableTest, PlanetLikeItemsMarkTheRegionTheyLeadTo)
{
    ASSERT_EQ(connect_load_image(image_of(sample_universe())), connect_status::loaded);
    // The moon comes after the surface's own record: its kind (5) replaces the stored one.
    EXPECT_EQ(regions[0].surface_kind, 5);
    // Luna has number 10, the first of its region, and therefore sits in slot 0 although it was
    // stored second.
    EXPECT_EQ(regions[0].entry_item, &regions[1].items[0]);
    // The planet comes before the surface's own record: the stored kind stands.
    EXPECT_EQ(regions[3].surface_kind, 1);
    // Set while Sol was being read; reading region 3's own record afterwards must not clear it.
    EXPECT_EQ(regions[3].entry_item, &regions[1].items[2]);
    // A gate leads somewhere without marking it.
    EXPECT_EQ(regions[2].entry_item, nullptr);
    EXPECT_EQ(regions[2].surface_kind, 0);
}

TEST_F(RegionTableTest, SurfaceKindOfEachPlanetLikeType)
{
    const std::pair<int16_t, uint8_t> cases[] = {{REGION_ITEM_PLANET, 7}, {REGION_ITEM_MOON, 5}, {REGION_ITEM_BODY3, 6}};
    for (const auto& [type, kind] : cases) {
        // The surface has to come before the region that holds the item. Read after it, its own
        // stored kind of 0 would replace the one under test.
        std::vector<region_source> universe = {space_region("surface", 0), space_region("nulspace", 0)};
        universe[1].items = {item(0, type, "body", {0})};
        ASSERT_EQ(connect_load_image(image_of(universe)), connect_status::loaded);
        EXPECT_EQ(regions[0].surface_kind, kind) << "type " << type;
    }
}

TEST_F(RegionTableTest, RegionWithoutItemsHasNoItemArray)
{
    ASSERT_EQ(connect_load_image(image_of(sample_universe())), connect_status::loaded);
    EXPECT_EQ(regions[2].item_count, 0);
    EXPECT_EQ(regions[2].items, nullptr);
}

TEST_F(RegionTableTest, EqualTextsShareOneCopyAndCaseMatters)
{
    std::vector<region_source> universe = sample_universe();
    universe[2].quadrant_name = "alpha";
    ASSERT_EQ(connect_load_image(image_of(universe)), connect_status::loaded);
    // These compare addresses, not characters: equal texts must be the very same pooled copy.
    EXPECT_EQ(regions[0].sector_name, regions[1].sector_name);
    EXPECT_EQ(regions[1].quadrant_name, regions[3].quadrant_name);
    EXPECT_NE(regions[1].quadrant_name, regions[2].quadrant_name);
    EXPECT_STREQ(regions[2].quadrant_name, "alpha");
    // Region name and surface texture name are one pooled text.
    EXPECT_EQ(regions[3].name, regions[3].texture_name);
}

// The whole name has to match, so "nulspace2" does not count. With "NULSPACE" at 0 and "nulspace"
// at 2 the index ends up as 2.
TEST_F(RegionTableTest, NullRegionIsFoundWithoutRegardToCaseAndTheLastWins)
{
    struct Case {
        std::vector<const char*> names;
        connect_status status;
        int nulspace;
    };
    const Case cases[] = {
        {{"Sol", "NulSpace"}, connect_status::loaded, 1},
        {{"NULSPACE", "Sol", "nulspace"}, connect_status::loaded, 2},
        {{"Sol", "nulspace2"}, connect_status::no_nulspace, -1},
        {{}, connect_status::no_nulspace, -1},
    };
    for (const Case& c : cases) {
        std::vector<region_source> universe;
        for (const char* name : c.names)
            universe.push_back(space_region(name, 0));
        EXPECT_EQ(connect_load_image(image_of(universe)), c.status) << c.names.size();
        EXPECT_EQ(nulspace_region, c.nulspace);
        // The regions themselves were readable here, yet a table without the null region is
        // dropped as a whole.
        if (c.status != connect_status::loaded)
            expect_region_table_empty();
    }
}

TEST_F(RegionTableTest, ImagesThatEndEarlyAreRefusedAndLeaveTheTableEmpty)
{
    const std::vector<uint8_t> image = image_of(sample_universe());
    // Each proper prefix is tried, down to no bytes at all. Cuts inside the last region matter
    // most: by then the null region has been found and three regions are filled, and all of that
    // must be undone.
    for (size_t length = 0; length < image.size(); ++length) {
        EXPECT_EQ(connect_load_image(std::span(image.data(), length)), connect_status::unreadable) << "length " << length;
        expect_region_table_empty();
    }
}

// Four regions allow links and parents from 0 to 3. Sol holds six items starting at 10, so numbers
// 10 to 15 are valid, and 9 and 16 are the nearest values outside.
TEST_F(RegionTableTest, OutOfRangeIndicesNumbersAndCountsAreRefused)
{
    struct Case {
        const char* what;
        // The lambdas capture nothing, so each converts to this plain function pointer.
        void (*spoil)(std::vector<region_source>&);
    };
    const Case cases[] = {
        {"link to the region count", [](auto& u) { u[1].items[0].links[0] = 4; }},
        {"negative link", [](auto& u) { u[1].items[2].links = {-1}; }},
        {"parent at the region count", [](auto& u) { u[3].parent = 4; }},
        {"negative parent", [](auto& u) { u[0].parent = -1; }},
        {"item number below the first", [](auto& u) { u[1].items[0].number = 9; }},
        {"item number past the last", [](auto& u) { u[1].items[5].number = 16; }},
        {"two items with one number", [](auto& u) { u[1].items[4].number = 13; }},
    };
    for (const Case& c : cases) {
        std::vector<region_source> universe = sample_universe();
        c.spoil(universe);
        EXPECT_EQ(connect_load_image(image_of(universe)), connect_status::unreadable) << c.what;
        expect_region_table_empty();
    }
}

TEST_F(RegionTableTest, NegativeCountsAreRefused)
{
    std::vector<region_source> universe = {space_region("nulspace", 0)};
    // With a single region and no items, the image starts with the region count and ends with the
    // item count, which is how both are found below.
    const std::vector<uint8_t> no_items = image_of(universe);
    universe[0].items = {item(0, REGION_ITEM_BLACKHOLE, "Maw", {})};
    const std::vector<uint8_t> one_item = image_of(universe);

    std::vector<uint8_t> negative_regions = no_items;
    store_i16(negative_regions.data(), -1);
    std::vector<uint8_t> negative_items = no_items;
    store_i16(negative_items.data() + negative_items.size() - 2, -1);
    std::vector<uint8_t> negative_links = one_item;
    // The two images are laid out alike up to the end of the item count, so the item's record
    // begins at no_items.size(); its link count lies 30 bytes further on. A change to the item
    // layout has to be followed here.
    store_i16(negative_links.data() + no_items.size() + 30, -1);

    const std::pair<const char*, const std::vector<uint8_t>&> cases[] = {
        {"region count", negative_regions}, {"item count", negative_items}, {"link count", negative_links}};
    for (const auto& [what, image] : cases) {
        EXPECT_EQ(connect_load_image(image), connect_status::unreadable) << what;
        expect_region_table_empty();
    }
    // The untouched image loads, so the link count case was refused for the overwritten bytes and
    // not for the item itself.
    EXPECT_EQ(connect_load_image(one_item), connect_status::loaded);
}

// Noise rarely gets past the first fields, while a nearly valid table reaches deep into the
// loader, so the rounds alternate between the two. The fixed seed makes a failing round
// repeatable.
TEST_F(RegionTableTest, RandomBytesNeverCrashTheLoader)
{
    const std::vector<uint8_t> good = image_of(sample_universe());
    std::mt19937 generator(7177);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<size_t> position(0, good.size() - 1);
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> image;
        if (round % 2 == 0) {
            // Pure noise with a small region count.
            image.resize(position(generator));
            for (uint8_t& b : image)
                b = static_cast<uint8_t>(byte(generator));
            // A random 16-bit count would mostly be negative or huge and be refused at once. The
            // remainder keeps it from 0 to 5, for example 200 % 6 = 2, so that region records get
            // read. Images of 0 or 1 bytes have no room for a count and stay as they are.
            if (image.size() >= 2)
                store_i16(image.data(), static_cast<int16_t>(image[0] % 6));
        } else {
            // A valid table with a few bytes spoiled.
            image = good;
            for (int n = 0; n < 3; ++n)
                image[position(generator)] = static_cast<uint8_t>(byte(generator));
        }
        // A changed byte may fall in a name and leave a valid table, so loading is allowed; only a
        // refusal has a fixed outcome.
        if (connect_load_image(image) != connect_status::loaded)
            expect_region_table_empty();
    }
}

TEST_F(RegionTableTest, RegionTextsAreBoundedAndEndAtTheirFirstZero)
{
    struct Case {
        const char* what;
        std::string bytes;  // as stored: length, characters, terminator
        const char* text;   // null: refused
    };
    const std::string long_text(259, 'x');
    // The length is two bytes, low byte first: 03 01 is 0x0103 = 259, the longest text accepted,
    // and 04 01 is 260. Strings with inner zeros are given their size, since a plain literal would
    // stop at the first one.
    const Case cases[] = {
        {"empty", std::string("\0\0\0", 3), ""},
        {"plain", std::string("\3\0abc\0", 6), "abc"},
        {"inner zero", std::string("\5\0ab\0cd\0", 8), "ab"},
        {"longest", std::string("\x03\x01", 2) + long_text + '\0', long_text.c_str()},
        {"one too long", std::string("\x04\x01", 2) + long_text + "x" + '\0', nullptr},
        {"negative length", std::string("\xff\xff\0", 3), nullptr},
        {"past the end", std::string("\4\0abc", 5), nullptr},
    };
    for (const Case& c : cases) {
        table_cursor cursor(std::span(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()));
        const char* text = read_region_text(cursor);
        if (c.text) {
            ASSERT_NE(text, nullptr) << c.what;
            EXPECT_STREQ(text, c.text) << c.what;
            // The cursor moves by the stored length plus the terminator, not by the visible text:
            // "ab" with an inner zero still uses up all five characters, so the next field is read
            // from the right place.
            EXPECT_EQ(cursor.remaining(), 0u) << c.what;
        } else {
            EXPECT_EQ(text, nullptr) << c.what;
            EXPECT_TRUE(cursor.failed) << c.what;
        }
    }
}

TEST_F(RegionTableTest, ReleasesGenerators)
{
    ASSERT_EQ(connect_load_image(image_of(sample_universe())), connect_status::loaded);
    // LeakSanitizer reports the block if it is not released.
    regions[1].generators = static_cast<wing_generator*>(std::malloc(32));
    // TearDown calls this again on the emptied table, so a second call has to work as well.
    regions_free();
    expect_region_table_empty();
}

TEST_F(RegionTableTest, StringPoolKeepsOneCopyPerText)
{
    EXPECT_EQ(intern_string(string_pool, nullptr), nullptr);
    EXPECT_EQ(string_pool, nullptr);

    // The first text becomes the root, and the call sets the global pointer that was null until
    // now.
    const char* mid = intern_string(string_pool, "Mid");
    ASSERT_NE(string_pool, nullptr);
    EXPECT_EQ(string_pool->text, mid);
    const char* zulu = intern_string(string_pool, "Zulu");
    const char* alpha = intern_string(string_pool, "Alpha");
    const char* lower_alpha = intern_string(string_pool, "alpha");
    // Later texts in byte order hang on after, earlier ones on before.
    EXPECT_EQ(string_pool->after->text, zulu);
    EXPECT_EQ(string_pool->before->text, alpha);
    EXPECT_NE(alpha, lower_alpha);

    std::string copy = "Zulu";
    EXPECT_EQ(intern_string(string_pool, copy.c_str()), zulu);
    // The pool hands out its own copy, so a caller may reuse or drop its buffer once the text is
    // interned.
    EXPECT_NE(intern_string(string_pool, copy.c_str()), copy.c_str());
    // A null root stands for the global pool, so this finds the copy interned above.
    EXPECT_EQ(intern_string(nullptr, "Alpha"), alpha);
    EXPECT_EQ(intern_string(string_pool, ""), intern_string(string_pool, ""));
}

// Interning 300000 sorted texts would walk the growing chain for each one, some 45 billion steps,
// hence the nodes linked by hand.
TEST_F(RegionTableTest, FreeingAVeryDeepPoolDoesNotRecurse)
{
    // A pool filled in sorted order is one chain; build one directly, as deep as a huge table
    // would make it.
    string_pool = pool_node_new("root");
    pool_node* tail = string_pool;
    for (int i = 0; i < 300000; ++i) {
        // The sides alternate so that a release that loops along one side and recurses into the
        // other would still go 150000 levels deep.
        pool_node*& child = i % 2 ? tail->before : tail->after;
        child = pool_node_new("n");
        tail = child;
    }
    string_pool_free(string_pool);
    EXPECT_EQ(string_pool, nullptr);
}

class LoadConnectTest : public RegionTableTest {
protected:
    test_support::TempDir dir;

    void write_table(const std::vector<region_source>& universe)
    {
        const std::vector<uint8_t> image = image_of(universe);
        dir.write("connect.dat", std::string(image.begin(), image.end()));
    }
};

TEST_F(LoadConnectTest, LoadsTheFileByBareName)
{
    write_table(sample_universe());
    test_support::ScopedWorkingDir working(dir.path());
    ASSERT_TRUE(fsmgr_init());
    // The bare name is resolved against the working directory, so the directory is changed and the
    // file layer started before this call.
    load_connect("connect.dat");
    fsmgr_shutdown();
    // Checked after the shutdown: the loaded table does not depend on the file layer staying up.
    EXPECT_EQ(region_count, 4);
    EXPECT_EQ(nulspace_region, 2);
}

using LoadConnectDeathTest = LoadConnectTest;

// GoogleTest runs suites whose name ends in DeathTest before the others, which is why the same
// fixture gets a second name.
TEST_F(LoadConnectDeathTest, MissingDamagedOrWithoutNullRegionIsFatal)
{
    struct Case {
        const char* what;
        std::vector<region_source> universe;  // empty: no file
        std::size_t keep_bytes;                // 0: the whole image
        const char* message;
    };
    const Case cases[] = {
        {"missing", {}, 0, "Error Loading connect.dat"},
        {"damaged", sample_universe(), 40, "Error Loading connect.dat"},
        {"no null region", {space_region("Sol", 0)}, 0, "NULLSPACE region not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files are removed first, so a case can find neither the previous case's message in
        // the log nor its table on disk.
        std::filesystem::remove(dir.path() / "FatalError.log");
        std::filesystem::remove(dir.path() / "connect.dat");
        if (!c.universe.empty()) {
            std::vector<uint8_t> image = image_of(c.universe);
            if (c.keep_bytes)
                image.resize(c.keep_bytes);
            dir.write("connect.dat", std::string(image.begin(), image.end()));
        }
        test_support::ScopedWorkingDir working(dir.path());
        // The load runs in a child process, so the parent's table and file layer stay untouched.
        // What the child leaves behind is the log on disk, and the message is looked for there as
        // well as in the error output.
        EXPECT_EXIT(
            {
                fsmgr_init();
                load_connect("connect.dat");
            },
            ::testing::ExitedWithCode(1), c.message);
        EXPECT_NE(dir.read("FatalError.log").find(c.message), std::string::npos);
    }
}

}  // namespace
