// The line reader and the four definition files of the terrain engine.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "terrain/pte_definitions.h"
#include "terrain/pte_objects.h"
#include "terrain/pte_terrain.h"
#include "terrain/pte_tokenizer.h"
#include "terrain/pte_vegetation_lists.h"
#include "terrain_fixture.h"

namespace {

using terrain_test::TerrainTest;

// Copies the tokens out, because the next pte2Tokenize call overwrites the shared pte_tokens
// table. The call's own result is dropped, so a test that needs to see the end of the text calls
// pte2Tokenize directly.
std::vector<std::string> reader_tokens(pte_text_stream& stream)
{
    pte2Tokenize(stream);
    return std::vector<std::string>(pte_tokens, pte_tokens + pte_token_count);
}

struct tokenize_case {
    const char* what;
    std::string text;
    int count;  // pte2Tokenize's result for the first line
    std::vector<std::string> tokens;
};

using TerrainTokenizer = TerrainTest;

TEST_F(TerrainTokenizer, SplitsLinesIntoTokens)
{
    const std::string long_token(70, 'x');
    std::string many;
    // Makes t0 to t69, two more than the table holds. The line is 270 characters long, well under
    // the 511 limit, so only the token limit comes into play.
    for (int k = 0; k < 70; ++k)
        many += "t" + std::to_string(k) + " ";
    const tokenize_case cases[] = {
        {"blanks, '=', ':', ',' and tabs", "key = a,b:c\td\n", 5, {"key", "a", "b", "c", "d"}},
        {"an LF line keeps its last character", "name Terra\n", 2, {"name", "Terra"}},
        {"a CR LF line", "name Terra\r\n", 2, {"name", "Terra"}},
        {"the last line without a line end", "name Terra", 2, {"name", "Terra"}},
        {"a comment line", "; name Terra\n", 0, {}},
        {"a blank line", "\n", 0, {}},
        {"a comment after the values", "name Terra ; more words\n", 2, {"name", "Terra"}},
        {"a token over 63 characters is cut", long_token + "\n", 1, {std::string(63, 'x')}},
    };
    for (const tokenize_case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh stream, so the call reads that text's first line.
        pte_text_stream stream{"test.ini", c.text};
        EXPECT_EQ(pte2Tokenize(stream), c.count);
        EXPECT_EQ(std::vector<std::string>(pte_tokens, pte_tokens + pte_token_count), c.tokens);
    }
    pte_text_stream stream{"test.ini", many};
    EXPECT_EQ(pte2Tokenize(stream), 68) << "tokens past the 68 slots are dropped";
    // The last slot holds t67, which shows that the first 68 tokens are kept and the later ones
    // dropped.
    EXPECT_STREQ(pte_tokens[67], "t67");
    // The log gathers over the whole test: the message about 63 characters comes from the last row
    // of the table above, the one about 68 values from the long line.
    const std::string log = dataErrors();
    EXPECT_NE(log.find("test.ini: a value of more than 63 characters is cut"), std::string::npos) << log;
    EXPECT_NE(log.find("test.ini: more than 68 values on a line"), std::string::npos);
}

TEST_F(TerrainTokenizer, CutsAnOverlongLineAndReadsTheNextLineWhole)
{
    // "name " and 600 letters make 605 characters, so the cut at 511 falls inside the second token
    // and " tail" lies wholly beyond it.
    const std::string line = "name " + std::string(600, 'y') + " tail\nnext line\n";
    pte_text_stream stream{"test.ini", line};
    EXPECT_EQ(reader_tokens(stream).size(), 2u) << "the rest after 511 characters is dropped";
    // The reader must consume the dropped rest up to the line end. Otherwise this call would
    // return the remaining letters and "tail" as a line of their own.
    EXPECT_EQ(reader_tokens(stream), (std::vector<std::string>{"next", "line"}));
    // The end of the text gives -1, which keeps it apart from the 0 of a blank or comment line.
    EXPECT_EQ(pte2Tokenize(stream), -1);
    EXPECT_NE(dataErrors().find("a line of more than 511 characters is cut"), std::string::npos);
}

TEST_F(TerrainTokenizer, SkipsToALineHoldingTheWord)
{
    pte_text_stream stream{"test.ini", "[endscene]\r\nx=[scene]\r\nname a\r\n"};
    // "[endscene]" does not match, while "x=[scene]" does, although the word is its second token.
    // The stream is left at the line after the match.
    EXPECT_EQ(pte2SkipTo("[scene]", stream), 1);
    EXPECT_EQ(reader_tokens(stream), (std::vector<std::string>{"name", "a"}));
    // With no further match the search runs to the end of the text and reports -1.
    EXPECT_EQ(pte2SkipTo("[scene]", stream), -1);
}

class DefinitionFilesTest : public TerrainTest {
protected:
    // Objects are read before scenes, and scenes before the rest, because scene objects point to
    // object definitions and planet placements point to scene definitions.
    void read(const test_support::TerrainDataBuilder& data)
    {
        start(data);
        pte2LoadObjects();
        pte2LoadScenes();
        pte2LoadTypes();
    }

