// The starfield: stars folded back around the camera, moved against its motion or scattered
// after a jump, updated at most every 25 ms; and the sun's direction in space and on a surface.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/fixed_math.h"
#include "core/region_table.h"
#include "core/vec3d.h"
#include "draw/camera_view.h"
#include "draw/scene_setup.h"
#include "draw/scene_view.h"
#include "model/redraw_passes.h"
#include "scene/starfield.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_planet_load.h"
#include "tests/scene/scene_gfx.h"

namespace {

// The clock hook is a plain function pointer and cannot carry state, so the time the tests control
// is kept here.
uint32_t starfield_now = 0;
uint32_t starfield_clock()
{
    return starfield_now;
}

// Values outside the bound move by the full width, 20000: 10001 becomes -9999 and -19999 becomes
// 1. Both ends belong to the range, so 10000 and -10000 stay as they are.
TEST(WrapCoordinateTest, FoldsValuesBackIntoTheBound)
{
    struct Case {
        double value;
        double folded;
    };
    const Case cases[] = {
        {0.0, 0.0}, {10000.0, 10000.0}, {-10000.0, -10000.0}, {10001.0, -9999.0},
        {-10001.0, 9999.0}, {15000.0, -5000.0}, {-19999.0, 1.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(wrap_coordinate(c.value, 10000.0), c.folded) << c.value;
}

class StarfieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sine_table_fill();
        star_clock = starfield_clock;
        init_stars();
        space.surface_kind = 0;
        camera_base = {};
        star_prev_base = {};
        // The clock reads 1000 ms after the last update, so the first draw counts as due. The
        // previous and the current camera base are equal, so that draw moves no star and only
        // brings the remembered time up to date.
        starfield_now = 1000;
        star_last_update = 0;
        redraw_pass_flags[0] = 1;
        view_mode = 1;
        draw_stars(&space, camera, 0);  // settles the base and the clock
        // Copied after the settling draw, so each test compares with the positions its first step
        // starts from.
        for (int i = 0; i < star_count; ++i)
            before[i] = star_positions[i];
    }
    void TearDown() override { star_clock = saved_clock; }

    // The camera moved by dx along x, then an update dt ms later.
    void step(double dx, uint32_t dt)
    {
        // The camera and the clock both move before the draw, which sees them as one motion over
        // dt.
        camera_base.x += dx;
        starfield_now += dt;
        draw_stars(&space, camera, 0);
    }

    scene_test::SceneGfx gfx;
    region space;
    vec3d before[star_count];
    // Initialised when the fixture is built, before SetUp swaps the clock, so it holds the real
    // one.
    uint32_t (*saved_clock)() = star_clock;
};

TEST_F(StarfieldTest, StandingStillLeavesTheStarsAndGivesNoSpeed)
{
    step(0.0, 40);
    EXPECT_EQ(vec3d_length(star_velocity), 0.0f);
    for (int i = 0; i < star_count; ++i)
        EXPECT_EQ(star_positions[i].x, before[i].x);
}

// Stars shift by 12.5 times the camera's motion, in the opposite direction: 150 units give 1875.
// With a bound of 10000, a star at -9000 would go to -10875 and come back in at 9125. The velocity
// uses its own factor of 5 and is per second, here -18750.
TEST_F(StarfieldTest, StarsMoveAgainstTheCameraAndFoldBack)
{
    step(150.0, 40);
    for (int i = 0; i < star_count; ++i) {
        EXPECT_DOUBLE_EQ(star_positions[i].x, wrap_coordinate(before[i].x - 1875.0, star_bound)) << i;
        EXPECT_EQ(star_positions[i].y, before[i].y);
        // The points are float copies of the double positions and must be refreshed along with
        // them.
        EXPECT_FLOAT_EQ(star_points[i].x, static_cast<float>(star_positions[i].x));
    }
    // 150 units in 40 ms.
    EXPECT_NEAR(star_velocity.x, -150.0 * 5.0 * 1000.0 / 40.0, 1.0);
}

// A step of 250 counts as a jump, while the 150 of the test above does not. An ordinary move would
// put each star exactly 3125 further back; after scattering only a chance few may match, and all
// must still lie within the bound.
TEST_F(StarfieldTest, AJumpScattersTheStars)
{
    step(250.0, 40);
    int shifted = 0;
    for (int i = 0; i < star_count; ++i) {
        shifted += star_positions[i].x == wrap_coordinate(before[i].x - 3125.0, star_bound) ? 1 : 0;
        EXPECT_LE(std::fabs(star_positions[i].x), star_bound);
    }
    EXPECT_LT(shifted, 5);
}

// An update is due only when more than 25 ms have passed since the last one. The skipped draw must
// not swallow the motion: one millisecond later, with the camera at rest, the stars make up the
// whole 1875 for the earlier 150 units.
TEST_F(StarfieldTest, UpdatesCloserThan26MsOnlyDraw)
{
    step(150.0, 25);
    for (int i = 0; i < star_count; ++i)
        EXPECT_EQ(star_positions[i].x, before[i].x);
    step(0.0, 1);
    EXPECT_DOUBLE_EQ(star_positions[0].x, wrap_coordinate(before[0].x - 1875.0, star_bound));
}

TEST_F(StarfieldTest, NoStarsMoveOnASurfaceOrOnTheMapButTheSunIsSet)
{
    region surface;
    surface.surface_kind = 7;
    const struct {
        region* where;
        int mode;
    } cases[] = {{&surface, 1}, {&space, view_mode_tactical_map}};
    for (const auto& c : cases) {
        view_mode = c.mode;
        // Zeroed in each round, so a length of 1 afterwards proves that this draw set the sun. The
        // camera moves and 40 ms pass, which would shift the stars in space outside the map.
        sun_position = {};
        camera_base.x += 150.0;
        starfield_now += 40;
        draw_stars(c.where, camera, 0);
        EXPECT_EQ(star_positions[0].x, before[0].x) << c.mode;
        EXPECT_NEAR(vec3d_length(sun_position), 1.0, 1e-6) << c.mode;
    }
}

class SunTest : public ::testing::Test {
protected:
    void SetUp() override { sine_table_fill(); }
};

// Each init_stars leaves a different sun, yet update_sun must arrive at the same one both times,
// so its result may not depend on the starting value. A null region with kind 0 is taken as space.
TEST_F(SunTest, SpaceHasOneFixedSunWhateverTheStartChose)
{
    frame3d out;
    init_stars();
    update_sun(nullptr, 0, out, camera);
    const vec3d first = sun_position;
    init_stars();
    EXPECT_NE(sun_position.x, first.x);
    update_sun(nullptr, 0, out, camera);
    EXPECT_DOUBLE_EQ(sun_position.x, first.x);
    EXPECT_DOUBLE_EQ(sun_position.y, first.y);
    EXPECT_DOUBLE_EQ(sun_position.z, first.z);
    EXPECT_NEAR(vec3d_length(first), 1.0, 1e-6);
}

// A loaded planet whose map or entry item has no length: a whole day of 1440 minutes and no
// position term, rather than a division by zero.
TEST_F(SunTest, SurfaceSunFollowsTheDayAndSurvivesZeroLengths)
{
    region_item entry;
    region surface;
    surface.surface_kind = 7;
    surface.entry_item = &entry;
    auto record = std::make_unique<pte_planet_record>();
    record->map_blocks = 0;
    pte_planet_record* const saved = pte_planet;
    // The cases are no planet, then a planet and a day both without length, then only a map
    // without length. All of them have to end up at minute 0.
    const struct {
        pte_planet_record* planet;
        int day_length;
    } cases[] = {{nullptr, 1440}, {record.get(), 0}, {record.get(), 1440}};
    for (const auto& c : cases) {
        pte_planet = c.planet;
        entry.day_length = c.day_length;
        frame3d out;
        update_sun(&surface, 7, out, camera);
        // Minute 0: minus the third row of the identity.
        EXPECT_NEAR(sun_position.x, 0.0, 1e-6);
        EXPECT_NEAR(sun_position.y, 0.0, 1e-6);
        EXPECT_NEAR(sun_position.z, -1.0, 1e-6);
    }
    // The record dies with this test, so the global must not keep pointing at it. The checks above
    // are EXPECT and not ASSERT, so a failure does not return before this line.
    pte_planet = saved;
}

}  // namespace
