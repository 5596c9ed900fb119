/*
 * Checks how an object reports its altitude, how it is set down on land or water, and whether one
 * object has a clear line to another. The placement tests share one object in one region: each
 * sets a height and usually the global flat_terrain_height, calls altitude_text or
 * place_on_ground, and compares the text, the returned figure or the object's fields. The line
 * tests chain three objects into a region's list and call clear_line_to between them. The terrain
 * height is global and outlives the fixture, so it is put back after each placement test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/dynamic.h"
#include "support/collision_meshes.h"
#include "terrain/ground_probe.h"

namespace {

constexpr double metres_per_foot = 0.3048;

class SurfacePlacementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        where_.clear();
        // Non-zero, so that place_on_ground acts; NothingIsPlacedInSpace sets it to 0 for the
        // opposite result.
        where_.surface_kind = 7;
        object_.region = &where_;
    }

    void TearDown() override { flat_terrain_height = 0.0f; }

    ::region where_;
    dynamic object_;
};

TEST_F(SurfacePlacementTest, AltitudeTextByRequest)
{
    struct Case {
        const char* name;
        double feet;         // height of the object above sea level
        float terrain_feet;
        bool suffix;
        bool msl;
        // Thousands have one decimal, 12345.5 reading 12.3, but below 1000 ft or under the terrain
        // whole feet are shown all the same.
        bool thousands;
        const char* text;
        double shown;        // the figure returned, in feet
    };
    // The half feet prove that whole feet are cut off and not rounded, 999.5 reading 999, and keep
    // small conversion errors from tipping the figure. Terrain counts only above sea level:
    // 12845.5 over 500 gives 12345.5, but 100.5 over -300 stays 100.5 and does not become 400.5.
    // Under the terrain both the figure and the suffix switch to sea level.
    const Case cases[] = {
        {"thousands above sea level", 12345.5, 0.0f, true, true, true, "12.3 MSL", 12345.5},
        {"thousands above the ground", 12845.5, 500.0f, true, false, true, "12.3 AGL", 12345.5},
        {"thousands without a suffix", 12345.5, 0.0f, false, true, true, "12.3", 12345.5},
        {"below 1000 ft in whole feet", 999.5, 0.0f, true, true, true, "999 MSL", 999.5},
        {"whole feet", 12345.5, 0.0f, true, false, false, "12345 AGL", 12345.5},
        {"ground below sea level counts as 0", 100.5, -300.0f, true, false, false, "100 AGL", 100.5},
        {"below the terrain shows sea level", 200.5, 300.0f, true, false, true, "200 MSL", 200.5},
        {"below the terrain without a suffix", 2000.5, 3000.0f, false, false, true, "2000", 2000.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        object_.pos.z = c.feet * metres_per_foot;
        flat_terrain_height = static_cast<float>(c.terrain_feet * metres_per_foot);
        char text[32];
        // Filled beforehand so that characters or a terminator left unwritten cannot match by
        // luck.
        std::memset(text, 'x', sizeof text);
        const float shown = object_.altitude_text(text, sizeof text, c.suffix, c.msl, c.thousands);
        EXPECT_STREQ(text, c.text);
        EXPECT_NEAR(shown, c.shown, 0.01);
    }
}

TEST_F(SurfacePlacementTest, WithoutATextTheHeightAboveTheGroundIsReturnedEvenBelowIt)
{
    object_.pos.z = 100.0 * metres_per_foot;
    flat_terrain_height = static_cast<float>(300.0 * metres_per_foot);
    // With no buffer there is no switch to sea level: 100 - 300 stays -200.
    EXPECT_NEAR(object_.altitude_text(nullptr, 0, true, false, false), -200.0, 0.01);
}

TEST_F(SurfacePlacementTest, TheAltitudeIsMeasuredFromTheModelsLowestPoint)
{
    objdef type;
    // The model reaches 10 ft below its origin, so an origin at 110.5 ft reads 100.5.
    type.ground_height = static_cast<float>(10.0 * metres_per_foot);
    object_.objdef = &type;
    object_.pos.z = 110.5 * metres_per_foot;
    char text[16];
    EXPECT_NEAR(object_.altitude_text(text, sizeof text, false, true, false), 100.5, 0.01);
    EXPECT_STREQ(text, "100");
}

TEST_F(SurfacePlacementTest, TheTextStaysWithinTheBufferGiven)
{
    object_.pos.z = 12345.5 * metres_per_foot;
    char text[8];
    std::memset(text, 'x', sizeof text);
    // Five bytes hold "12.3" and its terminator, so the suffix is dropped; text[5] is the first
    // byte beyond the size given.
    object_.altitude_text(text, 5, true, true, true);
    EXPECT_STREQ(text, "12.3");
    EXPECT_EQ(text[5], 'x');
}

TEST_F(SurfacePlacementTest, ExtremeHeightsShowTheThirtyTwoBitLimit)
{
    // About 3.28e12 ft, far beyond a 32-bit integer; the text must stop at the limit and not wrap
    // round.
    object_.pos.z = 1e12;
    char text[32];
    object_.altitude_text(text, sizeof text, false, true, false);
    EXPECT_STREQ(text, "2147483647");
}

TEST_F(SurfacePlacementTest, PlacedOnLandOrAfloatOnWater)
{
    struct Case {
        const char* name;
        float terrain;
        double z;
        uint8_t on_ground;
        uint8_t move_mode;
    };
    const Case cases[] = {
        {"land", 20.0f, 20.0, 1, MOVE_FOLLOW},
        {"water", -5.0f, 0.0, 0, MOVE_FLOATING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        flat_terrain_height = c.terrain;
        // Both cases use the same object, so the fields the call changes are reset first.
        object_.move_mode = MOVE_FOLLOW;
        object_.map_flags = 0;
        object_.place_on_ground(40.0, -60.0);
        EXPECT_EQ(object_.pos.x, 40.0);
        EXPECT_EQ(object_.pos.y, -60.0);
        EXPECT_EQ(object_.pos.z, c.z);
        EXPECT_EQ(object_.on_ground, c.on_ground);
        EXPECT_EQ(object_.move_mode, c.move_mode);
        EXPECT_EQ(object_.map_flags & 1, 1);
        // It faces the world point (1000, 0, 0).
        vec3d nose;
        frame3d_get_column(nose, object_.orient, 0);
        // From (40, -60) the way to that point is (960, 60) on the map, a unit x of about 0.998.
        EXPECT_GT(nose.x, 0.99);
    }
}

TEST_F(SurfacePlacementTest, NothingIsPlacedInSpace)
{
    where_.surface_kind = 0;
    object_.pos = vec3d{1.0, 2.0, 3.0};
    object_.place_on_ground(40.0, -60.0);
    EXPECT_EQ(object_.pos.x, 1.0);
    EXPECT_EQ(object_.map_flags, 0);
}

// ---- Lines of fire ----

class LineOfFireTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        where_.clear();
        place(shooter_, 0.0, 0.0);
        place(blocker_, 50.0, 0.0);
        place(target_, 100.0, 0.0);
        // The region's list runs shooter, blocker, target. place() leaves these links alone, so a
        // test can move an object without chaining it again.
        shooter_.next = &blocker_;
        blocker_.next = &target_;
        where_.objects = &shooter_;
    }

    void TearDown() override { test_support::free_collision_caches(group_); }

    // Each a box of its radius: the line is tested against the model.
    void place(dynamic& object, double x, double y)
    {
        object.region = &where_;
        object.pos = vec3d{x, y, 0.0};
        object.prev_pos = object.pos;
        object.radius = 5.0f;
        // Placing an object again also makes a stowed one active.
        object.status = STATUS_ACTIVE;
        object.model_group = &group_;
    }

    // Declared before group_, whose initialiser reads the pointer; members are built in order of
    // declaration.
    std::unique_ptr<dvModel> box_ = test_support::box_model(dvVector(-5, -5, -5), dvVector(5, 5, 5));
    object_group group_{.model = box_.get()};
    ::region where_;
    dynamic shooter_;
    dynamic blocker_;
    dynamic target_;
};

TEST_F(LineOfFireTest, OnlyTheNearestObjectOnTheLineIsStruck)
{
    EXPECT_FALSE(shooter_.clear_line_to(&target_));
    EXPECT_TRUE(shooter_.clear_line_to(&blocker_));
    // Out of the line, or stowed, the blocker no longer stands in the way.
    place(blocker_, 50.0, 30.0);
    // At y = 30 the blocker's box spans 25 to 35, clear of the line along y = 0.
    EXPECT_TRUE(shooter_.clear_line_to(&target_));
    place(blocker_, 50.0, 0.0);
    blocker_.status = STATUS_STOWED;
    EXPECT_TRUE(shooter_.clear_line_to(&target_));
}

TEST_F(LineOfFireTest, ObjectsBeyondTheTargetDoNotCount)
{
    place(blocker_, 150.0, 0.0);
    EXPECT_TRUE(shooter_.clear_line_to(&target_));
}

}  // namespace