    // Compares whole names itself, since pte2FindPlanet falls back to another planet and would
    // hide a missing one. A miss is recorded as a failure, and the first record is returned so
    // that the caller still has a valid reference.
    static const pte_planet_record& planet(const char* name)
    {
        for (const pte_planet_record& p : planet_table) {
            if (std::strcmp(p.name, name) == 0)
                return p;
        }
        ADD_FAILURE() << "no planet " << name;
        return planet_table.front();
    }
};

TEST_F(DefinitionFilesTest, ReadsThePlanetBlock)
{
    // The first block mixes the separators '=', ':', ',' and blanks, and holds an unknown key that
    // must not stop the reading. The lines after [mzone] place scenes in that zone.
    read(test_support::TerrainDataBuilder().planets(R"([planet]
name=Dune
type: earth
size 7
fogcolor 1,2,3
tintcolor 10 20 30
clouds 0
waterlevel 12
heightmap -dunemap
gheightmap dune2
planetday 900
unknownkey 5
[region] 0 0 3 3 Human Military Sands
[mzone] Oasis 1 2
[scene] camp 100 200 Human Military
[scene] nosuchscene 1 1 Human Military
[endplanet]
[planet]
name Other
type DESTROYED GASEOUS
size 8
[endplanet]
[planet]
name Third
type nosuchtype gaseous
size 6
[endplanet]
[planet]
name Cinder
type DeStRoYeD
size 4
[endplanet]
)"));
    ASSERT_EQ(planet_count, 4);
    const pte_planet_record& dune = planet("Dune");
    EXPECT_STREQ(dune.type->name, "EARTH") << "the type name is upper-cased before the lookup";
    EXPECT_EQ(dune.map_blocks, 4) << "7 rounds down to 4";
    // The three values are packed with the first one highest: 1, 2, 3 gives 0x010203.
    EXPECT_EQ(dune.fog_colour, 0x010203);
    EXPECT_EQ(dune.tint_b, 30);
    EXPECT_EQ(dune.clouds, 0);
    EXPECT_EQ(dune.water_level, 12);
    // A leading '-' is taken off the name and kept as the negated flag; dune2 has none, so its
    // flag stays 0.
    EXPECT_STREQ(dune.height_map, "dunemap");
    EXPECT_EQ(dune.height_map_negated, 1);
    EXPECT_STREQ(dune.global_map, "dune2");
    EXPECT_EQ(dune.has_global_map, 1);
    EXPECT_EQ(dune.global_map_negated, 0);
    EXPECT_EQ(dune.planet_day, 900);
    // No line of the block names a gas map, so this is the default.
    EXPECT_STREQ(dune.gas_map, "Skyplane");
    EXPECT_EQ(dune.destroyed, 0);
    ASSERT_NE(dune.sites, nullptr);
    EXPECT_STREQ(dune.sites->name, "Sands");
    EXPECT_EQ(dune.sites->max_u, 3);
    ASSERT_NE(dune.zones, nullptr);
    // The zone's block (1, 2) lies within the region's span 0 0 3 3, and the zone points to that
    // region.
    EXPECT_EQ(dune.zones->site, dune.sites);
    ASSERT_NE(dune.zones->placements, nullptr);
    EXPECT_EQ(dune.zones->placements->next, nullptr) << "a scene without a definition is skipped";
    // A scene's place is relative to its zone's block, and a block is 256 * 800 = 204800 units
    // wide. So u is 100 + 204800 = 204900 and v is 200 + 409600 = 409800.
    EXPECT_DOUBLE_EQ(dune.zones->placements->u, 100 + 1 * 204800.0);
    EXPECT_DOUBLE_EQ(dune.zones->placements->v, 200 + 2 * 204800.0);
    // The definition counts its own placements; the line naming nosuchscene adds nothing to it.
    EXPECT_EQ(dune.zones->placements->scene->placement_count, 1);

    const pte_planet_record& other = planet("Other");
    EXPECT_EQ(other.map_blocks, 8);
    EXPECT_EQ(other.sky_layer, 1) << "third token GASEOUS";
    EXPECT_EQ(other.destroyed, 1);
    EXPECT_EQ(other.planet_day, 1440) << "the default day";
    // This block writes "gaseous" in lower case where Other writes it in capitals, and only the
    // capitals switch the sky layer on.
    const pte_planet_record& third = planet("Third");
    EXPECT_EQ(third.sky_layer, 0) << "the third token is compared exactly";
    EXPECT_EQ(third.type, &planet_type_table[0]) << "an unknown type is the first type";
    EXPECT_EQ(third.map_blocks, 4);
    EXPECT_EQ(planet("Cinder").destroyed, 1) << "destroyed in any case";
}

TEST_F(DefinitionFilesTest, RefusesSizesAndDaysOutOfRangeWithALoggedLine)
{
    // Too small a map or day divides by zero; too large a one overflows the map width or the clock.
    read(test_support::TerrainDataBuilder().planets(R"([planet]
name Tiny
size 3
planetday 0
[endplanet]
[planet]
name Huge
size 10488
planetday 1073741824
[endplanet]
)"));
    // Each value lies just past its limit: 3 is below 4 and 10488 above 10484, while the days are
    // 0 and 1073741823 + 1.
    for (const char* name : {"Tiny", "Huge"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(planet(name).map_blocks, 4) << "the size is refused; the map stays usable";
        EXPECT_EQ(planet(name).planet_day, 1440);
        const std::string log = dataErrors();
        EXPECT_NE(log.find(std::string(name) + ": a \"size\" outside 4..10484 is refused"), std::string::npos) << log;
        EXPECT_NE(log.find(std::string(name) + ": a \"planetday\" outside 1..1073741823 reads as 1440"),
            std::string::npos);
    }
}

TEST_F(DefinitionFilesTest, RefusesZonesOffEveryMapAndScenesOutsideTheirZoneWithALoggedLine)
{
    // Placed that far, a zone's or a scene's cell overflows the window arithmetic.
    read(test_support::TerrainDataBuilder().planets(R"([planet]
name Dune
size 4
[mzone] Far 10484 0
[mzone] Below 0 -1
[mzone] Oasis 1 2
[scene] camp -1 5 Human Military
[scene] camp 5 204801 Human Military
[scene] camp 204800 0 Human Military
[endplanet]
)"));
    const pte_planet_record& dune = planet("Dune");
    // Far lies at 10484, one past the last block the check allows, and Below at -1. Neither may
    // enter the list, so Oasis is its only zone.
    ASSERT_NE(dune.zones, nullptr);
    EXPECT_STREQ(dune.zones->name, "Oasis");
    EXPECT_EQ(dune.zones->next, nullptr);
    // Of the three scene lines, the first fails on u = -1 and the second on v = 204801. Only the
    // third, at u = 204800, is placed.
    ASSERT_NE(dune.zones->placements, nullptr);
    EXPECT_DOUBLE_EQ(dune.zones->placements->u, 204800 + 1 * 204800.0) << "the block's far edge is inside";
    EXPECT_EQ(dune.zones->placements->next, nullptr);
    const std::string log = dataErrors();
    for (const char* refused : {"Dune: a \"[mzone]\" line whose block u lies outside 0..10483 is refused",
             "Dune: a \"[mzone]\" line whose block v lies outside", "Dune: a \"[scene]\" line whose place along u lies outside 0..204800",
             "Dune: a \"[scene]\" line whose place along v lies outside"})
        EXPECT_NE(log.find(refused), std::string::npos) << refused << "\n" << log;
}

TEST_F(DefinitionFilesTest, ReadsTheTypesFile)
{
    read(test_support::TerrainDataBuilder().types(R"([weathersystem]
calm 0 1 2 3 4 5 6 7 8 9 10
; a comment line adds no row

short 1 2 3
[endweathersystem]
[weathersystem]
gale 255 0 0 0 0 0 0 0 0 0 0
[endweathersystem]
[sitetextures]
130 tiles
[endsitetextures]
[treelist]
a1 t 0 1.0 0
a2 t 1 1.0 0
a3 t 2 1.0 0
a4 t 3 1.0 0
b1 t 4 1.0 0
[endtreelist]
[flocklist]
crows BIRD 1 800 1600 2.0 0 12 0 1600 60
[endflocklist]
[planettype]
type rocky
watermap sea seaover
[textures]
dirt 255 7 dirtx
[endtextures]
[climate]
name warm
texhgt 10 20 30
[treeset]
texture 0 2
trees a2 zz
[endtreeset]
[flockset]
flocks crows
[endflockset]
tint 1 2 3
[endclimate]
[endplanettype]
)"));
    // The row "short" has three values where a row needs eleven. calm and gale stand in separate
    // sections, so a count of 2 shows that the second section adds to the table.
    ASSERT_EQ(weather_count, 2) << "the short row is refused; both sections are read";
    const pte_weather_row& calm = weather_table[0];
    EXPECT_STREQ(calm.name, "calm");
    // calm holds the values 0 to 10 in order, so each field must equal its column's position, and
    // a column read out of place shows up as a wrong number.
    EXPECT_EQ(calm.level, 0);
    EXPECT_EQ(calm.extra_a, 1);
    EXPECT_EQ(calm.haze, 2);
    EXPECT_EQ(calm.shift_r, 3);
    EXPECT_EQ(calm.shift_b, 5);
    EXPECT_EQ(calm.rain, 6);
    EXPECT_EQ(calm.snow, 7);
    EXPECT_EQ(calm.extra_b, 8);
    EXPECT_EQ(calm.extra_d, 10);
    EXPECT_EQ(weather_table[1].level, 255);
    // The number on the line is the slot itself, so the name goes to index 130 even though it is
    // the only site texture.
    EXPECT_STREQ(terrain.ground_sets[130].name, "tiles");
    EXPECT_EQ(terrain.site_texture_count, 1);
    // Trees are kept in whole groups of four: a1 to a4 fill one group, and b1 starts a second that
    // never fills.
    EXPECT_EQ(tree_list_count, 4) << "the unfinished second group of four is dropped";
    ASSERT_NE(flock_list, nullptr);
    EXPECT_EQ(flock_list->altitude, 60);

    ASSERT_EQ(planet_type_count, 1);
    const pte_planet_type& rocky = planet_type_table[0];
    EXPECT_STREQ(rocky.name, "ROCKY");
    EXPECT_EQ(rocky.has_water_map, 1);
    EXPECT_STREQ(rocky.water_overlay, "seaover");
    EXPECT_EQ(rocky.texture_count, 1);
    EXPECT_STREQ(rocky.texture_names_copy[0], "dirt");
    EXPECT_EQ(rocky.texture_a[0], 255);
    ASSERT_EQ(rocky.climate_count, 1);
    const pte_climate_band& warm = rocky.climates[0];
    EXPECT_EQ(warm.threshold_count, 3);
    // The tint line follows [endtreeset] and [endflockset], so this value is found only if those
    // lines close the inner sections and leave the climate open.
    EXPECT_EQ(warm.tint_b, 3) << "the band goes on after its tree and flock sets";
    ASSERT_NE(warm.tree_sets, nullptr);
    EXPECT_EQ(warm.tree_sets->texture_count, 2);
    EXPECT_STREQ(warm.tree_sets->trees[0]->name, "a2");
    // The name zz is not in the tree list, so it resolves to the list's first entry, a1.
    EXPECT_EQ(warm.tree_sets->trees[1], tree_list) << "an unknown kind is the first kind";
    ASSERT_NE(warm.flock_sets, nullptr);
    EXPECT_EQ(warm.flock_sets->flocks[0], flock_list);
    EXPECT_NE(dataErrors().find("too few values"), std::string::npos);
}

TEST_F(DefinitionFilesTest, RefusesLinesPastTheTablesAndCutsLongNames)
{
    // Fourteen weather rows go against a table of 12, and further down eighteen textures against
    // 16. The surplus lines must be refused without stopping the sections that follow.
    std::string weather = "[weathersystem]\n";
    for (int k = 0; k < 14; ++k)
        weather += "w" + std::to_string(k) + " " + std::to_string(k) + " 0 0 0 0 0 0 0 0 0 0\n";
    weather += "[endweathersystem]\n[planettype]\ntype EARTH\n[textures]\n";
    for (int k = 0; k < 18; ++k)
        weather += "g" + std::to_string(k) + " 0 0 x\n";
    weather += "[endtextures]\n[endplanettype]\n";
    read(test_support::TerrainDataBuilder().types(weather).planets(
        "[planet]\nname AVeryLongPlanetNameIndeed\ntype EARTH\nsize 4\n[endplanet]\n"));
    EXPECT_EQ(weather_count, 12);
    EXPECT_EQ(planet_type_table[0].texture_count, 16);
    // Fifteen characters and the terminating zero fill a field of 16.
    EXPECT_STREQ(planet_table[0].name, "AVeryLongPlanet") << "15 characters and the end";
    const std::string log = dataErrors();
    EXPECT_NE(log.find("more than 12 weather rows"), std::string::npos) << log;
    EXPECT_NE(log.find("more than 16 textures"), std::string::npos);
    EXPECT_NE(log.find("is cut to fit its field"), std::string::npos);
}

TEST_F(DefinitionFilesTest, ReadsObjectsAndScenes)
{
    read(test_support::TerrainDataBuilder()
             .objects(R"([object]
name TOWER
id 7
extents -1 -2 3 4
[endobject]
[object]
name SHED
[endobject]
)")
             .scenes(R"([scene]
name plain
object TOWER 1 2 3 4 5 6
object SHED 1 2 3 4 5 6 1
object NOSUCH 1 2 3 4 5 6 1 9
[endscene]
[scene]
name framed
dname Old Fort
id 40
extents -10 -20 30 40
texture 1 2 128 1
texture 1 3 128 2
[endscene]
[scene]
name plain
[endscene]
)"));
    const pte_object_def* const tower = pte2FindObjectDef("TOWER");
    const pte_object_def* const shed = pte2FindObjectDef("SHED");
    EXPECT_EQ(tower->id, 7);
    EXPECT_FLOAT_EQ(tower->extents[3], 4.0f);
    EXPECT_EQ(shed->id, 1);
    EXPECT_FLOAT_EQ(shed->extents[0], -40.0f) << "objects default to -40..40";
    EXPECT_FLOAT_EQ(shed->extents[2], 40.0f);

    // Two scenes are called "plain", and the lookup returns the first. The second has no objects,
    // so the count of three below tells them apart.
    const pte_scene_def* const plain = pte2FindScene("plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->id, 0);
    EXPECT_DOUBLE_EQ(plain->extent_min_u, -400.0) << "scenes default to -400..400";
    EXPECT_DOUBLE_EQ(plain->extent_max_v, 400.0);
    ASSERT_EQ(pte2SceneObjectCount(*plain), 3);
    struct object_case {
        int flatten;
        int material;
        const pte_object_def* def;
    };
    // Six numbers for place and rotation follow the object's name, then flatten, then material.
    // Line one stops after six, so both read as 0; line two adds only flatten = 1; line three
    // gives 1 and 9.
    const object_case objects[] = {{0, 0, tower}, {1, 0, shed}, {1, 9, tower}};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const pte_scene_object* const object = pte2SceneObjectAt(*plain, k);
        EXPECT_EQ(object->index, k);
        EXPECT_EQ(object->flatten, objects[k].flatten);
        EXPECT_EQ(object->material, objects[k].material);
        EXPECT_EQ(object->def, objects[k].def) << "an unknown object is the first definition";
        EXPECT_FLOAT_EQ(object->rot_z, 6.0f);
    }
    // Index 3 is one past the last object and gives null.
    EXPECT_EQ(pte2SceneObjectAt(*plain, 3), nullptr);

    const pte_scene_def* const framed = pte2FindScene("framed");
    // The display name is the rest of the line after the key, not a token, so it keeps both words
    // and the blank before them.
    EXPECT_STREQ(framed->display_name, " Old Fort");
    EXPECT_EQ(framed->id, 40);
    // The extents run min u, min v, max u, max v, so the second value, -20, is the lower v.
    EXPECT_DOUBLE_EQ(framed->extent_min_v, -20.0);
    ASSERT_EQ(framed->ground_marks.size(), 2u);
    EXPECT_EQ(framed->ground_marks[0].flatten, 1);
    EXPECT_EQ(framed->ground_marks[1].flatten, 0) << "only 1 flattens";
    // Both scenes named "plain" stay in the table; a repeated name does not replace the earlier
    // one.
    EXPECT_EQ(scene_count, 3);
}

TEST_F(DefinitionFilesTest, FindsPlanetsByWholeNameThenByPartIgnoringCase)
{
    read(test_support::TerrainDataBuilder().planets(R"([planet]
name Terra
[endplanet]
[planet]
name Mars2
[endplanet]
[planet]
name Mars
[endplanet]
[planet]
name Vega
[endplanet]
)"));
    struct lookup_case {
        const char* text;
        const char* found;
    };
    // Mars2 stands before Mars in the file, so "mars" finds Mars only if whole names are tried
    // first. In "vega prime" the planet's name is a part of the text searched for. "pluto" matches
    // nothing and gives the first planet with a logged line.
    const lookup_case cases[] = {
        {"terra", "Terra"},
        {"mars", "Mars"},
        {"MARS2", "Mars2"},
        {"vega prime", "Vega"},
        {"pluto", "Terra"},
    };
    for (const lookup_case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_STREQ(pte2FindPlanet(c.text)->name, c.found);
    }
    EXPECT_NE(dataErrors().find("no planet \"pluto\""), std::string::npos) << dataErrors();
}

}  // namespace
