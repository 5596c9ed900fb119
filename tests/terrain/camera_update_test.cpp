// The camera update that moves the terrain with the viewer: the planet follows the region by name,
// the clock is set in the planet's day, a far eye is not followed, the eye is kept above ground
// and a destroyed region's planet is destroyed once.
#include <gtest/gtest.h>

#include <string>

#include "core/frame_clock.h"
#include "core/region_table.h"
#include "core/vec3d.h"
#include "draw/camera_view.h"
#include "mission/save_file_globals.h"
#include "terrain/pte_climate.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_interface.h"
#include "terrain/pte_planet_load.h"
#include "terrain/pte_terrain.h"
#include "terrain/terrain_view.h"
#include "terrain_fixture.h"
#include "world/surface_objects.h"

namespace {

using terrain_test::TerrainTest;
using test_support::TerrainDataBuilder;

// Terra (a day of 1440) and Luna (a day of 40320) on the same ground.
std::string camera_planets()
{
    std::string planets = TerrainDataBuilder::default_planets;
    planets += "[planet]\nname Luna\ntype EARTH\nsize 4\nheightmap terra\nplanetday 40320\n[endplanet]\n";
    return planets;
}

// Runs the camera update on a two-planet terrain. The constructor puts the viewer, eye and clock
// globals at zero or identity before SetUp starts the terrain, so a test sets just the ones it is
// about.
class CameraUpdateTest : public TerrainTest {
protected:
    CameraUpdateTest()
    {
        frame3d_identity(viewer_);
        frame3d_identity(camera);
        camera_base = {};
        eye_position = {};
        view_origin = {};
        game_minute = 0;
        time_of_day_offset = 0;
    }
    void SetUp() override { start(TerrainDataBuilder().planets(camera_planets())); }

    void TearDown() override
    {
        // The terrain goes down ahead of the base fixture's teardown, the reverse of the order
        // they came up in.
        pte_shutdown();
        TerrainTest::TearDown();
        camera_base = {};
        eye_position = {};
        view_origin = {};
        game_minute = 0;
    }

    // Fills the fixture's single region and item and returns that region, so a second call also
    // changes what an earlier reference names.
    region& surface(const char* name, int day)
    {
        item_.day_length = day;
        where_.name = name;
        where_.entry_item = &item_;
        return where_;
    }

