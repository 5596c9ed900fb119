/*
 * Drives single craft through their AI states and checks the state, steering and script signals
 * that follow. A test builds objects with the kit, sets order, state, target or route by hand,
 * then runs TacticalKit::think for one decision or TacticalKit::frame over many frames. Steering
 * results come back through the globals steer_requested and motion_vec_b, which all craft share,
 * so they are read straight after the call they belong to. Script signals are seen through the
 * probe, which has to watch a craft before the craft acts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/random.h"
#include "core/recorded_calls.h"
#include "mission/script_groups.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "support/script_probe.h"
#include "support/tactical_kit.h"
#include "world/tacops_state.h"
#include "world/waypoint_sets.h"

namespace {

using test_support::TacticalKit;
using test_support::TACTICAL_BODY;
using test_support::TACTICAL_DRONE;
using test_support::TACTICAL_FIGHTER;
using test_support::TACTICAL_SHUTTLE;
using test_support::TACTICAL_TANK;

double tactical_test_distance(const vec3d& a, const vec3d& b)
{
    vec3d d;
    return vec3d_length(vec3d_sub(d, a, b));
}

// Column 0 of the orientation is the nose, a unit vector in world axes; the walking tests read
// turns and backward motion from it.
vec3d tactical_test_nose(const dynamic& object)
{
    vec3d nose;
    return frame3d_get_column(nose, object.orient, 0);
}

class TacticalCraftTest : public ::testing::Test {
protected:
    TacticalKit kit_;
    test_support::ScriptProbe probe_;
};

// A docking order with no target stores AI_STATE_COLLIDE whether or not the engines run. The
// velocity tells the two cases apart: 100 stays 100 with the engines off, and is halved to 50 when
// the craft goes on to work its state.
TEST_F(TacticalCraftTest, ParkedFighterDriftsButStoresTheOrderState)
{
    struct drift_case {
        const char* what;
        int slot;
        uint8_t engine_on;
        float speed_after;  // the velocity is halved only when the craft works its state
    };
    const drift_case cases[] = {
        {"engines off: drifts", 3, 0, 100.0f},
        {"engines on: flies to nothing and stops", 4, 1, 50.0f},
    };
    for (const drift_case& c : cases) {
        // Each case takes a slot of its own, since engine_on is set through the craft's control
        // record.
        dynamic* const fighter = kit_.make_slot(c.slot, TACTICAL_FIGHTER, kit_.surface(), vec3d{0.0, 0.0, 1000.0});
        craft_control_of(fighter)->engine_on = c.engine_on;
        fighter->order = ORDER_DOCK;
        fighter->ai_state = AI_STATE_PURSUE;
        fighter->vel = vec3d{100.0, 0.0, 0.0};
        TacticalKit::think(fighter);
        EXPECT_EQ(fighter->ai_state, AI_STATE_COLLIDE) << c.what;
        EXPECT_NEAR(vec3d_length(fighter->vel), c.speed_after, 1e-3) << c.what;
    }
}

TEST_F(TacticalCraftTest, HaltWithAGoalObjectStaysHalted)
{
    dynamic* const craft = kit_.make(TACTICAL_FIGHTER, kit_.space(), vec3d{});
    // The goal is 50 km off; a halted craft must neither set out for it nor forget it, even under
    // an order that sends an idle craft searching.
    dynamic* const gate = kit_.make(TACTICAL_BODY, kit_.space(), vec3d{50000.0, 0.0, 0.0});
    craft->goal_object = gate;
    craft->order = ORDER_SAD;
    craft->ai_state = AI_STATE_HALT;
    TacticalKit::think(craft);
    EXPECT_EQ(craft->ai_state, AI_STATE_HALT);
    EXPECT_EQ(craft->goal_object, gate);
}

TEST_F(TacticalCraftTest, RoutePointWithoutReachIdIsPassedSilentlyOneWithAnIdStaysCurrent)
{
    dynamic* const craft = kit_.make(TACTICAL_FIGHTER, kit_.space(), vec3d{});
    craft->ai_state = AI_STATE_TARGET_SEARCH;
    // The arguments are the point, its reach id (-1 for none) and its kind. Both points are
    // already within reach of the craft at the origin, so no flying is needed.
    craft->waypoints_add(vec3d{50.0, 0.0, 0.0}, -1, 0);
    craft->waypoints_add(vec3d{60.0, 0.0, 0.0}, 7, 2);
    probe_.watch(*craft, {test_support::probe_reach(0, 7), test_support::probe_reach(1, 7)});
    // Three frames are enough to pass the first point, signal the second, and show that staying on
    // the second does not signal it again.
    for (int i = 0; i < 3; ++i)
        TacticalKit::think(craft);
    EXPECT_EQ(craft->waypoint_index, 1);
    EXPECT_EQ(craft->script_fire_word, 7) << "the point with the id is reached; the one without passed silently";
    EXPECT_EQ(probe_.runs(*craft, 0), test_support::probe_runs::once) << "frames on the same point signal it once";
    EXPECT_EQ(probe_.runs(*craft, 1), test_support::probe_runs::none) << "a kind 2 point signals without the second flag";
    EXPECT_EQ(craft->ai_state, AI_STATE_TARGET_SEARCH);
}

TEST_F(TacticalCraftTest, RouteInSpaceEndsAfterItsLastPointWhileOnAPlanetANewPatrolStarts)
{
    dynamic* const in_space = kit_.make(TACTICAL_FIGHTER, kit_.space(), vec3d{});
    dynamic* const on_planet = kit_.make(TACTICAL_FIGHTER, kit_.surface(), vec3d{0.0, 0.0, 500.0});
    for (dynamic* craft : {in_space, on_planet}) {
        craft->ai_state = AI_STATE_TARGET_SEARCH;
        // The only point lies 20 m away at the craft's own height, so a single think finishes the
        // route.
        craft->waypoints_add(vec3d{20.0, 0.0, craft->pos.z}, -1, 0);
        TacticalKit::think(craft);
    }
    EXPECT_EQ(in_space->waypoints, nullptr);
    ASSERT_NE(on_planet->waypoints, nullptr);
    // The route set by hand had one point, so five or more can only come from a new route.
    EXPECT_GE(on_planet->n_waypoints, 5) << "a fresh random patrol route";
    EXPECT_TRUE(steer_requested);
}

TEST_F(TacticalCraftTest, LandingRoutePointOnAPlanetHandsTheSpotToTheLanding)
{
    dynamic* const craft = kit_.make(TACTICAL_FIGHTER, kit_.surface(), vec3d{0.0, 0.0, 300.0});
    craft->ai_state = AI_STATE_TARGET_SEARCH;
    // Kind 1 makes this a landing point. Its id 12 moves to land_reach_id, its x and y become the
    // landing spot, and its height of 300 is replaced by that of the ground.
    craft->waypoints_add(vec3d{300.0, 0.0, 300.0}, 12, 1);
    probe_.watch(*craft, {test_support::probe_reach(1, 12)});
    TacticalKit::think(craft);
    EXPECT_EQ(craft->ai_state, AI_STATE_LAND);
    EXPECT_EQ(craft->land_reach_id, 12);
    EXPECT_DOUBLE_EQ(craft->entry_point.x, 300.0);
    EXPECT_DOUBLE_EQ(craft->entry_point.z, 0.0) << "the spot lies on the ground";
    // The index has moved past the only point, unlike the kind 2 point with an id, which stays
    // current.
    EXPECT_EQ(craft->waypoint_index, 1);
    EXPECT_EQ(probe_.runs(*craft), test_support::probe_runs::once) << "the landing point signals with the second flag";
}

TEST_F(TacticalCraftTest, WalkingMachinesTurnAndBackUp)
{
    struct walk_case {
        const char* what;
        uint8_t state;
        // Multiplied by the sideways nose component of the TURN LEFT walker, so the test depends
        // neither on the turn rate nor on which sign means left.
        int turn;  // 1 as TURN LEFT, -1 the other way, 0 straight on
        bool backs_up;
    };
    const walk_case cases[] = {
        {"REV LEFT", AI_STATE_WALK_REV_LEFT, 1, true},
        {"REV RIGHT", AI_STATE_WALK_REV_RIGHT, -1, true},
        {"TURN RIGHT", AI_STATE_WALK_TURN_RIGHT, -1, false},
        {"REV BACK", AI_STATE_WALK_REV_BACK, 0, true},
        {"AHEAD", AI_STATE_WALK_AHEAD, 0, false},
    };
    // Each state gets a fresh walker and the same ten frames, which makes the angles comparable.
    const auto walk = [&](uint8_t state) {
        dynamic* const walker = kit_.make(TACTICAL_TANK, kit_.surface(), vec3d{});
        walker->ai_state = state;
        for (int i = 0; i < 10; ++i)
            TacticalKit::think(walker);
        return walker;
    };
    const double left = tactical_test_nose(*walk(AI_STATE_WALK_TURN_LEFT)).y;
    // If the reference did not turn, every expected value would be 0 and walkers that never turn
    // would pass.
    ASSERT_NE(left, 0.0);
    for (const walk_case& c : cases) {
        const dynamic* const walker = walk(c.state);
        const vec3d nose = tactical_test_nose(*walker);
        EXPECT_NEAR(nose.y, c.turn * left, 1e-6) << c.what;
        // Velocity against the nose means walking backwards. REV LEFT therefore swings the nose
        // the same way as TURN LEFT while the machine retreats.
        EXPECT_EQ(vec3d_dot(walker->vel, nose) < 0.0f, c.backs_up) << c.what;
    }
}

TEST_F(TacticalCraftTest, PauseAfterBackingUpSlowsWithoutFlippingDirection)
{
    dynamic* const walker = kit_.make(TACTICAL_TANK, kit_.surface(), vec3d{});
    // Ten frames of backing up leave walk_speed negative, which is the condition the loop below
    // starts from.
    walker->ai_state = AI_STATE_WALK_REV_BACK;
    for (int i = 0; i < 10; ++i)
        TacticalKit::think(walker);
    walker->ai_state = AI_STATE_WALK_PAUSE;
    float last = vec3d_length(walker->vel);
    // The nose points along +x, so a positive vel.x would mean that braking overshot into walking
    // forwards. The speed may not grow from one frame to the next either.
    for (int i = 0; i < 20 && walker->walk_speed < 0.0f; ++i) {
        TacticalKit::think(walker);
        EXPECT_LE(walker->vel.x, 0.0) << "frame " << i;
        EXPECT_LE(vec3d_length(walker->vel), last) << "frame " << i;
        last = vec3d_length(walker->vel);
    }
    // The loop also ends after 20 frames or once the speed is above 0, so the exact zero rules out
    // both a pause that is too slow and an overshoot.
    EXPECT_EQ(walker->walk_speed, 0.0f);
    EXPECT_DOUBLE_EQ(vec3d_length(walker->vel), 0.0);
}

TEST_F(TacticalCraftTest, OrbitKeepsAn8000MetreCircleWhateverTheSpeed)
{
    for (const float speed : {150.0f, 400.0f}) {
        dynamic* const body = kit_.make(TACTICAL_BODY, kit_.space(), vec3d{});
        dynamic* const craft = kit_.make(TACTICAL_FIGHTER, kit_.space(), vec3d{8000.0, 0.0, 0.0});
        // Nose along +y and second axis along -x: the craft starts on the circle, flying along its
        // tangent.
        frame3d_set_column(craft->orient, 0, 0.0, 1.0, 0.0);
        frame3d_set_column(craft->orient, 1, -1.0, 0.0, 0.0);
        craft->vel = vec3d{0.0, speed, 0.0};
        craft->target = body;
        // 100 m ahead on the tangent, about 8000.6 m from the body. The orbit has to keep this
        // point on the circle while the craft follows it.
        craft->steer_point = vec3d{8000.0, 100.0, 0.0};
        craft->ai_state = AI_STATE_ORBIT;
        for (int i = 0; i < 600; ++i) {
            TacticalKit::frame(craft);
            // The steer point is measured, not the craft, which may stray from the circle as it
            // turns. ASSERT stops at the first bad frame, where EXPECT could report hundreds.
            ASSERT_NEAR(tactical_test_distance(craft->steer_point, body->pos), 8000.0, 1.0) << speed << " frame " << i;
            ASSERT_EQ(motion_vec_b.x, craft->steer_point.x) << "the craft steers for the orbit point";
        }
        EXPECT_EQ(craft->ai_state, AI_STATE_ORBIT);
    }
}

TEST_F(TacticalCraftTest, EnterOrbitHaltsWithATargetAndEntersOrbitAtThePoint)
{
    dynamic* const body = kit_.make(TACTICAL_BODY, kit_.space(), vec3d{});
    dynamic* const with_target = kit_.make(TACTICAL_FIGHTER, kit_.space(), vec3d{20000.0, 0.0, 0.0});
    // A target takes precedence here: the craft halts and does not enter an orbit.
    with_target->target = body;
    with_target->ai_state = AI_STATE_ENTER_ORBIT;
    TacticalKit::think(with_target);
    EXPECT_EQ(with_target->ai_state, AI_STATE_HALT);

    dynamic* const entering = kit_.make(TACTICAL_FIGHTER, kit_.space(), vec3d{8000.0, 0.0, 0.0});
    entering->orbit_body = body;
    // Only 50 m ahead, so the entry point counts as reached in the first think.
    entering->steer_point = vec3d{8050.0, 0.0, 0.0};
    entering->ai_state = AI_STATE_ENTER_ORBIT;
    // Identified before the watch is set up, because the watch is built from the body's script_id.
    probe_.identify(*body);
    probe_.watch(*entering, {test_support::probe_reach(0, body->script_id)});
    TacticalKit::think(entering);
    EXPECT_EQ(entering->ai_state, AI_STATE_ORBIT);
    EXPECT_EQ(entering->orbit_body, body) << "only the player's craft slots give up their orbit body";
    EXPECT_EQ(probe_.runs(*entering), test_support::probe_runs::once) << "the body entered is reached";
    EXPECT_DOUBLE_EQ(tacops_cursor.z, 500000.0);
}

TEST_F(TacticalCraftTest, AlignmentWatchdogBreaksOffEvenANonCarrierCraft)
{
    struct watchdog_case {
        const char* what;
        // In milliseconds or not, only the sign matters here: below 0 the pursuit is broken off,
        // while 0 leaves it running.
        int32_t align_timer;
        uint8_t state_after;
    };
    const watchdog_case cases[] = {
        {"watchdog ran out", -5, AI_STATE_BREAK},
        {"watchdog running", 0, AI_STATE_PURSUE},
    };
    for (const watchdog_case& c : cases) {
        dynamic* const drone = kit_.make(TACTICAL_DRONE, kit_.space(), vec3d{});
        // At 20 km the range gives no reason to break off, as the second case shows, so the timer
        // alone decides.
        dynamic* const enemy = kit_.make(TACTICAL_FIGHTER, kit_.space(), vec3d{20000.0, 0.0, 0.0});
        drone->target = enemy;
        drone->ai_state = AI_STATE_PURSUE;
        drone->align_timer = c.align_timer;
        TacticalKit::think(drone);
        EXPECT_EQ(drone->ai_state, c.state_after) << c.what;
        // Both cases end at 0: the expired timer is cleared from -5, so it cannot trigger again on
        // the next think.
        EXPECT_EQ(drone->align_timer, 0) << c.what;
        EXPECT_EQ(drone->jink_timer, c.state_after == AI_STATE_BREAK ? 750 : 0) << c.what;
    }
}

TEST_F(TacticalCraftTest, BreakingOffOnAPlanetKeepsTheWanderPointOnOrOverTheGround)
{
    struct break_case {
        const char* what;
        int16_t type;
        double wander_z;
        double expected_z;
    };
    // The floor for flyers is 150 ft, 150 * 0.3048 = 45.72 m, and it only lifts: 10 becomes 45.72
    // while 800 stays. A ground unit's point is moved to the terrain, here at 0, from whatever
    // height it had.
    const break_case cases[] = {
        {"flyer below 150 ft is lifted", TACTICAL_FIGHTER, 10.0, 45.72},
        {"flyer higher keeps its point", TACTICAL_FIGHTER, 800.0, 800.0},
        {"ground unit goes on the ground", TACTICAL_TANK, 800.0, 0.0},
    };
    for (const break_case& c : cases) {
        dynamic* const craft = kit_.make(c.type, kit_.surface(), vec3d{0.0, 0.0, 5.0});
        dynamic* const enemy = kit_.make(TACTICAL_TANK, kit_.surface(), vec3d{300.0, 0.0, 0.0});
        craft->target = enemy;
        craft->ai_state = AI_STATE_BREAK;
        // The timer is still running and the wander point is 2 km away, so the craft stays in the
        // break and its point can be checked.
        craft->jink_timer = 750;
        craft->wander_point = vec3d{-2000.0, 0.0, c.wander_z};
        // A leftover sideways goal, which the break has to clear.
        craft->goal = vec3d{0.0, 40.0, 0.0};
        TacticalKit::think(craft);
        EXPECT_EQ(craft->ai_state, AI_STATE_BREAK) << c.what;
        EXPECT_NEAR(craft->wander_point.z, c.expected_z, 1e-3) << c.what;
        EXPECT_DOUBLE_EQ(craft->goal.y, 0.0) << c.what;
        EXPECT_TRUE(steer_requested) << c.what;
    }
}

// A fighter at 100 m/s turning at 30 deg/s flies circles of 191 m: once its break timer has run
// out, a wander point nearer than that counts as reached, since it could only loop round it.
TEST_F(TacticalCraftTest, BreakOffEndsAtAWanderPointInsideTheTurningCircleOnceItsTimerRanOut)
{
    struct circle_case {
        const char* what;
        int32_t break_ms;
        // Distance to the wander point straight out to the side: 120 m is inside the 191 m circle,
        // 300 m outside it.
        double abeam;
        float turn_deg;
        uint8_t state_after;
    };
    // The first case is the only one to end the break; each of the others changes one condition of
    // it. A turn rate of 0 gives no circle to compare with, so such a craft stays in its break.
    const circle_case cases[] = {
        {"inside the circle, timer out", 0, 120.0, 30.0f, AI_STATE_PURSUE},
        {"inside the circle, timer running", 400, 120.0, 30.0f, AI_STATE_BREAK},
        {"outside the circle", 0, 300.0, 30.0f, AI_STATE_BREAK},
        {"a type that cannot turn", 0, 120.0, 0.0f, AI_STATE_BREAK},
    };
    for (const circle_case& c : cases) {
        dynamic* const craft = kit_.make(TACTICAL_FIGHTER, kit_.space(), vec3d{});
        dynamic* const enemy = kit_.make(TACTICAL_FIGHTER, kit_.space(), vec3d{200.0, 0.0, 0.0});
        // The rates belong to the type and not to this craft, so they are saved here and put back
        // below; otherwise the changed values would carry over to other craft of the type.
        const float rates[3] = {craft->objdef->rates[0], craft->objdef->rates[1], craft->objdef->rates[2]};
        craft->objdef->rates[0] = craft->objdef->rates[2] = c.turn_deg;
        craft->target = enemy;
        craft->ai_state = AI_STATE_BREAK;
        craft->jink_timer = c.break_ms;
        craft->vel = vec3d{100.0, 0.0, 0.0};
        craft->wander_point = vec3d{0.0, c.abeam, 0.0};
        TacticalKit::think(craft);
        // EXPECT lets the case run on to the lines that restore the rates, where ASSERT would
        // return before them.
        EXPECT_EQ(craft->ai_state, c.state_after) << c.what;
        craft->objdef->rates[0] = rates[0];
        craft->objdef->rates[2] = rates[2];
    }
}

// Two craft born on one spot, each attacking the other, break off from each other again and
// again; with these draws both used to loop round their wander points side by side for good.
TEST_F(TacticalCraftTest, TwoCraftOnOneSpotDoNotStayInBreakOff)
{
    constexpr int frames = 3000;
    constexpr int longest_break = 1000;  // 33 s both in break-off at once
    for (const unsigned seed : {2u, 54u, 180u}) {
        SCOPED_TRACE(seed);
        // Seeded before the craft are made, so that any draw made from here on repeats from run to
        // run.
        game_srand(seed);
        dynamic* const a = kit_.make(TACTICAL_FIGHTER, kit_.space(), vec3d{});
        dynamic* const b = kit_.make(TACTICAL_FIGHTER, kit_.space(), vec3d{});
        a->target = b;
        b->target = a;
        a->ai_state = b->ai_state = AI_STATE_PURSUE;
        // Length of the current stretch with both craft breaking off. It falls back to 0 as soon
        // as either leaves that state, and longest keeps the greatest stretch: 50 frames, a gap
        // and 80 frames give 80.
        int both_breaking = 0;
        int longest = 0;
        for (int f = 0; f < frames; ++f) {
            // The first craft moves before the second in every frame, so the second already reacts
            // to the new position.
            TacticalKit::frame(a);
            TacticalKit::frame(b);
            const bool both = a->ai_state == AI_STATE_BREAK && b->ai_state == AI_STATE_BREAK;
            both_breaking = both ? both_breaking + 1 : 0;
            longest = std::max(longest, both_breaking);
        }
        EXPECT_LT(longest, longest_break);
    }
}

TEST_F(TacticalCraftTest, FlyingToAnObjectArrivesWithinReach)
{
    dynamic* const craft = kit_.make(TACTICAL_FIGHTER, kit_.space(), vec3d{});
    dynamic* const station = kit_.make(TACTICAL_BODY, kit_.space(), vec3d{3000.0, 0.0, 0.0});
    station->radius = 200.0f;
    craft->target = station;
    craft->order = ORDER_DOCK;
    craft->vel = vec3d{200.0, 0.0, 0.0};
    probe_.identify(*station);
    probe_.identify(*craft);
    probe_.watch(*craft, {test_support::probe_reach(0, station->script_id)});
    // Runs until the watched script fires. The 2000 is a limit on frames, and a result equal to it
    // means the craft never arrived.
    const int frames = TacticalKit::run(craft, 2000, [&] { return probe_.runs(*craft) != test_support::probe_runs::none; });
    EXPECT_LT(frames, 2000);
    EXPECT_TRUE(probe_.flag(*craft, SCRIPT_GROUP_DOCKED)) << "the arrival docks it with the station";
    // 320 m in all, of which 200 is the station's radius; the flight began 3000 m away.
    EXPECT_LT(tactical_test_distance(craft->pos, station->pos), 10.0 + 100.0 + 200.0 + 10.0)
        << "arrived within its reach of the station's centre";
}

TEST_F(TacticalCraftTest, NothingToGoToSendsAnUncrewedObjectSearching)
{
    // Made without a slot and given neither target nor goal, the craft has nothing its state could
    // fly to.
    dynamic* const craft = kit_.make(TACTICAL_FIGHTER, kit_.space(), vec3d{});
    craft->ai_state = AI_STATE_COLLIDE;
    craft->order = ORDER_SAD;
    TacticalKit::think(craft);
    EXPECT_EQ(craft->ai_state, AI_STATE_TARGET_SEARCH);
    EXPECT_EQ(craft->goal_range, 0.0f);
}

TEST_F(TacticalCraftTest, LandingWaypointOnAPlanetMakesACraftLandAndAVehicleStop)
{
    struct landing_case {
        const char* what;
        int slot;  // -1: no slot and no set
        uint8_t state_after;
    };
    // All three are shuttles by type, so the slot alone decides the outcome: 17 lands, 33 is
    // handled as a vehicle and stays in its state, and without a slot there is no waypoint set to
    // follow.
    const landing_case cases[] = {
        {"shuttle lands at the waypoint", 17, AI_STATE_LAND},
        {"vehicle stops at it instead", 33, AI_STATE_WAYFOLLOW},
        {"no set and no slot: looks for targets", -1, AI_STATE_TARGET_SEARCH},
    };
    for (const landing_case& c : cases) {
        const vec3d start{0.0, 0.0, 300.0};
        dynamic* const craft = c.slot < 0 ? kit_.make(TACTICAL_SHUTTLE, kit_.surface(), start)
                                          : kit_.make_slot(c.slot, TACTICAL_SHUTTLE, kit_.surface(), start);
        craft->ai_state = AI_STATE_WAYFOLLOW;
        if (c.slot >= 0) {
            // A reference into the global table, so the writes below are what the craft reads
            // through its slot. Only entry 0 is filled in.
            waypoint_set& set = waypoint_sets[c.slot];
            set.kind[0] = WAYPOINT_FIXED;
            set.action[0] = 245;  // LAND: ten seconds on the ground
            set.region[0] = kit_.surface();
            set.pos[0] = vec3d{50.0, 0.0, 0.0};
        }
        TacticalKit::think(craft);
        EXPECT_EQ(craft->ai_state, c.state_after) << c.what;
        if (c.state_after == AI_STATE_LAND) {
            EXPECT_DOUBLE_EQ(craft->entry_point.x, 50.0) << c.what;
            // A waypoint from a set passes on no reach id, unlike the route point with id 12 in
            // the earlier landing test.
            EXPECT_EQ(craft->land_reach_id, -1) << c.what;
        } else {
            EXPECT_EQ(craft->goal_range, 0.0f) << c.what;
        }
    }
}

TEST_F(TacticalCraftTest, EscortFlysToTheFormationPointOfItsLeader)
{
    dynamic* const leader = kit_.make(TACTICAL_FIGHTER, kit_.space(), vec3d{5000.0, 0.0, 0.0});
    leader->sweep_from = leader->pos;
    dynamic* const wingman = kit_.make(TACTICAL_FIGHTER, kit_.space(), vec3d{});
    wingman->ai_state = AI_STATE_ESCORT;
    wingman->leader = leader;
    wingman->target = leader;
    // For an escort this is an offset from the leader and not a place: 5000 - 100 = 4900 and 0 +
    // 50 = 50 give the point steered for.
    wingman->goal = vec3d{-100.0, 50.0, 0.0};
    TacticalKit::think(wingman);
    EXPECT_DOUBLE_EQ(motion_vec_b.x, 4900.0);
    EXPECT_DOUBLE_EQ(motion_vec_b.y, 50.0);
    EXPECT_TRUE(steer_requested);

    // The target still points to the former leader, so this shows that losing the leader is enough
    // to end the escort.
    wingman->leader = nullptr;
    TacticalKit::think(wingman);
    EXPECT_EQ(wingman->ai_state, AI_STATE_TARGET_SEARCH);
}

}  // namespace
