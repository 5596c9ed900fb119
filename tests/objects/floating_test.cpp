/*
 * Checks how naval_step carries a hull through floating, listing, sinking and lying on the seabed,
 * and how the water changes its speed and attitude. Each test places a hull through the fixture,
 * sets its mode, timers or velocity, runs one or more steps and reads the result from the object
 * and from motion_vec_a, the working position that the step advances. A kill is recognised by its
 * line in the captured debug log. Some tests write to globals such as object_types and
 * settle_factor, and those values must be in place before the step runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "motion_fixture.h"
#include "support/object_kit.h"
#include "terrain/ground_probe.h"

namespace {

using namespace motion_test;

// The frame length in seconds: a frame is 33 ms, so a rate of 97.536 per second changes a speed by
// about 3.219 in one step.
constexpr double floating_test_dt = frame * 0.001;
constexpr double floating_test_fall = 97.536;

class FloatingTest : public MotionTest {
protected:
    // A hull of the type in the sea at altitude z, radius 10.
    void hull(dynamic& object, int16_t type, double z)
    {
        make(object, type, &surface_);
        put(object, sea_x, z);
    }
};

// A mode ends once its timer is at 0 or below after the frame is taken off, and the next one
// starts with a full timer. From 20 ms the countdown gives 20 - 33 = -13, yet listing begins at
// 8000 and sinking at 10000, so the overshoot is not carried over.
TEST_F(FloatingTest, TimersTakeAHullFromFloatingToListingToSinkingAndOff)
{
    struct Case {
        const char* what;
        uint8_t mode;
        int32_t listing;
        int32_t sink;
        int ms;
        uint8_t mode_after;
        int32_t listing_after;
        bool killed;
    };
    const Case cases[] = {
        {"a ditched craft's float time runs out", MOVE_FLOATING, 20, 0, frame, MOVE_LISTING, 8000, false},
        {"listing ends in sinking", MOVE_LISTING, 20, 0, frame, MOVE_SINKING, 10000, false},
        {"a timer ending exactly on 0 ends too", MOVE_LISTING, frame, 0, frame, MOVE_SINKING, 10000, false},
        {"listing goes on", MOVE_LISTING, 5000, 0, frame, MOVE_LISTING, 5000 - frame, false},
        {"the seabed time runs out", MOVE_ON_SEABED, 0, 20, frame, MOVE_ON_SEABED, 0, true},
        {"the sinking time runs out on the seabed", MOVE_ON_SEABED, 20, 5000, frame, MOVE_ON_SEABED, 0, false},
        {"a frame of 300 ms counts", MOVE_LISTING, 5000, 0, 300, MOVE_LISTING, 4700, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dynamic object;
        hull(object, CARRIER, 0.0);
        object.move_mode = c.mode;
        object.listing_timer = c.listing;
        object.sink_timer = c.sink;
        // The capture is made anew for each case and before the step, so the text searched below
        // belongs to this case alone.
        test_support::CapturedDebugLog log(1);
        object.naval_step(c.ms);
        EXPECT_EQ(object.move_mode, c.mode_after);
        EXPECT_EQ(object.listing_timer, c.listing_after);
        EXPECT_EQ(object.derelict, 1);
        const bool killed = log.text().find(" destroyed by Sinking\n") != std::string::npos;
        EXPECT_EQ(killed, c.killed);
        if (killed) {
            // A kill leaves the timer at 0, not at the -13 that the countdown gives.
            EXPECT_EQ(object.sink_timer, 0);
        }
    }
}

// The 20 ms of seabed time that end in a kill in the table above merely renew the timer for slot
// 0. Here the overshoot is kept: 20 - 33 + 1800000 = 1799987.
TEST_F(FloatingTest, WithTheDebugLogOpenTheCommandCraftNeverSinksAway)
{
    test_support::CapturedDebugLog log(1);
    craft_slot& ship = craft_slots[0];
    hull(ship, CARRIER, -30.0);
    ship.slot = 0;
    ship.move_mode = MOVE_ON_SEABED;
    ship.sink_timer = 20;
    ship.naval_step(frame);
    EXPECT_EQ(ship.sink_timer, 20 - frame + 1800000);
    EXPECT_EQ(log.text().find(" destroyed by Sinking"), std::string::npos);
}

// The long step leaves position and velocity as they were, without even the pull of gravity.
// Timers still run in such a frame: the 300 ms row of the first test goes from 5000 to 4700.
TEST_F(FloatingTest, AFrameLongerThan250MsMovesNothing)
{
    dynamic object;
    hull(object, BOAT, -50.0);
    object.vel = vec3d{5.0, 0.0, -3.0};
    object.naval_step(300);
    EXPECT_EQ(motion_vec_a.z, -50.0);
    EXPECT_EQ(object.vel.z, -3.0);
    EXPECT_EQ(object.vel.x, 5.0);
}

TEST_F(FloatingTest, ASinkingHullComesToRestOnTheSeabedForATimeByItsKind)
{
    struct Case {
        const char* what;
        int16_t type;
        int slot;
        int32_t seabed_ms;
    };
    const Case cases[] = {
        {"a naval type", CARRIER, -1, 900000},
        {"another type", CRAFT, -1, 60000},
        {"a craft of the player", CRAFT, 1, 1800000},
    };
    object_types[CRAFT].ground_height = 3.0f;
    object_types[CARRIER].ground_height = 3.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dynamic ai;
        // The player's craft has to be the element of craft_slots itself, while the other rows
        // step a local object with slot -1.
        dynamic& object = c.slot < 0 ? ai : static_cast<dynamic&>(craft_slots[c.slot]);
        hull(object, c.type, -17.5);  // the seabed is 20 m down: the hull's bottom is below it
        object.slot = static_cast<int16_t>(c.slot);
        object.move_mode = MOVE_SINKING;
        object.listing_timer = 4000;
        object.vel = vec3d{1.0, 0.0, -2.0};
        object.naval_step(frame);
        EXPECT_EQ(object.move_mode, MOVE_ON_SEABED);
        // The seabed time starts whole: the 33 ms of the frame that reached the bottom are not
        // taken off.
        EXPECT_EQ(object.sink_timer, c.seabed_ms);
        EXPECT_EQ(object.vel.x, 0.0);
        EXPECT_EQ(object.vel.z, 0.0);
        // The hull is lifted until its bottom touches: seabed -20 plus ground height 3 gives -17,
        // half a unit above where it began. The working position and the object's own must agree.
        EXPECT_EQ(motion_vec_a.z, -17.0);
        EXPECT_EQ(object.pos.z, -17.0);
    }

    // Rising, it is not on the bottom yet.
    dynamic rising;
    hull(rising, CARRIER, -17.5);
    rising.move_mode = MOVE_SINKING;
    rising.listing_timer = 4000;
    rising.vel = vec3d{0.0, 0.0, 0.5};
    rising.naval_step(frame);
    EXPECT_EQ(rising.move_mode, MOVE_SINKING);
}

TEST_F(FloatingTest, BuoyancyByDepthAndState)
{
    struct Case {
        const char* what;
        int16_t type;
        int32_t flags_added;
        uint8_t mode;
        uint8_t disabled;
        double z;          // with gh 0 and the region settled, d = z
        vec3d vel;
        vec3d vel_after;
    };
    const double dt = floating_test_dt;
    // With a radius of 10, altitudes 10 and 15 are clear of the water, 5 and -5 lie at the
    // waterline, -15 and -25 are under it. For the braked wreck, sideways speed falls from 10 to
    // 1.5 and vertical speed from 2 to 0.2, then both pulls apply: 0.2 - 3.219 - 0.201 = -3.220.
    const Case cases[] = {
        {"a water craft clear of the water falls", BOAT, 0, MOVE_NONE, 0, 10.0, {}, {0, 0, -floating_test_fall * dt}},
        {"at the waterline above the middle it settles", BOAT, 0, MOVE_NONE, 0, 5.0, {}, {0, 0, -6.096 * dt}},
        {"at the waterline below the middle it rises", BOAT, 0, MOVE_NONE, 0, -5.0, {}, {0, 0, 12.192 * dt}},
        {"a dead hull at the waterline settles", BOAT, 0, MOVE_NONE, 1, -5.0, {}, {0, 0, -6.096 * dt}},
        {"a live hull going down under water is slowed", BOAT, 0, MOVE_NONE, 0, -15.0, {4, 0, -3}, {2, 0, -3 + floating_test_fall * dt}},
        {"a live small boat deep under water rises slowly", BOAT, 0, MOVE_NONE, 0, -25.0, {0, 0, 10}, {0, 0, 5 + 50 * 0.1 * dt}},
        {"a live hull rises up to 25 radii a second", AMPHIBIAN, floats, MOVE_NONE, 0, -15.0, {0, 0, 249.9}, {0, 0, 250}},
        {"a dead hull under water sinks", BOAT, 0, MOVE_NONE, 1, -15.0, {}, {0, 0, -floating_test_fall * dt}},
        {"a wreck is braked hard", CARRIER, 0, MOVE_FLOATING, 0, 5.0, {10, 10, 2}, {1.5, 1.5, 0.2 - floating_test_fall * dt - 6.096 * dt}},
        {"a sinking wreck falls slower as its list begins", CARRIER, 0, MOVE_SINKING, 0, 15.0, {0, 0, 2}, {0, 0, (0.2 - floating_test_fall * dt) * 0.25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The type table outlives the case, so an added flag would otherwise leak into later rows
        // that use the same type.
        const int32_t saved_flags = object_types[c.type].flags;
        object_types[c.type].flags |= c.flags_added;
        dynamic object;
        hull(object, c.type, c.z);
        object.move_mode = c.mode;
        object.disabled = c.disabled;
        // One frame is added so that 7500 ms remain after the countdown. A quarter of the 10000 ms
        // has then passed, which gives the factor 0.25 in the last row.
        object.listing_timer = c.mode == MOVE_SINKING ? 7500 + frame : 0;
        object.vel = c.vel;
        object.naval_step(frame);
        object_types[c.type].flags = saved_flags;
        EXPECT_NEAR(object.vel.x, c.vel_after.x, 1e-9);
        EXPECT_NEAR(object.vel.y, c.vel_after.y, 1e-9);
        EXPECT_NEAR(object.vel.z, c.vel_after.z, 1e-9);
        // The position advances by the velocity as the step leaves it, not by the one it started
        // with.
        EXPECT_NEAR(motion_vec_a.z, c.z + object.vel.z * dt, 1e-6);
        EXPECT_EQ(object.coll_flags & 0x10, 0);
    }
}

TEST_F(FloatingTest, DeepUnderWaterALiveHullSettlesAtFiveRadiiTimesTheFrameTime)
{
    dynamic object;
    hull(object, AMPHIBIAN, -1000.0);
    object_types[AMPHIBIAN].flags |= floats;
    object.vel = vec3d{0.0, 0.0, 0.0};
    for (int i = 0; i < 30; ++i) {
        // Holding the depth makes the passes alike, so only the velocity evolves toward its steady
        // value: 5 * radius 10 * 0.02 s = 1.0, which is 0.1 * radius.
        motion_vec_a.z = -1000.0;
        object.naval_step(20);
    }
    object_types[AMPHIBIAN].flags &= ~floats;
    EXPECT_NEAR(object.vel.z, 0.1 * object.radius, 1e-6);
}

TEST_F(FloatingTest, RightAfterARegionLoadsHullsAreHeldAtTheirDesignHeight)
{
    // With the factor at 0 a hull counts as gh above the water whatever its altitude: clear of
    // it, a water craft falls back toward the waterline.
    object_types[BOAT].ground_height = 12.0f;
    // A height of 12 exceeds the radius of 10, so the hull counts as clear of the water, while its
    // real altitude of -200 would put it deep under. The full fall of about -3.219 shows which one
    // the step used.
    settle_factor = 0.0f;
    dynamic object;
    hull(object, BOAT, -200.0);
    object.naval_step(frame);
    EXPECT_EQ(object.move_mode, MOVE_NONE);
    EXPECT_NEAR(object.vel.z, -floating_test_fall * floating_test_dt, 1e-9);
}

TEST_F(FloatingTest, AListingHullRollsOverAndASinkingOneGoesBowDown)
{
    // Waves flat (settle factor 0 leaves the wave normal straight up) to see the list alone.
    settle_factor = 0.0f;
    dynamic listing;
    hull(listing, BOAT, -5.0);
    listing.move_mode = MOVE_LISTING;
    listing.listing_timer = 8000;
    dynamic sinking;
    hull(sinking, BOAT, -5.0);
    sinking.move_mode = MOVE_SINKING;
    sinking.listing_timer = 10000;
    // The hull turns toward its attitude over many steps, so timers and altitude are reset on each
    // pass to keep the goal of that turn still.
    for (int i = 0; i < 200; ++i) {
        listing.listing_timer = 1000;  // 967 ms left after this frame: 29.7 degrees
        motion_vec_a.z = -5.0;
        listing.naval_step(frame);
        sinking.listing_timer = 1000;  // the list almost gone, the bow nearly straight down
        motion_vec_a.z = -5.0;
        sinking.naval_step(frame);
    }
    // The roll grows as the 8000 ms run down: 33.75 * 7033 / 8000 = 29.67 degrees, with a sine of
    // about 0.495. The check takes the absolute value, so a roll to either side passes.
    const double roll = 33.75 * (8000.0 - 967.0) / 8000.0 * 3.14159265358979 / 180.0;
    EXPECT_NEAR(std::fabs(listing.orient.rotation[1][2]), std::sin(roll), 0.01);
    EXPECT_NEAR(listing.orient.rotation[0][2], 0.0, 0.01);
    // Bow down 80 degrees.
    EXPECT_LT(sinking.orient.rotation[2][0], -0.9);
}

}  // namespace
