// Engine start, planet load, destruction and shutdown over a small data set, and every loader of
// the engine start and the planet load fed missing, cut, oversized and random files.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "terrain/gas_layers.h"
#include "terrain/pte_climate.h"
#include "terrain/pte_craters.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_interface.h"
#include "terrain/pte_terrain.h"
#include "terrain/pte_vegetation_lists.h"
#include "terrain/terrain_view.h"
#include "terrain_fixture.h"

namespace {

using terrain_test::TerrainTest;
using test_support::TerrainDataBuilder;

class PlanetLoadTest : public TerrainTest {
protected:
    void startEngine(const TerrainDataBuilder& data = {})
    {
        // The data set has to be in place before pte2Init, which reads its definitions.
        start(data);
        pte2Init();
    }

    bool mapIs(const std::string& bytes) const
    {
        // The size is compared first, so memcmp cannot read past the end of a shorter string.
        return bytes.size() == sizeof terrain.pte_map && std::memcmp(terrain.pte_map, bytes.data(), bytes.size()) == 0;
    }
};

TEST_F(PlanetLoadTest, LoadsAPlanetWithItsMapsAndGroundSets)
{
    const TerrainDataBuilder data;
    startEngine(data);
    // The lower-case name finds the record called Terra, so the lookup ignores case.
    pte2LoadPlanet(terrain, "terra", 1);
    ASSERT_NE(pte_planet, nullptr);
    EXPECT_STREQ(pte_planet->name, "Terra");
    EXPECT_STREQ(pte_current_type->name, "EARTH");
    EXPECT_TRUE(mapIs(data.bytes("terra.pte")));
    EXPECT_EQ(std::memcmp(terrain.ghm_map, data.bytes("terra.ghm").data(), sizeof terrain.ghm_map), 0);
    EXPECT_EQ(terrain.map_blocks, 4);
    EXPECT_EQ(terrain.map_width, 4 * 204800);
    EXPECT_EQ(terrain.day_length, 1440);
    EXPECT_EQ(terrain.water_level, 80);
    EXPECT_EQ(terrain.planet_ready, 1);
    EXPECT_EQ(terrain.climate_ready, 1);
    EXPECT_EQ(terrain.band_colour[1], 210) << "band 0's tint";
    EXPECT_EQ(planet_light[0], 250);
    // Half of the four-block map: 2 * 204800 = 409600.
    EXPECT_DOUBLE_EQ(view_u, 2 * 204800.0) << "the view starts at the map centre";
    EXPECT_FLOAT_EQ(view_height, std::max(10.0f, view_ground + 0.5f)) << "10 up, or just above the ground";
    EXPECT_GT(view_ground, 10.0f) << "the centre of Terra's map is high ground";
    EXPECT_EQ(weather_level, 128);

    const char* const names[] = {"soil", "rock2", "rock1", "mud1"};
    for (int k = 0; k < 4; ++k)
        EXPECT_STREQ(terrain.ground_sets[k].name, names[k]);
    EXPECT_EQ(terrain.ground_sets[0].mark_colour, 4226880);
    EXPECT_EQ(special_ground_index[0], 255);
    EXPECT_EQ(special_ground_index[3], 3);
    EXPECT_EQ(std::memcmp(terrain.ground_sets[0].detail_heights, data.bytes("soil_ht.raw").data(), 1024), 0);
    for (const char* file : {"tmap.tga", "soil.dds", "mud1_bump_DOT3.dds", "far.tga", "detail.tga"})
        EXPECT_TRUE(gfx_.wasLoaded(file)) << file;
}

TEST_F(PlanetLoadTest, AGasGiantReadsNoMapAndStartsFlat)
{
    startEngine();
    // Terra is loaded first so that the map, band colours and ground sets hold data. The zeros
    // checked below then show that the gas giant's load cleared them.
    pte2LoadPlanet(terrain, "Terra", 1);
    // With the list emptied, wasLoaded answers for the second load alone. The released list is
    // kept, since it is searched for Terra's texture.
    gfx_.loaded.clear();
    pte2LoadPlanet(terrain, "JOVE", 1);
    EXPECT_STREQ(pte_planet->name, "Jove");
    EXPECT_TRUE(mapIs(std::string(sizeof terrain.pte_map, '\0')));
    EXPECT_EQ(gas_layers.highest_layer, 254);
    EXPECT_EQ(gas_layers.flash_frequency, 300);
    EXPECT_EQ(terrain.band_colour[0], 0);
    EXPECT_EQ(terrain.day_length, 600);
    EXPECT_EQ(terrain.map_width, 8 * 204800);
    EXPECT_FALSE(gfx_.wasLoaded("soil.dds")) << "no ground sets";
    EXPECT_NE(std::find(gfx_.released.begin(), gfx_.released.end(), 1), gfx_.released.end())
        << "Terra's textures are released first";
}

TEST_F(PlanetLoadTest, APlanetWithoutAGlobalMapReadsOnlyItsReliefMap)
{
    TerrainDataBuilder data;
    // The record names only a height map, and the leading minus asks for its bytes to be negated.
    // Leaving terra.ghm out of the data shows that the load does not need it.
    data.planets("[planet]\nname Terra\ntype EARTH\nsize 4\nheightmap -terra\n[endplanet]\n").without("terra.ghm");
    startEngine(data);
    // The marker value 77 would be overwritten if the load read or cleared this map.
    std::memset(terrain.ghm_map, 77, sizeof terrain.ghm_map);
    pte2LoadPlanet(terrain, "Terra", 1);
    EXPECT_EQ(terrain.ghm_map[1000], 77) << "left as it was";
    const std::string relief = data.bytes("terra.pte");
    for (std::size_t k : {0u, 5000u, 1048575u})
        EXPECT_EQ(terrain.pte_map[k], static_cast<uint8_t>(256 - static_cast<uint8_t>(relief[k]))) << "negated, at " << k;
}

TEST_F(PlanetLoadTest, AReliefMapOfTheWrongSizeIsRefusedAndThePlanetStaysFlat)
{
    TerrainDataBuilder data;
    data.file("terra.pte", data.bytes("terra.pte").substr(0, 1000));
    startEngine(data);
    // Filling the map with 9 first means that the zeros found afterwards come from the load itself
    // and not from memory that was never written.
    std::memset(terrain.pte_map, 9, sizeof terrain.pte_map);
    pte2LoadPlanet(terrain, "Terra", 1);
    EXPECT_TRUE(mapIs(std::string(sizeof terrain.pte_map, '\0')));
    EXPECT_NE(dataErrors().find("terra.pte: 1000 bytes where 1048576 belong"), std::string::npos) << dataErrors();
}

TEST_F(PlanetLoadTest, DestroyingAPlanetThatIsNotLoadedChangesOnlyItsRecord)
{
    startEngine();
    pte2LoadPlanet(terrain, "Jove", 1);
    const std::size_t loads = gfx_.loaded.size();
    pte2DestroyPlanet("terra");
    // The record stays in the table after destruction. Only its flag and its type change.
    const pte_planet_record* const terra = pte2FindPlanet("Terra");
    EXPECT_EQ(terra->destroyed, 1);
    EXPECT_STREQ(terra->type->name, "DESTROYED");
    EXPECT_STREQ(pte_planet->name, "Jove");
    EXPECT_EQ(gfx_.loaded.size(), loads) << "nothing is reloaded";

    // Destruction changed the type on the record, so an ordinary load picks up the new ground
    // sets.
    pte2LoadPlanet(terrain, "terra", 1);
    EXPECT_STREQ(terrain.ground_sets[0].name, "ash") << "the next load shows the destroyed type";
}

TEST_F(PlanetLoadTest, DestroyingTheLoadedPlanetReloadsItUnderTheViewer)
{
    startEngine();
    // The last argument is 0 here, unlike the other tests, so the check on pte_full_load can tell
    // whether the reload kept it or went back to 1.
    pte2LoadPlanet(terrain, "Terra", 0);
    // The arguments run u, height, v. All three differ from where a load puts the viewer, so a
    // reload that reset the view would show.
    pte2SetViewPosition(1000.0, 5000.0, 2000.0);
    pte2DestroyPlanet("terra");
    EXPECT_STREQ(terrain.ground_sets[0].name, "ash");
    EXPECT_DOUBLE_EQ(view_u, 1000.0);
    EXPECT_FLOAT_EQ(view_height, 5000.0f);
    EXPECT_DOUBLE_EQ(view_v, 2000.0);
    EXPECT_EQ(pte_full_load, 0) << "kept for the reload";
}

TEST_F(PlanetLoadTest, ShutdownReleasesThePlanetAndEmptiesTheTables)
{
    startEngine();
    pte2LoadPlanet(terrain, "Terra", 1);
    pte2AddCrater(*pte_planet, 1600.0, 2400.0, 3);
    EXPECT_EQ(pte_planet->craters->cell_v, 3);
    // The handle is copied before the shutdown so that the released list can be searched for it
    // afterwards.
    const int map_texture = planet_map_texture;
    pte2Shutdown();
    EXPECT_NE(std::find(gfx_.released.begin(), gfx_.released.end(), map_texture), gfx_.released.end());
    EXPECT_EQ(terrain.planet_ready, 0);
    EXPECT_EQ(terrain.window_buffers, nullptr);
    EXPECT_EQ(pte_planet, nullptr);
    EXPECT_TRUE(planet_table.empty());
    EXPECT_TRUE(planet_type_table.empty());
    EXPECT_EQ(weather_count, 0);
    // Comparing the count around a second call catches handles that were released but not marked
    // as gone.
    const std::size_t released = gfx_.released.size();
    pte2Shutdown();
    EXPECT_EQ(gfx_.released.size(), released) << "a second shutdown releases nothing again";
}

// Start-up reads the definitions alone; the engine's start with the first world takes them as read
// (a second reading would list every tree and flock kind twice), and a game that never starts the
// engine frees them at its end.
TEST_F(PlanetLoadTest, DefinitionsReadBeforeTheEngineAreTakenOnceAndFreedWithoutIt)
{
    // The lists are appended to the default types, so the planet types stay valid and the file
    // adds four trees and one flock.
    start(TerrainDataBuilder().types(std::string(TerrainDataBuilder::default_types) + R"([treelist]
a1 t 0 1.0 0
a2 t 1 1.0 0
a3 t 2 1.0 0
a4 t 3 1.0 0
[endtreelist]
[flocklist]
crows BIRD 1 800 1600 2.0 0 12 0 1600 60
[endflocklist]
)"));
    pte_read_definitions();
    ASSERT_EQ(tree_list_count, 4);
    EXPECT_EQ(terrain.window_buffers, nullptr) << "the engine itself has not started";
    pte2Init();
    // Had pte2Init read the definitions again, the count would be 8 and the flock would have a
    // second entry after it.
    EXPECT_EQ(tree_list_count, 4);
    ASSERT_NE(flock_list, nullptr);
    EXPECT_EQ(flock_list->next, nullptr);
    pte2Shutdown();

    // The definitions can be read afresh after a shutdown. This time the engine is never started,
    // so pte_shutdown alone has to free the tables.
    pte_read_definitions();
    ASSERT_FALSE(planet_table.empty());
    pte_shutdown();
    EXPECT_TRUE(planet_table.empty());
    EXPECT_TRUE(planet_type_table.empty());
    EXPECT_EQ(tree_list_count, 0);
    EXPECT_EQ(flock_list, nullptr);
}

// ---- every loader on bad files ----

enum class loader_fault { missing, cut, oversized, random };

struct loader_file {
    const char* name;
    bool required;  // a missing file ends the program
    bool whole_copy;  // a binary file read whole: a wrong size is refused with a logged line
};

// The two flags choose the expected ending below. The soil files are optional, so a run without
// them must still complete, whereas each of the others stops the program when missing.
const loader_file loader_files[] = {
    {"pteObjects.ini", true, false},
    {"pteScene.ini", true, false},
    {"ptetypes.ini", true, false},
    {"ptedefs.ini", true, false},
    {"crater1.pcr", true, true},
    {"terra.pte", true, true},
    {"terra.ghm", true, true},
    {"soil_ht.raw", false, true},
    {"soil_fm.raw", false, true},
};

std::string loader_random_bytes(std::size_t size, uint32_t seed)
{
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        // The unsigned product wraps at 32 bits, and each character is taken from bits 16 to 23.
        // The same seed gives the same bytes, so a failing case can be repeated.
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    return bytes;
}

// Starts the engine and loads and destroys Terra; a run that gets through says so and ends with 0
// at once (the leak check at a normal exit would only slow the many runs down).
[[noreturn]] void loader_run()
{
    pte2Init();
    pte2LoadPlanet(terrain, "Terra", 1);
    pte2DestroyPlanet("terra");
    pte2Shutdown();
    // EXPECT_EXIT matches its pattern against the child's stderr, so the message has to go there.
    std::fprintf(stderr, "engine run complete\n");
    std::_Exit(0);
}

bool loader_ended_cleanly(int status)
{
    // A cut or random text file may still parse or may end the program with code 1, and both are
    // accepted. A death by signal fails WIFEXITED.
    return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 1);
}

TEST_F(PlanetLoadTest, EveryLoaderSurvivesMissingCutOversizedAndRandomFiles)
{
    start();
    for (const loader_file& file : loader_files) {
        // Nine files with four faults each make 36 runs, every one in its own child process so
        // that a fatal end does not stop the test.
        for (const loader_fault fault : {loader_fault::missing, loader_fault::cut, loader_fault::oversized,
                 loader_fault::random}) {
            SCOPED_TRACE(std::string(file.name) + " fault " + std::to_string(static_cast<int>(fault)));
            TerrainDataBuilder data;
            // The builder is new for each case, so only the file under test is bad, and its good
            // bytes are taken before the fault is applied.
            const std::string good = data.bytes(file.name);
            switch (fault) {
            case loader_fault::missing:
                data.without(file.name);
                break;
            case loader_fault::cut:
                data.file(file.name, good.substr(0, good.size() / 2));
                break;
            case loader_fault::oversized:
                // The valid content comes first, so only the 2000 extra bytes distinguish this
                // file from a good one.
                data.file(file.name, good + loader_random_bytes(2000, 7));
                break;
            case loader_fault::random:
                // The size is kept, so a file read whole gets past the size check and its random
                // contents reach the engine.
                data.file(file.name, loader_random_bytes(good.size(), 11));
                break;
            }
            // The file manager is stopped before the files change and started once the new set is
            // written, so it begins each case with that case's files.
            fsmgr_shutdown();
            // The copy from the previous case has to go, or the missing-file case would still find
            // it.
            std::filesystem::remove(dir_.path() / file.name);
            // An old report would satisfy the search for the fatal message below even if this run
            // wrote none.
            std::filesystem::remove(dir_.path() / "FatalError.log");
            close_debug_log();  // a fresh log for each case
            open_debug_log();
            data.write(dir_.path());
            ASSERT_TRUE(fsmgr_init());
            if (fault == loader_fault::missing && file.required) {
                EXPECT_EXIT(loader_run(), testing::ExitedWithCode(1), std::string("PTE2 Error Cannot find file ") + file.name);
                // The child has ended by now, and its report is read from the directory it shares
                // with this process.
                EXPECT_NE(dir_.read("FatalError.log").find(std::string("Cannot find file ") + file.name), std::string::npos)
                    << "the end is reported as every fatal end is";
            } else if (file.whole_copy || fault == loader_fault::missing) {
                EXPECT_EXIT(loader_run(), testing::ExitedWithCode(0), "engine run complete");
            } else {
                // The empty pattern matches any output, so only the way the process ended is
                // judged.
                EXPECT_EXIT(loader_run(), loader_ended_cleanly, "");
            }
            // Random files are left out because their size is right, so there is no refusal to
            // log.
            if (file.whole_copy && (fault == loader_fault::cut || fault == loader_fault::oversized)) {
                EXPECT_NE(dataErrors().find(std::string(file.name) + ": "), std::string::npos) << "refused, logged";
            }
        }
    }
}

}  // namespace
