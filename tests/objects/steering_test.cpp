/*
 * Exercises how objects turn toward a goal, from the turn rate of a single frame up to whole
 * manoeuvres run for many frames. Most tests make a craft with the flight kit, whose nose starts
 * along +x, set a move mode or a goal, step the steering and then read the axes of the
 * orientation, the velocity and the mode. Position and goal pass through the globals motion_vec_a
 * and motion_vec_b, which must be filled before each steering call. The turning tests never apply
 * the velocity to the position, so the direction to the goal stays constant.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/object_types.h"
#include "core/random.h"
#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "support/flight_kit.h"
#include "support/scripted_terrain.h"
#include "world/world_tick.h"

namespace {

using namespace test_support;

constexpr double steering_pi = 3.14159265358979323846;
// Binary-angle units of one degree.
constexpr double steering_units_per_degree = 11930464.0;

// Column 0 of the orientation is the nose, 1 the lateral axis and 2 the up axis; all tests below
// read the attitude this way.
vec3d steering_axis(const dynamic& o, int i)
{
    vec3d v;
    return frame3d_get_column(v, o.orient, i);
}

vec3d steering_unit(double x, double y, double z)
{
    vec3d v{x, y, z};
    return vec3d_normalize(v, v);
}

double steering_degrees_between(const vec3d& a, const vec3d& b)
{
    vec3d ua;
    vec3d ub;
    vec3d_normalize(ua, a);
    vec3d_normalize(ub, b);
    // Rounding can push the dot product of two unit vectors slightly past 1, for which acos gives
    // NaN. NaN would fail every comparison, so the value is clamped first.
    const double d = std::max(-1.0, std::min(1.0, ua.x * ub.x + ua.y * ub.y + ua.z * ub.z));
    return std::acos(d) * 180.0 / steering_pi;
}

// Steers for `frames` frames toward a point far along the direction, without moving.
void steering_run(dynamic& o, const vec3d& direction, int frames, float dt)
{
    for (int i = 0; i < frames; ++i) {
        // Filled again on every pass, because steering may itself move this vector, as the fixed
        // orbit does.
        motion_vec_a = o.pos;
        vec3d goal;
        // The goal is set 10000 units out from the present position, so a direction is all the
        // caller has to give.
        vec3d_add(goal, o.pos, vec3d_scale(goal, direction, 10000.0f));
        motion_vec_b = goal;
        o.steer_to_goal(dt);
    }
}

class SteeringTest : public ::testing::Test {
protected:
    FlightKit kit_;
};

TEST_F(SteeringTest, TurnLimitFollowsEnginesTowAndCap)
{
    struct Case {
        const char* what;
        uint8_t engine;
        bool towing;
        float dt;
        float cap;
        int angle;
        int side;
        float expected_degrees;
    };
    // The limit is the type's 30 degrees per second times the frame time: 30 * 0.02 = 0.6. Dead
    // engines leave a fifth, 0.12, and the tow leaves 60 percent, 0.36. A cap of 0 means no cap
    // and not a limit of zero, so over 3 s the full 90 degrees are allowed.
    const Case cases[] = {
        {"full engines: the type's 30 deg/s over 0.02 s", 100, false, 0.02f, 75.0f, 2048, 1, 0.6f},
        {"dead engines: a fifth of it", 0, false, 0.02f, 75.0f, 2048, 1, 0.12f},
        {"towing a train as big as itself (50 percent): 60 percent", 100, true, 0.02f, 75.0f, 2048, 1, 0.36f},
        {"a cap below the limit wins", 100, false, 0.02f, 0.25f, 2048, 1, 0.25f},
        {"no cap: the type's rate alone", 100, false, 3.0f, 0.0f, 2048, 1, 90.0f},
        {"a small angle asks for less than the limit", 100, false, 0.02f, 75.0f, 10, 1, 0.1f},
        {"side -1 turns the other way", 100, false, 0.02f, 75.0f, 2048, -1, -0.6f},
    };
    for (const Case& c : cases) {
        dynamic* const craft = kit_.make(FLIGHT_FIGHTER, kit_.space());
        craft->level_a = c.engine;
        if (c.towing) {
            dynamic* const train = kit_.make(FLIGHT_FIGHTER, kit_.space());
            // The tow is linked from both ends, as the tower and the towed object each refer to
            // the other.
            craft->towing = train;
            train->towed_by = craft;
        }
        float rate = 0.0f;
        // The rate is passed by reference and carries the smoothing from call to call; starting at
        // 0 makes this the first frame from rest.
        const float returned = craft->turn_rate_step(c.angle, c.side, rate, 30.0f, c.dt, c.cap, 2);
        EXPECT_EQ(returned, rate) << c.what;
        // From rest the rate moves a quarter of the way to the turn wanted.
        EXPECT_NEAR(rate / (0.25 * steering_units_per_degree), c.expected_degrees, 1e-4) << c.what;
    }
}

TEST_F(SteeringTest, SmoothedRateReachesAboutTwoThirdsOfTheLimitAfterFourFrames)
{
    dynamic* const craft = kit_.make(FLIGHT_FIGHTER, kit_.space());
    float rate = 0.0f;
    for (int i = 0; i < 4; ++i)
        craft->turn_rate_step(2048, 1, rate, 30.0f, 0.02f, 75.0f, 2);
    // Each frame closes a quarter of the remaining gap, which leaves 0.75 of it. After four frames
    // 0.75^4 = 0.316 is left, so the rate stands at 0.684 of the 0.6 degree limit.
    EXPECT_NEAR(rate / (0.6 * steering_units_per_degree), 1.0 - std::pow(0.75, 4), 1e-4);
}

TEST_F(SteeringTest, AGroundVehicleOnlyYaws)
{
    // The goals include one straight behind and one straight up, where a flyer would have to pitch
    // or roll.
    const vec3d goals[] = {steering_unit(1, 0, 1), steering_unit(1, 1, -1), steering_unit(-1, 0, 0),
                           steering_unit(-1, -1, 0.5), steering_unit(0, 0, 1), steering_unit(0.2, -1, -2)};
    for (region* where : {kit_.space(), kit_.surface()}) {
        for (const vec3d& goal : goals) {
            dynamic* const tank = kit_.make(FLIGHT_TANK, where);
            for (int frame = 0; frame < 300; ++frame) {
                steering_run(*tank, goal, 1, 0.033f);
                // Checked after every single frame, because a vehicle that tipped over and came
                // back would pass a check made only at the end.
                ASSERT_NEAR(steering_axis(*tank, 2).z, 1.0, 1e-5) << goal.x << " " << goal.y << " " << goal.z;
            }
            EXPECT_EQ(tank->pitch_rate, 0.0f);
            EXPECT_EQ(tank->roll_rate, 0.0f);
            EXPECT_EQ(tank->move_mode, MOVE_FOLLOW);
            // A vehicle that only yaws can face no more than the horizontal part of its goal. For
            // the goal straight up that part is zero and has no heading, so the check is skipped.
            const vec3d flat{goal.x, goal.y, 0.0};
            if (vec3d_length(flat) > 0.1f) {
                EXPECT_LT(steering_degrees_between(steering_axis(*tank, 0), flat), 3.0)
                    << goal.x << " " << goal.y << " " << goal.z;
            }
        }
    }
}

// Whatever the mode machine does on the way, a flyer ends up pointing at its goal. Over a planet
// it does not pitch over: a goal steeply above or below is only turned to in space.
TEST_F(SteeringTest, AFlyerEndsUpFacingItsGoal)
{
    struct Case {
        vec3d goal;
        bool in_air;
    };
    const Case cases[] = {{steering_unit(1, 1, 0), true},     {steering_unit(1, 0, 1), false},
                          {steering_unit(1, -1, -1), true},   {steering_unit(-1, 1, 0), true},
                          {steering_unit(-1, 0, 0), true},    {steering_unit(-1, -0.3, 0.8), true},
                          {steering_unit(0, 0, -1), false},   {steering_unit(2, 0.5, 1), true}};
    // The two types prefer different ways round, one yawing and the other rolling, so both paths
    // of the mode machine have to arrive.
    for (const int16_t type : {FLIGHT_FIGHTER, FLIGHT_ROLLER}) {
        for (region* where : {kit_.space(), kit_.surface()}) {
            for (const Case& c : cases) {
                if (where == kit_.surface() && !c.in_air)
                    continue;
                dynamic* const craft = kit_.make(type, where);
                // 1500 frames of 0.02 s give the craft 30 s, which leaves room for several mode
                // changes on the way.
                steering_run(*craft, c.goal, 1500, 0.02f);
                EXPECT_LT(steering_degrees_between(steering_axis(*craft, 0), c.goal), 3.0)
                    << "type " << type << " surface " << (where == kit_.surface()) << " goal " << c.goal.x << " "
                    << c.goal.y << " " << c.goal.z << " mode " << int(craft->move_mode);
            }
        }
    }
}

TEST_F(SteeringTest, AGoalStraightBehindStartsAnAlignTurnThatBrakes)
{
    struct Case {
        const char* what;
        int16_t type;
        bool surface;
        uint8_t mode_after_first;
        double speed_after_second;
    };
    // Braking takes 0.15 of the speed per second in space and 0.35 over a planet, so one frame of
    // 0.02 s brings 100 down to 99.7 or 99.3. The -1 in the last row means that only the mode is
    // checked.
    const Case cases[] = {
        {"fighter in space", FLIGHT_FIGHTER, false, MOVE_YAW_ALIGN, 100.0 * (1.0 - 0.15 * 0.02)},
        {"fighter over a planet", FLIGHT_FIGHTER, true, MOVE_YAW_ALIGN, 100.0 * (1.0 - 0.35 * 0.02)},
        {"a type that rolls faster than it yaws", FLIGHT_ROLLER, false, MOVE_ROLL_ALIGN, -1.0},
    };
    for (const Case& c : cases) {
        dynamic* const craft = kit_.make(c.type, c.surface ? kit_.surface() : kit_.space());
        craft->vel = {100.0, 0.0, 0.0};
        steering_run(*craft, {-1.0, 0.0, 0.0}, 1, 0.02f);
        EXPECT_EQ(craft->move_mode, c.mode_after_first) << c.what;
        EXPECT_EQ(steering_axis(*craft, 0).x, 1.0) << c.what << ": the first frame only changes the mode";
        if (c.speed_after_second < 0.0)
            continue;
        // The mode chosen in the first frame takes effect from here on: the nose starts to move
        // and the braking shows in the velocity.
        steering_run(*craft, {-1.0, 0.0, 0.0}, 1, 0.02f);
        EXPECT_LT(steering_axis(*craft, 0).x, 1.0) << c.what;
        EXPECT_NEAR(craft->vel.x, c.speed_after_second, 1e-4) << c.what;
    }
}

TEST_F(SteeringTest, PitchAlignWithinSeventeenUnitsEndsWithoutTurning)
{
    struct Case {
        double degrees_above;
        uint8_t mode;
        bool turned;
    };
    // 17 coarse units: just under a degree.
    const Case cases[] = {{0.9, MOVE_FOLLOW, false}, {1.0, MOVE_PITCH_ALIGN, true}, {5.0, MOVE_PITCH_ALIGN, true}};
    for (const Case& c : cases) {
        dynamic* const craft = kit_.make(FLIGHT_FIGHTER, kit_.space());
        craft->move_mode = MOVE_PITCH_ALIGN;
        const double r = c.degrees_above * steering_pi / 180.0;
        // The nose points along +x, so this goal lies straight above it by the given angle and
        // needs pitch alone.
        steering_run(*craft, {std::cos(r), 0.0, std::sin(r)}, 1, 0.02f);
        EXPECT_EQ(craft->move_mode, c.mode) << c.degrees_above;
        // Any turn lifts the nose above zero. At 0.9 degrees the mode ends without a turn, while
        // at 1.0 the craft still turns and stays in the mode.
        EXPECT_EQ(steering_axis(*craft, 0).z > 0.0, c.turned) << c.degrees_above;
    }
}

TEST_F(SteeringTest, CollisionAvoidanceYawsToTheAvoidDirectionThenSettles)
{
    dynamic* const craft = kit_.make(FLIGHT_FIGHTER, kit_.space());
    craft->move_mode = MOVE_AVOID_COLLISION_TURN;
    craft->avoid_dir = steering_unit(0, 1, 0);
    // The goal lies dead ahead, so any turn toward +y can only come from avoid_dir.
    steering_run(*craft, {1.0, 0.0, 0.0}, 1, 0.02f);
    EXPECT_GT(steering_axis(*craft, 0).y, 0.0);
    EXPECT_EQ(craft->move_mode, MOVE_AVOID_COLLISION_TURN);
    // After 400 more frames, or 8 s, the nose has reached the avoid direction, and the mode has
    // moved on from the turn by itself.
    steering_run(*craft, {1.0, 0.0, 0.0}, 400, 0.02f);
    EXPECT_EQ(craft->move_mode, MOVE_AVOID_COLLISION);
    EXPECT_LT(steering_degrees_between(steering_axis(*craft, 0), craft->avoid_dir), 3.0);
}

TEST_F(SteeringTest, AnAvoidPathIsFollowedPointByPointAndEndsInFollow)
{
    dynamic* const craft = kit_.make(FLIGHT_FIGHTER, kit_.space());
    craft->move_mode = MOVE_AVOID_FOLLOW;
    craft->evade_path_add({1000.0, 0.0, 0.0}, -1, 0);
    craft->evade_path_add({1000.0, 1000.0, 0.0}, -1, 0);
    goal_direction = {1.0, 0.0, 0.0};  // straight ahead: following keeps its mode

    motion_vec_a = craft->pos;
    // This calls steer and not steer_to_goal, because here the goal is not given from outside:
    // steer takes it from the evade path and writes it to motion_vec_b.
    craft->steer(0.02f);
    EXPECT_EQ(motion_vec_b.x, 1000.0);
    EXPECT_EQ(craft->evade_index, 0);

    // Within five radii of a point the next one becomes the goal.
    craft->pos = {960.0, 0.0, 0.0};
    // The position global has to follow each jump of the craft, or the distance to the path point
    // would be measured from the old place.
    motion_vec_a = craft->pos;
    craft->steer(0.02f);
    EXPECT_EQ(craft->evade_index, 1);
    EXPECT_EQ(motion_vec_b.y, 1000.0);
    EXPECT_EQ(craft->move_mode, MOVE_AVOID_FOLLOW);

    // Only 10 units remain to the last point. With no point left to take as the next goal, the
    // path is finished and the mode returns to follow.
    craft->pos = {1000.0, 990.0, 0.0};
    motion_vec_a = craft->pos;
    craft->steer(0.02f);
    EXPECT_EQ(craft->move_mode, MOVE_FOLLOW);
}

TEST_F(SteeringTest, FixedOrbit)
{
    dynamic* const lost = kit_.make(FLIGHT_FIGHTER, kit_.space());
    lost->move_mode = MOVE_FIXED_ORBIT;
    // A value other than hold, so that the change made by the steering can be seen.
    lost->order = ORDER_PATROL;
    steering_run(*lost, {1.0, 0.0, 0.0}, 1, 0.1f);
    EXPECT_EQ(lost->move_mode, MOVE_NONE) << "without a body the object stops";
    EXPECT_EQ(lost->order, ORDER_HOLD);

    dynamic* const body = kit_.make(FLIGHT_FIGHTER, kit_.space());
    dynamic* const craft = kit_.make(FLIGHT_FIGHTER, kit_.space(), {1000.0, 0.0, 0.0});
    craft->move_mode = MOVE_FIXED_ORBIT;
    craft->orbit_body = body;
    // The craft is 1000 out and the orbit radius is 900, which leaves the excess of 100 that the
    // numbers below are based on.
    craft->orbit_radius = 900;
    craft->speed = 50.0f;
    // Set beforehand so that the last check can show the orbit step clearing it.
    craft->coll_flags = COLL_TOWED;
    motion_vec_a = craft->pos;
    craft->steer_to_goal(0.1f);
    // A tenth of the 100 m excess inward, 5 m along the nose, which runs round the body.
    EXPECT_NEAR(motion_vec_a.x, 990.0, 1e-3);
    EXPECT_NEAR(motion_vec_a.y, -5.0, 1e-3);
    // The velocity is the displacement divided by the frame time: -10 / 0.1 = -100 inward and -5 /
    // 0.1 = -50 along the nose.
    EXPECT_NEAR(craft->vel.x, -100.0, 1e-2);
    EXPECT_NEAR(craft->vel.y, -50.0, 1e-2);
    EXPECT_NEAR(steering_axis(*craft, 2).x, -1.0, 1e-6) << "up faces the body";
    EXPECT_NEAR(steering_axis(*craft, 1).z, 1.0, 1e-6);
    EXPECT_EQ(craft->coll_flags & COLL_TOWED, 0);
}

TEST_F(SteeringTest, NothingSteersAtSeaOrInAnotherTransitionPhase)
{
    // In these modes steering must leave the attitude alone. The goal is 90 degrees to the side,
    // so even one frame of turning would change the nose, which is compared exactly.
    for (const uint8_t mode : {MOVE_FLOATING, MOVE_SINKING, MOVE_BEACHED, MOVE_ON_SEABED}) {
        dynamic* const ship = kit_.make(FLIGHT_FIGHTER, kit_.space());
        ship->move_mode = mode;
        steering_run(*ship, {0.0, 1.0, 0.0}, 5, 0.02f);
        EXPECT_EQ(steering_axis(*ship, 0).x, 1.0) << int(mode);
    }
    dynamic* const player = kit_.make(FLIGHT_FIGHTER, kit_.space());
    // The transition applies to the craft that player_craft points to, so the global has to name
    // this one.
    player_craft = player;
    transit_state = 3;
    steering_run(*player, {0.0, 1.0, 0.0}, 5, 0.02f);
    EXPECT_EQ(steering_axis(*player, 0).x, 1.0) << "a transition flies the player's craft";
    transit_state = 5;
    steering_run(*player, {0.0, 1.0, 0.0}, 5, 0.02f);
    EXPECT_GT(steering_axis(*player, 0).y, 0.0) << "except in its last phase";
}

TEST_F(SteeringTest, JinkPatterns)
{
    struct Case {
        uint8_t pattern;
        double push_x;  // m/s added along the nose over 0.1 s at 100 m/s
        double push_z;
        int roll;
        int pitch;
    };
    // Patterns 1 to 4 combine a push with a roll or a pitch, 5 to 8 give the same pushes without
    // turning, and 9 only rolls. 0 and 10 lie outside the range and must do nothing.
    const Case cases[] = {{1, -2, 0, -1, 0}, {2, 2, 0, 1, 0},  {3, 0, 2, 0, 1},  {4, 0, -2, 0, -1}, {5, -2, 0, 0, 0},
                          {6, 2, 0, 0, 0},   {7, 0, 2, 0, 0},  {8, 0, -2, 0, 0}, {9, 0, 0, 1, 0},   {0, 0, 0, 0, 0},
                          {10, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        dynamic* const craft = kit_.make(FLIGHT_FIGHTER, kit_.space());
        craft->vel = {100.0, 0.0, 0.0};
        // Despite its name, jink_count is what selects the pattern here.
        craft->jink_count = c.pattern;
        craft->jink_step(0.1f);
        // The push goes along the frame as this frame's roll or pitch left it.
        EXPECT_NEAR(craft->vel.x - 100.0, c.push_x, 0.05) << int(c.pattern);
        EXPECT_NEAR(craft->vel.z, c.push_z, 0.05) << int(c.pattern);
        EXPECT_EQ(craft->vel.y, 0.0) << int(c.pattern);
        // The two comparisons give the sign of the rate as -1, 0 or 1, so the check does not
        // depend on how fast the craft turns.
        EXPECT_EQ((craft->roll_rate > 0.0f) - (craft->roll_rate < 0.0f), c.roll) << int(c.pattern);
        EXPECT_EQ((craft->pitch_rate > 0.0f) - (craft->pitch_rate < 0.0f), c.pitch) << int(c.pattern);
    }
}

// Pitch (nose up positive) and roll (left wing up positive) in degrees, upside down or not.
void steering_tilt(dynamic& o, double pitch, double roll, bool inverted)
{
    const double p = pitch * steering_pi / 180.0;
    // Being upside down is simply half a turn more of roll, so an inverted roll of 10 is built as
    // 190 degrees.
    const double r = (roll + (inverted ? 180.0 : 0.0)) * steering_pi / 180.0;
    const vec3d nose{std::cos(p), 0.0, std::sin(p)};
    const vec3d lateral{0.0, std::cos(r), std::sin(r)};
    vec3d up;
    // With both pitch and roll the nose and this lateral vector are not perpendicular; their dot
    // product is sin(p) * sin(r). The up axis comes from their cross product and has to be
    // normalized, as its length is then below 1.
    vec3d_cross(up, nose, lateral);
    vec3d_normalize(up, up);
    vec3d side;
    // The lateral axis is rebuilt from the other two, which makes the three columns a proper
    // rotation. Storing the vector above directly would skew the frame.
    vec3d_cross(side, up, nose);
    frame3d_set_column(o.orient, 0, nose.x, nose.y, nose.z);
    frame3d_set_column(o.orient, 1, side.x, side.y, side.z);
    frame3d_set_column(o.orient, 2, up.x, up.y, up.z);
}

TEST_F(SteeringTest, TheLevelCommandLevelsNoseAndWings)
{
    struct Case {
        double pitch;
        double roll;
        bool inverted;
    };
    // Nose high, nose low, both roll directions and inverted attitudes each need a different
    // correction, and two rows combine pitch with roll.
    const Case cases[] = {{10, 0, false}, {-25, 0, false}, {0, 20, false}, {0, -40, false},
                          {15, -15, false}, {10, 0, true},  {-10, 10, true}};
    for (const Case& c : cases) {
        dynamic* const craft = kit_.make(FLIGHT_FIGHTER, kit_.space());
        steering_tilt(*craft, c.pitch, c.roll, c.inverted);
        for (int i = 0; i < 300; ++i)
            craft->level_out(33);
        // Only the heights of the nose and the lateral axis are tested. A craft that levels out
        // while still upside down passes as well, since its up axis is not looked at.
        EXPECT_LT(std::fabs(steering_axis(*craft, 0).z), 0.01) << c.pitch << " " << c.roll << " " << c.inverted;
        EXPECT_LT(std::fabs(steering_axis(*craft, 1).z), 0.01) << c.pitch << " " << c.roll << " " << c.inverted;
    }
}

TEST_F(SteeringTest, TheLevelCommandHalvesTheSpeedOfWorldObjectsAndLandingCraft)
{
    struct Case {
        const char* what;
        int slot;  // -1 a world object
        uint8_t landing_state;
        double speed_after;
    };
    // One call takes 100 down to 50 for a world object and for a slot with landing state 1. A slot
    // that is simply flying levels out at its full 100.
    const Case cases[] = {{"world object", -1, 0, 50.0}, {"fighter slot flying", 3, 0, 100.0},
                          {"fighter slot in VTOL", 3, 1, 50.0}};
    for (const Case& c : cases) {
        dynamic* const craft = c.slot < 0 ? kit_.make(FLIGHT_FIGHTER, kit_.space())
                                          : kit_.make_slot(c.slot, FLIGHT_FIGHTER, kit_.space());
        // A world object has no entry in craft_slots, and its slot value of -1 must not be used as
        // an index.
        if (c.slot >= 0)
            craft_slots[c.slot].landing_state = c.landing_state;
        craft->vel = {100.0, 0.0, 0.0};
        craft->level_out(33);
        EXPECT_DOUBLE_EQ(craft->vel.x, c.speed_after) << c.what;
    }
}

TEST_F(SteeringTest, RollLevellingWorksOnlyNearTheHorizon)
{
    struct Case {
        double pitch;
        bool levels;
    };
    // The limit lies somewhere between 20 and 40 degrees of pitch; the rows stay clear of it on
    // both sides.
    const Case cases[] = {{0.0, true}, {20.0, true}, {40.0, false}};
    for (const Case& c : cases) {
        dynamic* const craft = kit_.make(FLIGHT_FIGHTER, kit_.space());
        steering_tilt(*craft, c.pitch, 30.0, false);
        const double before = steering_axis(*craft, 1).z;
        for (int i = 0; i < 200; ++i)
            craft->roll_level(33);
        if (c.levels) {
            EXPECT_LT(std::fabs(steering_axis(*craft, 1).z), 0.05) << c.pitch;
        } else {
            // Exact equality shows that 200 calls did not touch the attitude at all, where a
            // tolerance would hide a slow drift.
            EXPECT_EQ(steering_axis(*craft, 1).z, before) << c.pitch;
        }
    }
}

TEST_F(SteeringTest, RecoveringForwardOnlyActsOnBackwardDrift)
{
    dynamic* const ahead = kit_.make(FLIGHT_FIGHTER, kit_.space());
    ahead->vel = {10.0, 0.0, 0.0};
    ahead->recover_forward(100);
    // Forward motion has to come through unchanged, so the comparison is exact.
    EXPECT_EQ(ahead->vel.x, 10.0);

    dynamic* const drifting = kit_.make(FLIGHT_FIGHTER, kit_.space());
    drifting->vel = {-10.0, 0.0, 0.0};
    // The drift of -10 shrinks to -7 and the gain brings it to -6.
    drifting->recover_forward(100);
    // 30 percent of the drift lost, 1 m/s gained forward.
    EXPECT_NEAR(drifting->vel.x, -10.0 * 0.7 + 1.0, 1e-4);
}

TEST_F(SteeringTest, WanderPointsLieFourToSevenBasesAwayAndClearOfTheGround)
{
    // The sea ends far to one side and the plateau starts far to the other, so every point picked
    // has flat land at height 300 below it.
    ScriptedTerrain terrain({.sea_to_x = -1e9, .land_height = 300.0f, .plateau_from_x = 1e9, .map_edge_x = 2e9});
    // A fixed seed makes the random points the same on every run, so a failure can be repeated.
    game_srand(7);
    struct Case {
        const char* what;
        int16_t type;
        region* where;
    };
    const Case cases[] = {{"flyer in space", FLIGHT_FIGHTER, kit_.space()},
                          {"flyer over land", FLIGHT_FIGHTER, kit_.surface()},
                          {"tank on land", FLIGHT_TANK, kit_.surface()}};
    for (const Case& c : cases) {
        dynamic* const object = kit_.make(c.type, c.where);
        motion_vec_c = {0.0, 0.0, 0.0};
        for (int i = 0; i < 50; ++i) {
            object->pick_wander_point();
            const vec3d& p = object->wander_point;
            // The distance grows with the object: a radius of 50 gives a base of 150 and points
            // 600 to 1050 away along x.
            const double base = object->radius + 100.0;
            // (d, d cos a, d sin a) with d 4 to 7 bases and a at most half a turn.
            ASSERT_GE(p.x, 4.0 * base - 1.0) << c.what;
            ASSERT_LE(p.x, 7.0 * base) << c.what;
            if (c.where == kit_.space()) {
                // y and z are d cos a and d sin a, so together they have the length d, which is
                // also x. The one percent leaves room for inexact sines.
                ASSERT_NEAR(std::hypot(p.y, p.z), p.x, p.x * 0.01) << c.what;
                // With an angle of at most half a turn the sine is not negative, so points in
                // space do not lie below the start.
                ASSERT_GE(p.z, -1.0) << c.what;
            } else if (c.type == FLIGHT_TANK) {
                ASSERT_EQ(p.z, 300.0) << c.what;
            } else {
                // A flyer's point is kept at least 45.72 above the land, so none may be lower than
                // 345.72. The tank's point lies exactly on the ground.
                ASSERT_GE(p.z, 300.0 + 45.72 - 1e-3) << c.what;
            }
        }
    }

    dynamic* const person = kit_.make(FLIGHT_PERSON, kit_.surface());
    person->transport_delay = 500;
    // Recognizable values, so that a newly picked point could not be mistaken for the old one.
    person->wander_point = {1.0, 2.0, 3.0};
    person->pick_wander_point();
    EXPECT_EQ(person->wander_point.x, 1.0) << "a person being transported keeps its point";
}

}  // namespace
