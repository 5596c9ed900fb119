/*
 * Checks one step of a craft's approach to its goal: which speed it requests, when it requests
 * none, and when it opens a hyperspace jump instead. approaching() builds craft and goal and sets
 * the globals motion_vec_a and motion_vec_b to the line steered along; a test then changes an
 * input, calls hyperspace_jump() and reads the speed, the anomaly or the recharge time. The step
 * replaces `speed` by (target - speed) x gain, so a craft at rest reveals its target speed. Limits
 * such as vmax sit in the shared object_types entry, and transit_state and craft_slots are global
 * too, so changes to them outlast a single case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "objects/approach_speed.h"
#include "tests/objects/jump_fixture.h"
#include "world/anomalies.h"

namespace {

using jump_test::BODY;
using jump_test::jumper_jump_time;
using jump_test::STAY_PUT;

// Full level without a tow.
constexpr float approach_test_gain = 0.5f;

class ApproachSpeedTest : public jump_test::JumpTest {
protected:
    // A craft of the radius at the origin facing +x, steering for a point ahead, whose goal (a
    // body of the goal radius) stands at x = distance and is that far away.
    dynamic* approaching(double distance, float radius = 10.0f, float goal_radius = 10.0f)
    {
        dynamic* const craft = make(sol_, {}, radius);
        goal_ = make(sol_, {distance, 0.0, 0.0}, goal_radius, BODY);
        craft->target = goal_;
        craft->move_mode = MOVE_FOLLOW;
        craft->goal_range = static_cast<float>(distance);
        // The step judges direction by these two globals, not by the goal's position. Moving the
        // craft or the goal afterwards does not change them.
        motion_vec_a = craft->pos;
        motion_vec_b = goal_->pos;
        return craft;
    }

    // The target speed the step asked for, from a craft at rest: request = target x gain.
    float target_speed(dynamic* craft)
    {
        // At rest the request is target x gain, and dividing by the gain gives the target back.
        // This holds only at full level and without a tow; a test with another level has to work
        // out its own gain.
        craft->speed = 0.0f;
        craft->hyperspace_jump(goal_);
        return craft->speed / approach_test_gain;
    }

    // Set anew by each approaching() call, so the craft has to be built before goal_ is passed on.
    dynamic* goal_ = nullptr;
};

TEST_F(ApproachSpeedTest, NoRequestCloserThan4MetresToAGivenGoal)
{
    struct Case {
        float goal_range;
        bool with_goal;
        bool requested;
    };
    const Case cases[] = {
        {3.99f, true, false},
        {0.01f, true, false},
        {4.0f, true, true},
        {0.0f, true, true},    // no range known: no arrival either
        {3.99f, false, true},  // without a goal the range is not judged
    };
    for (const Case& c : cases) {
        dynamic* const craft = approaching(1000.0);
        craft->goal_range = c.goal_range;
        // 50 marks an untouched speed. A request would replace it: at 4 m the target is the cruise
        // speed of 200, which gives (200 - 50) x 0.5 = 75.
        craft->speed = 50.0f;
        craft->hyperspace_jump(c.with_goal ? goal_ : nullptr);
        EXPECT_EQ(craft->speed != 50.0f, c.requested) << c.goal_range << " goal " << c.with_goal;
    }
}

// The step must return before it touches anything, so the held tow bit has to survive along with
// the speed. Each case sets all three inputs, which keeps one case from leaking into the next.
TEST_F(ApproachSpeedTest, NothingHappensInATransitWithoutThrustOrInAnotherMoveMode)
{
    struct Case {
        const char* what;
        uint32_t transit;
        float accel;
        uint8_t mode;
    };
    const Case cases[] = {
        {"transition", 3, jump_test::jumper_accel, MOVE_FOLLOW},
        {"no thrust", 0, 0.0f, MOVE_FOLLOW},
        {"landing", 0, jump_test::jumper_accel, MOVE_LAND},
        {"avoiding", 0, jump_test::jumper_accel, MOVE_AVOID_COLLISION_TURN},
    };
    for (const Case& c : cases) {
        dynamic* const craft = approaching(1000.0);
        transit_state = c.transit;
        object_types[jump_test::JUMPER].accel = c.accel;
        craft->move_mode = c.mode;
        craft->speed = 50.0f;
        craft->coll_flags = COLL_TOWED;
        craft->hyperspace_jump(goal_);
        EXPECT_EQ(craft->speed, 50.0f) << c.what;
        EXPECT_EQ(craft->coll_flags, COLL_TOWED) << c.what;
    }
    // The loop leaves its last values in the globals. They are put back so that the final craft,
    // in MOVE_NONE, does make its request and loses the bit.
    transit_state = 0;
    object_types[jump_test::JUMPER].accel = jump_test::jumper_accel;
    dynamic* const craft = approaching(1000.0);
    craft->move_mode = MOVE_NONE;
    craft->coll_flags = COLL_TOWED;
    craft->hyperspace_jump(goal_);
    EXPECT_EQ(craft->coll_flags, 0) << "a request clears the held bit";
}

// For this type the step clears the velocity and leaves the speed as it was. The slot number
// decides whether the craft counts as a player's: with slot 20 the velocity is kept and a speed is
// requested.
TEST_F(ApproachSpeedTest, Type14StaysPutUnlessItIsOneOfThePlayersCraft)
{
    dynamic* const buoy = make(sol_, {}, 10.0f, STAY_PUT);
    buoy->move_mode = MOVE_FOLLOW;
    buoy->vel = {30.0, 0.0, 0.0};
    buoy->speed = 30.0f;
    buoy->hyperspace_jump(nullptr);
    EXPECT_EQ(buoy->vel.x, 0.0);
    EXPECT_EQ(buoy->speed, 30.0f) << "no request";

    buoy->slot = 20;
    // The first call zeroed the velocity, so it is set again; the speed still holds 30 from
    // before.
    buoy->vel = {30.0, 0.0, 0.0};
    buoy->hyperspace_jump(nullptr);
    EXPECT_EQ(buoy->vel.x, 30.0);
    EXPECT_NE(buoy->speed, 30.0f);
}

TEST_F(ApproachSpeedTest, FullSpeedFarAwayCruiseAtTheEndOfTheStoppingDistanceBrakingBelowLevel25)
{
    // Stopping starts 10 arrival ranges (1000 m) out in space; over the next vmax metres the
    // target falls from vmax to cruise.
    struct Case {
        double goal_range;
        uint8_t level;
        float target;
    };
    // At 1500 m the craft is 500 m outside the stopping distance, halfway down the 1000 m stretch,
    // so the target is 200 + 800 x 500 / 1000 = 600. Below level 25 the target is zero even far
    // away.
    const Case cases[] = {
        {100000.0, 100, 1000.0f},
        {2000.0, 100, 1000.0f},
        {1500.0, 100, 600.0f},
        {1000.0, 100, 200.0f},
        {500.0, 100, 200.0f},
        {100000.0, 50, 500.0f},  // both speeds scale with the level
        {1000.0, 50, 100.0f},
        {100000.0, 24, 0.0f},
    };
    for (const Case& c : cases) {
        dynamic* const craft = approaching(c.goal_range);
        craft->level_a = c.level;
        // The gain falls with the level as well, so a craft at level 50 requests half the target
        // speed with half the gain. At level 100 this comes to jumper_accel itself.
        const float gain = c.level * 100 * jump_test::jumper_accel * 0.0001f;
        craft->speed = 0.0f;
        craft->hyperspace_jump(goal_);
        EXPECT_NEAR(craft->speed / gain, c.target, 1e-2) << c.goal_range << " level " << int{c.level};
    }

    // From rest a target of zero requests nothing, which looks like no request at all. A moving
    // craft shows the difference: (0 - 300) x gain is negative.
    dynamic* const coasting = approaching(100000.0);
    coasting->level_a = 24;
    coasting->speed = 300.0f;
    coasting->hyperspace_jump(goal_);
    EXPECT_NEAR(coasting->speed, -300.0f * 24 * 100 * jump_test::jumper_accel * 0.0001f, 1e-3) << "it brakes";
}

TEST_F(ApproachSpeedTest, NoRequestWhileThePointSteeredForLiesBehind)
{
    dynamic* const craft = approaching(1000.0);
    // Only the steering point moves behind; the goal still stands 1000 m ahead. That shows which
    // of the two is judged.
    motion_vec_b = {-10.0, 1.0, 0.0};
    craft->speed = 50.0f;
    craft->hyperspace_jump(goal_);
    EXPECT_EQ(craft->speed, 50.0f);

    motion_vec_b = {0.0, 10.0, 0.0};  // abeam is not behind
    craft->hyperspace_jump(goal_);
    EXPECT_NE(craft->speed, 50.0f);
}

// The factor is the height over 1500 m, with the height taken as at least 500 m and the factor as
// at most 1. At 800 m it is 0.533, so 1000 becomes 533 and 600 becomes 320; at 100 m it is a
// third.
TEST_F(ApproachSpeedTest, NearTheGroundFastCraftSlowDownByTheirHeight)
{
    // Terra is a planet surface, so stopping starts 100 arrival ranges (10 km) out.
    struct Case {
        int32_t vcruise;
        double altitude;
        float far_target;
        float cruise_target;
    };
    const Case cases[] = {
        {600, 800.0, 1000.0f * 800.0f / 1500.0f, 600.0f * 800.0f / 1500.0f},
        {600, 100.0, 1000.0f / 3.0f, 200.0f},  // at least 500 m is assumed
        {600, 1500.0, 1000.0f, 600.0f},
        {500, 800.0, 1000.0f, 500.0f},         // only craft cruising faster than 500 m/s
    };
    for (const Case& c : cases) {
        object_types[jump_test::JUMPER].vcruise = c.vcruise;
        dynamic* const craft = approaching(100000.0);
        craft->region = terra_;
        craft->pos.z = c.altitude;
        EXPECT_NEAR(target_speed(craft), c.far_target, 0.05) << c.vcruise << " at " << c.altitude;
        // At exactly 10 km the braking stretch is over and the target is the cruise speed, so the
        // same craft shows that the height scales both speeds.
        craft->goal_range = 10000.0f;
        EXPECT_NEAR(target_speed(craft), c.cruise_target, 0.05) << c.vcruise << " at " << c.altitude;
    }
}

// The cruise speed is raised to 1.2 x the goal's speed, held to vmax, and is never lowered by it.
// A goal at 100 m/s gives 120, or 110 with that vmax, while a cruise speed of 200 stays.
TEST_F(ApproachSpeedTest, AMovingGoalIsFollowedAFifthFasterButNeverAboveTopSpeed)
{
    // At the end of the stopping distance the target is the cruise speed.
    struct Case {
        double goal_speed;
        int32_t vcruise;
        int32_t vmax;
        uint32_t goal_flags;
        float cruise_target;
    };
    const Case cases[] = {
        {100.0, 80, 1000, DYN_FLAG_LIVE, 120.0f},
        {100.0, 200, 1000, DYN_FLAG_LIVE, 200.0f},  // cruise already faster
        {100.0, 80, 110, DYN_FLAG_LIVE, 110.0f},    // behind it at most at top speed
        {100.0, 80, 1000, 0, 80.0f},                // a scene member does not count
    };
    for (const Case& c : cases) {
        object_types[jump_test::JUMPER].vcruise = c.vcruise;
        object_types[jump_test::JUMPER].vmax = c.vmax;
        dynamic* const craft = approaching(1000.0);
        // The goal moves across the line of approach, so it is the size of its velocity that
        // counts, not how fast the gap closes.
        goal_->vel = {0.0, c.goal_speed, 0.0};
        goal_->flags = c.goal_flags;
        EXPECT_NEAR(target_speed(craft), c.cruise_target, 1e-3) << c.vcruise << " vmax " << c.vmax;
    }
}

// The braking stretch is vmax metres long and so has no length here; at 1000 m a quotient over it
// would be 0 / 0. The three ranges lie inside, at and beyond the stopping distance, and each must
// give a target of zero: (0 - 40) x 0.5 = -20.
TEST_F(ApproachSpeedTest, ADriveWithoutTopSpeedAsksForAFiniteStop)
{
    object_types[jump_test::JUMPER].vmax = 0;
    for (const double range : {500.0, 1000.0, 100000.0}) {
        dynamic* const craft = approaching(range);
        craft->speed = 40.0f;
        craft->hyperspace_jump(goal_);
        EXPECT_TRUE(std::isfinite(craft->speed)) << range;
        EXPECT_FLOAT_EQ(craft->speed, -40.0f * approach_test_gain) << range;
    }
}

// Radii of 100 and 200 give a size of 500 + 400 = 900, so the limit is 320000 + 50 x 900 = 365000
// m, and the range must exceed it. A radius of 1000 would give 5000 and is held to 2000, hence
// 420000 m.
TEST_F(ApproachSpeedTest, JumpsAreTriedOnlyBeyond320kmPlus50mForEachUnitOfSize)
{
    // size = trunc(5 x own radius + 2 x goal radius), at most 2000.
    struct Case {
        float radius;
        float goal_radius;
        double range;
        bool jumps;
    };
    const Case cases[] = {
        {100.0f, 200.0f, 365000.0, false},
        {100.0f, 200.0f, 365001.0, true},
        {1000.0f, 0.0f, 420000.0, false},
        {1000.0f, 0.0f, 420001.0, true},
        {0.25f, 0.4f, 320050.0, false},  // 2.05 is truncated to 2
        {0.25f, 0.4f, 320101.0, true},
    };
    for (const Case& c : cases) {
        dynamic* const craft = approaching(c.range, c.radius, c.goal_radius);
        craft->hyperspace_jump(goal_);
        EXPECT_EQ(craft->anomaly != nullptr, c.jumps) << c.radius << " " << c.goal_radius << " at " << c.range;
    }
}

// At 500 km and with radii of 10 the limit is 323.5 km, so the range alone would allow the jump
// and each case fails by its one spoiled condition.
TEST_F(ApproachSpeedTest, NoJumpIsTriedWhenAnyConditionFails)
{
    struct Case {
        const char* what;
        void (*spoil)(dynamic& craft, region* surface);
    };
    const Case cases[] = {
        {"disabled", [](dynamic& c, region*) { c.disabled = 1; }},
        {"on a planet surface", [](dynamic& c, region* surface) { c.region = surface; }},
        {"recharging", [](dynamic& c, region*) { c.jump_recharge = 1; }},
        {"engines at 74", [](dynamic& c, region*) { c.level_a = 74; }},
        {"a type that cannot jump", [](dynamic& c, region*) { c.objdef->jump_time = 0; }},
        {"a close-air craft", [](dynamic& c, region*) { c.objdef->type = OBJTYPE_CLOSEAIR; }},
    };
    for (const Case& c : cases) {
        dynamic* const craft = approaching(500000.0);
        c.spoil(*craft, terra_);
        // Read after spoiling, because one case sets it itself. A refused try would set it to
        // 1000, so an unchanged value means that no try was made.
        const int32_t recharge = craft->jump_recharge;
        craft->hyperspace_jump(goal_);
        EXPECT_EQ(craft->anomaly, nullptr) << c.what;
        EXPECT_EQ(craft->jump_recharge, recharge) << c.what << ": nothing was tried";
        // The spoilers write through objdef into the shared type entry, so jump time and type are
        // restored before the next case.
        object_types[jump_test::JUMPER].jump_time = jumper_jump_time;
        object_types[jump_test::JUMPER].type = OBJTYPE_CRUISER;
    }
    for (const int16_t type : {OBJTYPE_PROBE, OBJTYPE_SHUTTLE, OBJTYPE_GRENADE}) {
        object_types[jump_test::JUMPER].type = type;
        dynamic* const craft = approaching(500000.0);
        craft->hyperspace_jump(goal_);
        EXPECT_NE(craft->anomaly, nullptr) << "type " << type;
    }
}

// The tow share is the tower's radius over the sum of both radii: 100 with 100 gives 50 %, 100
// with 300 gives 25 %. The floor of 25 on the level keeps a jump from lasting more than four times
// the type's jump time.
TEST_F(ApproachSpeedTest, AWeakerOrTowingDriveJumpsForLonger)
{
    // level = engine level x tow share / 100, at least 25; duration = jump time x 100 / level.
    struct Case {
        uint8_t level;
        float towed_radius;  // 0: no tow; the tower's radius is 100
        int32_t duration;
    };
    const Case cases[] = {
        {100, 0.0f, jumper_jump_time},
        {75, 0.0f, 13333},
        {100, 100.0f, 2 * jumper_jump_time},
        {100, 300.0f, 4 * jumper_jump_time},
        {80, 300.0f, 4 * jumper_jump_time},  // 80 x 25 % = 20, raised to 25
    };
    for (const Case& c : cases) {
        dynamic* const craft = approaching(500000.0, 100.0f);
        craft->level_a = c.level;
        if (c.towed_radius > 0.0f)
            tow(craft, make(sol_, {-200.0, 0.0, 0.0}, c.towed_radius, BODY));
        craft->speed = 50.0f;
        craft->hyperspace_jump(goal_);
        ASSERT_NE(craft->anomaly, nullptr) << int{c.level} << " towing " << c.towed_radius;
        EXPECT_EQ(craft->anomaly->duration, c.duration) << int{c.level} << " towing " << c.towed_radius;
        EXPECT_EQ(craft->speed, 50.0f) << "no speed is asked for in the frame of the jump";
    }
}

TEST_F(ApproachSpeedTest, AnAcceptedJumpOpensAnAnomalyInTheRegionAndIsLogged)
{
    // The capture has to exist before the step runs, as the line is logged during the call.
    test_support::CapturedDebugLog log(0);
    dynamic* const craft = approaching(500000.0);
    craft->hyperspace_jump(goal_);
    ASSERT_NE(craft->anomaly, nullptr);
    EXPECT_EQ(sol_->anomalies, craft->anomaly);
    EXPECT_EQ(craft->anomaly->state, ANOMALY_NEW);
    EXPECT_EQ(craft->jump_recharge, 0);
    EXPECT_NE(log.text().find("JUMPER.3D entered hyperspace\n"), std::string::npos) << log.text();
}

// The goal really stands at 100 km, while goal_range claims 500 km. The claimed range lets the try
// go ahead, the jump is refused, and the same step still requests full speed.
TEST_F(ApproachSpeedTest, ARefusedJumpWaitsASecondAndTheApproachGoesOn)
{
    // The caller's range says far, but the goal stands too close for the jump to gain enough.
    dynamic* const craft = approaching(100000.0);
    craft->goal_range = 500000.0f;
    craft->hyperspace_jump(goal_);
    EXPECT_EQ(craft->anomaly, nullptr);
    EXPECT_EQ(craft->jump_recharge, 1000);
    EXPECT_NEAR(craft->speed, jump_test::jumper_vmax * approach_test_gain, 1e-3);

    // The step does not count the wait down itself, so a second call leaves it at 1000.
    craft->hyperspace_jump(goal_);
    EXPECT_EQ(craft->jump_recharge, 1000) << "no new try until the wait is counted off";
}

// The function returns the slot of the fighter that reports, or 0 if there is none. Deploy state 1
// counts as out and 4 does not; slot 16 still counts as a fighter, slot 17 does not.
TEST_F(ApproachSpeedTest, TheFirstFighterOutWithTheJumperAsTargetHearsOfTheJump)
{
    dynamic* const jumper = approaching(500000.0);
    struct Case {
        const char* what;
        int slot;
        uint8_t deploy_state;
        bool selected;
        bool current;
        int watcher;
    };
    const Case cases[] = {
        {"selected by a fighter out", 3, 1, true, false, 3},
        {"current target of a fighter out", 16, 1, false, true, 16},
        {"a fighter about to launch", 3, 4, true, true, 0},
        {"a fighter out on another target", 3, 1, false, false, 0},
        {"a shuttle", 17, 1, true, true, 0},
    };
    for (const Case& c : cases) {
        craft_slot& slot = craft_slots[c.slot];
        slot.deploy_state = c.deploy_state;
        // craft_slot inherits a `target` from two bases, so each needs its qualifier: the selected
        // target is in craft_control, the current one in dynamic. Either is enough.
        slot.craft_control::target = c.selected ? jumper : nullptr;
        slot.dynamic::target = c.current ? jumper : nullptr;
        EXPECT_EQ(fighter_watching_jump(jumper), c.watcher) << c.what;
        slot.deploy_state = 0;
        slot.craft_control::target = nullptr;
        slot.dynamic::target = nullptr;
    }

    // Slot 5 is set up before slot 2, so the answer must come from the slot number and not from
    // the order of assignment.
    for (const int slot : {5, 2}) {
        craft_slots[slot].deploy_state = 1;
        craft_slots[slot].dynamic::target = jumper;
    }
    EXPECT_EQ(fighter_watching_jump(jumper), 2) << "the lowest slot reports";
}

}  // namespace
