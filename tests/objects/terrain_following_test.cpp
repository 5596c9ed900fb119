/*
 * Checks what a single terrain_follow call with a step of 50 does to a craft's nose, move mode and
 * on-screen warning, and what lift_off does to a landed one. A scripted terrain supplies the
 * ground, and the tests place a craft over it, set speed, hold and band, make the call and read
 * the orientation back. Craft made in a slot can act as the player's, with autopilot, height hold
 * and warning; the others fly as AI craft. Warning, switch and type table are globals, so values
 * changed for a case are reset there or put back afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/command_switches.h"
#include "core/object_types.h"
#include "core/recorded_calls.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/terrain_warning.h"
#include "support/flight_kit.h"
#include "support/scripted_terrain.h"

namespace {

using namespace test_support;

// Column i of the orientation as a vector: 0 is the nose and 2 the craft's up direction. A
// positive z in column 0 means the nose points above the horizon.
vec3d following_axis(const dynamic& o, int i)
{
    vec3d v;
    return frame3d_get_column(v, o.orient, i);
}

// Compares exactly, without a tolerance, so that even the slightest turn counts as a change. This
// works because a craft made by the kit starts with the identity frame.
bool following_frame_is_identity(const dynamic& o)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (o.orient.rotation[r][c] != (r == c ? 1.0f : 0.0f))
                return false;
    return true;
}

// Flat land at 0 m from x = 0 on, sea (30 m deep) before it, off the map beyond 1e9.
terrain_layout following_flat_land()
{
    // Moving the plateau out to 1e9 keeps it clear of the flights below; the look-ahead test pulls
    // it in to 5000. Its height is not set here, and that test counts on the layout giving 500 m.
    terrain_layout layout;
    layout.sea_to_x = 0.0;
    layout.sea_depth = 30.0f;
    layout.land_height = 0.0f;
    layout.plateau_from_x = 1e9;
    layout.map_edge_x = 2e9;
    return layout;
}

class TerrainFollowingTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // These are globals that outlive the fixture. A switch left on would make a hand-flown
        // craft pull up in a later test.
        switch_a = 0;
        hud_steer_value = 0.0f;
        clear_recorded_calls();
    }

    // A craft flying level along +x at the speed, at the height over the point x.
    dynamic* flying(int16_t type, double x, double height, double speed)
    {
        // The orientation is left as made, so the nose points along +x, the same way as the
        // velocity.
        dynamic* const craft = kit_.make(type, kit_.surface(), {x, 0.0, height});
        craft->vel = {speed, 0.0, 0.0};
        return craft;
    }

    FlightKit kit_;
    ScriptedTerrain terrain_{following_flat_land()};
};

// The hand-flown player's craft shows the deficit it acts on as its terrain warning.
TEST_F(TerrainFollowingTest, TheLookAheadFindsTheDeficitBelowTheSafetyHeight)
{
    struct Case {
        const char* what;
        double x;
        double height;
        float warning;
    };
    // The numbers imply a safety height of 106.68 m: at 100 m the deficit is 6.68, at 200 m there
    // is none, and a 500 m plateau ahead gives 500 + 106.68 - 100 = 506.68. Measured from the sea
    // floor at -30 m, 100 m would count as 130 m and give no warning.
    const Case cases[] = {
        {"100 m over land", 1000.0, 100.0, 6.68f},
        {"200 m over land", 1000.0, 200.0, 0.0f},
        {"100 m over the sea: the sea counts as height 0", -5000.0, 100.0, 6.68f},
        {"100 m off the map", 3e9, 100.0, 6.68f},
        {"100 m, flying toward a 500 m plateau 200 m ahead", 4800.0, 100.0, 506.68f},
    };
    for (const Case& c : cases) {
        terrain_.layout().plateau_from_x = 5000.0;
        dynamic* const craft = kit_.make_slot(2, FLIGHT_FIGHTER, kit_.surface(), {c.x, 0.0, c.height});
        craft->vel = {200.0, 0.0, 0.0};
        craft->hold_altitude = -1.0f;
        // Slot 2 serves each case, and a deficit fades over several calls instead of ending with
        // one, so it is zeroed here to keep the cases apart.
        craft->clearance = 0.0f;
        player_craft = craft;
        craft->terrain_follow(50);
        EXPECT_NEAR(hud_steer_value, c.warning, 1e-3) << c.what;
    }
}

// At 5000 m the ground adds no new deficit, so the change is the fading alone: one step of 50
// brings -100 up by 11 to -89.
TEST_F(TerrainFollowingTest, TheDeficitFadesBetweenCalls)
{
    dynamic* const craft = flying(FLIGHT_FIGHTER, 1000.0, 5000.0, 100.0);
    craft->move_mode = MOVE_NONE;
    craft->clearance = -100.0f;
    craft->terrain_follow(50);
    EXPECT_FLOAT_EQ(craft->clearance, -89.0f);
}

TEST_F(TerrainFollowingTest, TerrainAheadPullsTheNoseUpWhenTheCraftMovesAlongIt)
{
    struct Case {
        const char* what;
        vec3d vel;
        uint8_t ai_state;
        bool nose_up;
        bool levels;
    };
    const Case cases[] = {
        {"moving along the nose", {150.0, 0.0, 0.0}, AI_STATE_PURSUE, true, false},
        {"sliding sideways", {0.0, 150.0, 0.0}, AI_STATE_PURSUE, false, false},
        {"sliding sideways while halted", {0.0, 150.0, 0.0}, AI_STATE_HALT, false, true},
    };
    for (const Case& c : cases) {
        dynamic* const craft = flying(FLIGHT_FIGHTER, 1000.0, 50.0, 0.0);
        craft->vel = c.vel;
        craft->ai_state = c.ai_state;
        craft->move_mode = MOVE_YAW_ALIGN;
        // Banked 30 degrees, so that levelling shows.
        frame3d_rotate_x(craft->orient, 0x15555555u);
        // Banked by 30 degrees, the up direction has a z of about 0.87; levelling moves it toward
        // 1, so a rise shows that the roll is being taken out.
        const double bank_before = following_axis(*craft, 2).z;
        craft->terrain_follow(50);
        EXPECT_EQ(following_axis(*craft, 0).z > 1e-4, c.nose_up) << c.what;
        EXPECT_EQ(following_axis(*craft, 2).z > bank_before + 1e-4, c.levels) << c.what;
        EXPECT_EQ(craft->move_mode, MOVE_FOLLOW) << c.what;
    }
}

TEST_F(TerrainFollowingTest, AnAICraftHoldsTheHeightOfItsBand)
{
    // VMAX 300, speed 300, band 1000..11000 m: (9900 - 1000 + 1000) x 1.1 = 10890 m. A type without
    // a top speed keeps to the bottom of its band, 1100 m, rather than dividing by 0.
    struct Case {
        int32_t vmax;
        double height;
        int nose;  // +1 up, -1 down, 0 unchanged
    };
    const Case cases[] = {{300, 10870.0, 1}, {300, 10910.0, -1}, {300, 10890.0, 0},
                          {0, 1080.0, 1},    {0, 1120.0, -1}};
    for (const Case& c : cases) {
        // The type table is global, so the top speed written for a case stays until it is put back
        // after the loop.
        object_types[FLIGHT_BANDED].vmax = c.vmax;
        dynamic* const craft = flying(FLIGHT_BANDED, 1000.0, c.height, 200.0);
        craft->speed_set = 300.0f;
        craft->terrain_follow(50);
        const double z = following_axis(*craft, 0).z;
        // The difference of the two comparisons is the sign of z: 1, -1, or 0 within a dead zone
        // of 1e-6. The heights lie 20 m either side of the target, 10890 or 1100 m, plus one
        // exactly on it.
        EXPECT_EQ((z > 1e-6) - (z < -1e-6), c.nose) << c.vmax << " " << c.height;
    }
    object_types[FLIGHT_BANDED].vmax = 300;
}

// 3000 m is far above the safety height and far below the 10890 m a banded craft would seek at
// this speed setting. Terrain therefore gives no cause to turn, and holding a height by mistake
// would tilt the nose.
TEST_F(TerrainFollowingTest, NoHeightIsHeldBelowLiftSpeedOrWithoutABand)
{
    struct Case {
        const char* what;
        int16_t type;
        double speed;
        float ceiling;
    };
    const Case cases[] = {
        {"at 50 m/s forward", FLIGHT_BANDED, 50.0, 11000.0f},
        {"a band whose ceiling is 0", FLIGHT_BANDED, 200.0, 0.0f},
        {"no band and no hold", FLIGHT_FIGHTER, 200.0, 0.0f},
    };
    for (const Case& c : cases) {
        object_types[c.type].ceiling = c.ceiling;
        dynamic* const craft = flying(c.type, 1000.0, 3000.0, c.speed);
        craft->speed_set = 300.0f;
        craft->terrain_follow(50);
        EXPECT_TRUE(following_frame_is_identity(*craft)) << c.what;
    }
    object_types[FLIGHT_BANDED].ceiling = 11000.0f;
}

TEST_F(TerrainFollowingTest, ThePlayersCraftWarnsAndPullsUpOnlyWhenAsked)
{
    struct Case {
        const char* what;
        uint8_t autopilot;
        uint8_t switch_on;
        float hold;
        bool warns;
        bool pulls_up;
    };
    const Case cases[] = {
        {"flown by hand", 0, 0, -1.0f, true, false},
        {"flown by hand with -a", 0, 1, -1.0f, true, true},
        {"flown by hand holding a height", 0, 0, 300.0f, true, true},
        {"on autopilot", 1, 0, -1.0f, false, true},
    };
    for (const Case& c : cases) {
        dynamic* const craft = kit_.make_slot(2, FLIGHT_FIGHTER, kit_.surface(), {1000.0, 0.0, 50.0});
        craft->vel = {150.0, 0.0, 0.0};
        craft->hold_altitude = c.hold;
        craft->clearance = 0.0f;
        craft_slots[2].autopilot = c.autopilot;
        player_craft = craft;
        switch_a = c.switch_on;
        hud_steer_value = 0.0f;
        craft->terrain_follow(50);
        // At 50 m the deficit is 106.68 - 50 = 56.68, so a threshold of 56 tells a full warning
        // from the 0 written before the call.
        EXPECT_EQ(hud_steer_value > 56.0f, c.warns) << c.what << " " << hud_steer_value;
        EXPECT_EQ(following_axis(*craft, 0).z > 1e-4, c.pulls_up) << c.what;
    }

    dynamic* const lifting = kit_.make_slot(2, FLIGHT_FIGHTER, kit_.surface(), {1000.0, 0.0, 50.0});
    lifting->vel = {150.0, 0.0, 0.0};
    // The autopilot is on as well, which made the nose rise in the last case above, so only the
    // landing state can account for the untouched frame.
    craft_slots[2].landing_state = 1;
    craft_slots[2].autopilot = 1;
    lifting->terrain_follow(50);
    EXPECT_TRUE(following_frame_is_identity(*lifting)) << "a craft lifting off is left alone";
}

// 400 m is well clear of the ground, so the climb can only come from the hold at 600 m.
TEST_F(TerrainFollowingTest, ThePlayersHeightHoldClimbsTowardItsHeight)
{
    dynamic* const craft = kit_.make_slot(2, FLIGHT_FIGHTER, kit_.surface(), {1000.0, 0.0, 400.0});
    craft->vel = {150.0, 0.0, 0.0};
    craft->hold_altitude = 600.0f;
    player_craft = craft;
    craft->terrain_follow(50);
    EXPECT_GT(following_axis(*craft, 0).z, 1e-4);
}

TEST_F(TerrainFollowingTest, LiftOff)
{
    dynamic* const craft = kit_.make(FLIGHT_FIGHTER, kit_.surface());
    craft->on_ground = 1;
    craft->move_mode = MOVE_NONE;
    craft->lift_off();
    // Radius 10: 10 m/s forward and 20 m/s up in its own axes.
    EXPECT_DOUBLE_EQ(craft->vel.x, 10.0);
    EXPECT_DOUBLE_EQ(craft->vel.z, 20.0);
    EXPECT_EQ(craft->ground_timer, 4000);
    EXPECT_EQ(craft->on_ground, 0);
    EXPECT_EQ(craft->move_mode, MOVE_FOLLOW);

    dynamic* const slot = kit_.make_slot(3, FLIGHT_FIGHTER, kit_.surface());
    // A quarter turn, as a full turn is 2 to the power of 32. It points the nose along -y, so the
    // forward speed of 10 has to appear as -10 in y.
    frame3d_rotate_z(slot->orient, 0x40000000u);
    slot->on_ground = 1;
    craft_slots[3].reactor_on = 1;
    // The engines are off while the reactor runs and there is fuel, so the 1 read afterwards is
    // the work of lift_off.
    craft_slots[3].engine_on = 0;
    craft_slots[3].fuel = 100;
    slot->lift_off();
    EXPECT_NEAR(slot->vel.y, -10.0, 1e-5) << "forward is along the nose, wherever it points";
    EXPECT_EQ(craft_slots[3].engine_on, 1) << "a craft of the player starts its engines";
    EXPECT_EQ(craft_slots[3].landing_state, 1);
}

// Each case spoils one condition and leaves the others fit for take-off, so each refusal has a
// single cause.
TEST_F(TerrainFollowingTest, OnlyALandedFreeFlyerOnAPlanetLiftsOff)
{
    struct Case {
        const char* what;
        int16_t type;
        bool surface;
        uint8_t on_ground;
        uint8_t disabled;
        int32_t ground_timer;
    };
    const Case cases[] = {
        {"in space", FLIGHT_FIGHTER, false, 1, 0, 0},      {"a ground vehicle", FLIGHT_TANK, true, 1, 0, 0},
        {"already flying", FLIGHT_FIGHTER, true, 0, 0, 0}, {"stranded", FLIGHT_FIGHTER, true, 1, 1, 0},
        {"just landed", FLIGHT_FIGHTER, true, 1, 0, 500},
    };
    for (const Case& c : cases) {
        dynamic* const craft = kit_.make(c.type, c.surface ? kit_.surface() : kit_.space());
        craft->on_ground = c.on_ground;
        craft->disabled = c.disabled;
        craft->ground_timer = c.ground_timer;
        craft->lift_off();
        EXPECT_EQ(craft->vel.z, 0.0) << c.what;
        // A successful lift-off sets the timer to 4000, so an unchanged value shows that the call
        // was refused outright, even for the craft that already had 500 on it.
        EXPECT_EQ(craft->ground_timer, c.ground_timer) << c.what;
    }
}

}  // namespace