    frame3d viewer_{};
    region_item item_;
    region where_;
};

TEST_F(CameraUpdateTest, ThePlanetFollowsTheRegionByName)
{
    region& terra = surface("TERRA", 1440);
    // The region is called TERRA and the planet Terra, so the match has to ignore case.
    ASSERT_EQ(pte_update_camera(&terra, viewer_, 0, pte_place_surface_objects), 1);
    ASSERT_NE(pte_planet, nullptr);
    EXPECT_STREQ(pte_planet->name, "Terra");
    EXPECT_EQ(pte_window_dirty, 0) << "the window was moved";
    EXPECT_NE(pte_last_window[0], -1) << "and the surface objects placed";
    // The count of loaded textures shows whether a planet was loaded: it stays put for the same
    // planet and grows when Luna takes over.
    const std::size_t loads = gfx_.loaded.size();
    pte_update_camera(&terra, viewer_, 0, pte_place_surface_objects);
    EXPECT_EQ(gfx_.loaded.size(), loads) << "the same planet loads nothing";

    region& luna = surface("Luna", 40320);
    pte_update_camera(&luna, viewer_, 0, pte_place_surface_objects);
    EXPECT_STREQ(pte_planet->name, "Luna");
    EXPECT_GT(gfx_.loaded.size(), loads);
}

TEST_F(CameraUpdateTest, TheClockRunsInThePlanetsDay)
{
    struct clock_case {
        const char* planet;
        int item_day;
        int minute;
        int clock;
    };
    // Whole days drop out of the minute, and the rest is scaled from the item's day to the
    // planet's: 360 of 720 becomes 360 * 1440 / 720 = 720. Luna's 30000 is within its day of 40320
    // and stays as it is.
    const clock_case cases[] = {
        {"Terra", 1440, 600 + 3 * 1440, 600},
        {"Luna", 40320, 30000, 30000},
        {"Terra", 720, 360, 720},  // a planet item's day of half the planet's: scaled, so half a day
        {"Terra", 0, 1440 + 60, 60},  // no day: 1440 minutes
    };
    for (const clock_case& c : cases) {
        pte_shutdown();  // the next update loads the planet again
        game_minute = c.minute;
        pte_update_camera(&surface(c.planet, c.item_day), viewer_, 0, pte_place_surface_objects);
        EXPECT_EQ(terrain.clock, c.clock) << c.planet << " " << c.item_day;
    }
}

TEST_F(CameraUpdateTest, AClockPastTwoToTheThirtyOneMillisecondsIsHandedOnModuloTwoToTheThirtyTwo)
{
    // A game minute is 1000 ms on this clock, so the product needs more than 32 bits. What is left
    // after the modulo is below 2^31 and reads the same signed or unsigned.
    game_minute = 18544140;  // the demo campaign's start
    pte_update_camera(&surface("Terra", 1440), viewer_, 0, pte_place_surface_objects);
    EXPECT_EQ(game_time_ms, 1364270816);  // 18,544,140,000 - 4 * 2^32
}

TEST_F(CameraUpdateTest, AFarEyeIsNotFollowed)
{
    region& terra = surface("Terra", 1440);
    // Half the map's width. Region coordinates are centred on 0, so this is added to get the
    // planet's own.
    const double half = 2 * 204800.0;
    camera_base = {100.0, 2000.0, 5000.0};
    struct eye_case {
        vec3d eye;
        double u;
    };
    // A followed eye gives half + camera_base.y - eye.y, so the near one is half + 2000 - 500. The
    // second eye is 30000 up, is dropped, and leaves camera_base.y alone. The third is just as far
    // off but sideways, and still counts.
    const eye_case cases[] = {
        {{0.0, 500.0, 100.0}, half + 1500.0},      // near: followed
        {{0.0, 500.0, 30000.0}, half + 2000.0},    // far and high: the viewed object instead
        {{0.0, 30000.0, 100.0}, half + 2000.0 - 30000.0},  // far but low: followed
    };
    for (const eye_case& c : cases) {
        eye_position = c.eye;
        pte_update_camera(&terra, viewer_, 1, pte_place_surface_objects);
        EXPECT_DOUBLE_EQ(pte_last_eye[0], c.u) << c.eye.y << ", " << c.eye.z;
    }
}

TEST_F(CameraUpdateTest, TheEyeIsLiftedAboveTheGround)
{
    region& terra = surface("Terra", 1440);
    camera_base = {0.0, 0.0, -5000.0};
    view_origin = {0.0, 0.0, -4000.0};
    pte_update_camera(&terra, viewer_, 0, pte_place_surface_objects);
    // Read after the update, which finds the ground under the viewer. The eye comes to rest half a
    // unit above it.
    const double ground = view_ground + 0.5;
    EXPECT_NEAR(camera_base.z, ground, 1e-3);
    // The view origin rises by as much as the camera base, so the two keep their distance: it
    // started 1000 above the base and ends at ground + 1000.
    EXPECT_NEAR(view_origin.z, -4000.0 + (ground + 5000.0), 1e-3);

    camera_base.z = ground + 300.0;
    pte_update_camera(&terra, viewer_, 0, pte_place_surface_objects);
    EXPECT_NEAR(camera_base.z, ground + 300.0, 1e-3) << "an eye above ground stays";
}

TEST_F(CameraUpdateTest, ADestroyedRegionDestroysItsPlanetOnce)
{
    region& terra = surface("Terra", 1440);
    // The bit stays set for both updates, so the second one meets a destroyed region again and
    // must still load nothing.
    terra.flags = 0x20;
    pte_update_camera(&terra, viewer_, 0, pte_place_surface_objects);
    ASSERT_NE(pte_planet, nullptr);
    EXPECT_EQ(pte_planet->destroyed, 1);
    EXPECT_STREQ(pte_current_type->name, "DESTROYED");
    const std::size_t loads = gfx_.loaded.size();
    pte_update_camera(&terra, viewer_, 0, pte_place_surface_objects);
    EXPECT_EQ(gfx_.loaded.size(), loads) << "not reloaded again";
}

TEST_F(CameraUpdateTest, ARegionWithoutAPlanetHasNoGround)
{
    // With no renderer there is no planet to stand on, and the update answers 0 where it otherwise
    // gives 1.
    renderer = nullptr;  // the engine cannot start
    EXPECT_EQ(pte_update_camera(&surface("Terra", 1440), viewer_, 0, pte_place_surface_objects), 0);
}

}  // namespace
