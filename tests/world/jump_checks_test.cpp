/*
 * Checks when a craft may jump and where it comes out. Each test places a craft and its goal in a
 * region; jump_geometry then supplies the start, the goal point and the direction, from which
 * jump_exit_point picks the exit, and jump_check gives the verdict. An allowed check is not free
 * of effects: for the capital ship it takes fuel from the global player record, so that record has
 * to be in place before the call.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/command_switches.h"
#include "objects/dynamic.h"
#include "ship/gamer.h"
#include "tests/world/hyperspace_fixture.h"
#include "world/anomalies.h"
#include "world/jump_checks.h"

namespace {

using test_support::HYPER_BODY;

// Works in a local vector because the subtraction writes its result into its first argument.
double jump_test_distance(const vec3d& a, const vec3d& b)
{
    vec3d between;
    return vec3d_length(vec3d_sub(between, a, b));
}

class JumpCheckTest : public test_support::HyperspaceTest {
protected:
    void TearDown() override
    {
        // The global points into record_, which is destroyed with the test, so it is cleared
        // first. The cheat switch is global too and would ready the drives of later tests.
        gamer = nullptr;
        cheats_enabled = 0;
        HyperspaceTest::TearDown();
    }

    // A craft of radius 10 at the origin whose target, a body of the radius, stands at (x, 0, 0).
    dynamic* jumper_toward(double x, float goal_radius)
    {
        dynamic* const craft = make(sol_, {}, 10.0f);
        // Both stand on the x axis, so the direction is (1, 0, 0) and an exit differs from the
        // goal in x alone, apart from the scatter.
        craft->target = make(sol_, {x, 0.0, 0.0}, goal_radius, HYPER_BODY);
        return craft;
    }

    // The player record with the fuel in its stores; the craft becomes the capital ship, its jump
    // drive readied by the cheat switch.
    void capital_ship_with_fuel(dynamic* craft, int32_t fuel)
    {
        cheats_enabled = 1;
        record_ = std::make_unique<GAMER_CLASS>();
        // A second call destroys the earlier record, so the global is set again at once.
        gamer = record_.get();
        gamer->cargo[JUMP_FUEL_ITEM] = static_cast<int16_t>(fuel);
        // Slot 0 is what makes a craft the capital ship, the one that pays for its jumps.
        craft->slot = 0;
    }

    std::unique_ptr<GAMER_CLASS> record_;
};

TEST_F(JumpCheckTest, ExitPointStopsShortOfTheGoalByFiveRadiiOrByAHugeGoalsRadiusPlus150000)
{
    struct Case {
        float goal_radius;
        double short_by;
        bool scattered;
    };
    const Case cases[] = {
        {190001.0f, 340001.0, false},
        {190000.0f, 100000.0, true},
        {190000.9f, 100000.0, true},  // the radius is truncated before the comparison
        {20000.0f, 100000.0, true},
        {1000.0f, 5000.0, true},
        {0.0f, 0.0, true},
    };
    for (const Case& c : cases) {
        dynamic* const craft = jumper_toward(1.0e6, c.goal_radius);
        vec3d pos;
        vec3d goal;
        vec3d dir;
        ASSERT_TRUE(jump_geometry(craft, pos, goal, dir)) << c.goal_radius;
        const vec3d exit = jump_exit_point(craft, goal, dir);
        // Five radii count up to a limit of 100000: a radius of 1000 gives 5000, while 20000
        // reaches the limit and 190000 is held to it. From 190001 on, the radius plus 150000
        // applies, here 340001.
        const vec3d unscattered{1.0e6 - c.short_by, 0.0, 0.0};
        const double scatter = jump_test_distance(exit, unscattered);
        if (c.scattered) {
            // One to two of the craft's radii (10) off the line.
            EXPECT_GE(scatter, 9.9) << c.goal_radius;
            EXPECT_LT(scatter, 20.0) << c.goal_radius;
        } else {
            // Behind a huge goal the exit is exact; the tolerance only absorbs rounding of the
            // floats.
            EXPECT_NEAR(scatter, 0.0, 0.1) << c.goal_radius;
        }
    }
}

TEST_F(JumpCheckTest, AJumpMustGainMoreThan150000)
{
    struct Case {
        double distance;
        float goal_radius;
        bool jumps;
    };
    const Case cases[] = {
        {150000.0, 0.0f, false},  // however close the exit, nothing is gained beyond the distance
        {150000.0, 10.0f, false},
        {154000.0, 1000.0f, false},
        {156000.0, 1000.0f, true},
        {240000.0, 190000.0f, false},
        {260000.0, 190000.0f, true},
        {260000.0, 190001.0f, false},
        {490000.0, 190001.0f, false},
        {490002.0, 190001.0f, true},
    };
    // The gain is the distance less the stop before the goal. With radius 1000, 154000 - 5000 =
    // 149000 is too little and 156000 - 5000 = 151000 is enough. With radius 190001, 490000 -
    // 340001 = 149999 fails and 490002 gives 150001, which passes. Exactly 150000 is refused.
    for (const Case& c : cases)
        EXPECT_EQ(jump_check(jumper_toward(c.distance, c.goal_radius)), c.jumps) << c.distance << " " << c.goal_radius;
}

TEST_F(JumpCheckTest, NoJumpOnASurfaceWithASupportOrWithoutADirection)
{
    dynamic* const on_surface = jumper_toward(1.0e6, 10.0f);
    sol_->surface_kind = 7;
    EXPECT_FALSE(jump_check(on_surface));
    // The same craft is asked again with only the surface removed, so the refusal above can have
    // no other cause.
    sol_->surface_kind = 0;
    EXPECT_TRUE(jump_check(on_surface)) << "the fixture's jump is worth it";

    dynamic* const supported = jumper_toward(1.0e6, 10.0f);
    supported->support = supported->target;
    EXPECT_FALSE(jump_check(supported));

    // Its own goal, and a goal on its own point: no direction to jump in.
    dynamic* const idle = make(sol_, {}, 10.0f);
    vec3d pos;
    vec3d goal;
    vec3d dir;
    EXPECT_FALSE(jump_geometry(idle, pos, goal, dir));
    EXPECT_FALSE(jump_check(idle));
    // The goal is a separate object but at distance 0, so there is no vector to bring to length 1.
    dynamic* const on_goal = jumper_toward(0.0, 10.0f);
    EXPECT_FALSE(jump_geometry(on_goal, pos, goal, dir));
    EXPECT_FALSE(jump_check(on_goal));
}

TEST_F(JumpCheckTest, AJumperAimsAtTheExitOfAGoalAlreadyJumping)
{
    const vec3d goal_pos{300000.0, 0.0, 0.0};
    const vec3d goal_exit{0.0, 400000.0, 0.0};
    const vec3d scene_place{0.0, 0.0, 500000.0};
    struct Case {
        const char* what;
        bool live;
        int32_t state;  // -1: not in an anomaly
        vec3d expected;
    };
    const Case cases[] = {
        {"in transit", true, ANOMALY_IN_TRANSIT, goal_exit},
        {"set by the jump sequence", true, 1, goal_exit},
        {"anomaly still new", true, ANOMALY_NEW, goal_pos},
        {"not jumping", true, -1, goal_pos},
        {"scene member", false, ANOMALY_IN_TRANSIT, scene_place},
    };
    for (const Case& c : cases) {
        dynamic* const craft = jumper_toward(goal_pos.x, 10.0f);
        dynamic* const target = craft->target;
        if (!c.live)
            target->flags = 0;
        // Three places are set far apart on different axes: the position, the anomaly's exit and
        // this origin. The goal returned thus shows which of them was used; an object that is not
        // live is taken at its origin, even with an anomaly in transit.
        target->orient.origin = scene_place;
        if (c.state >= 0) {
            anomaly* const opened = anomaly_create(sol_, 1000);
            opened->exit = goal_exit;
            opened->state = c.state;
            // The region lists the anomaly as well and the fixture frees it from there, so the
            // object only refers to it.
            target->anomaly = opened;
        }
        vec3d pos;
        vec3d goal;
        vec3d dir;
        ASSERT_TRUE(jump_geometry(craft, pos, goal, dir)) << c.what;
        EXPECT_EQ(goal.x, c.expected.x) << c.what;
        EXPECT_EQ(goal.y, c.expected.y) << c.what;
        EXPECT_EQ(goal.z, c.expected.z) << c.what;
        EXPECT_NEAR(vec3d_length(dir), 1.0, 1e-6) << c.what;
    }
}

TEST_F(JumpCheckTest, TheCapitalShipPaysTenFuelOnlyForAnAllowedJump)
{
    struct Case {
        double distance;
        int32_t fuel;
        bool jumps;
        int32_t left;
    };
    const Case cases[] = {
        {1.0e6, 9, false, 9},
        {1.0e6, 10, true, 0},
        {1.0e6, 25, true, 15},
        {100000.0, 10, false, 10},  // not worth it: nothing is taken
    };
    // A jump costs 10: with 9 it is refused and the 9 remain, with 25 there are 15 left. The last
    // case could pay but gains too little, so the fuel may be taken only after all other
    // conditions have passed.
    for (const Case& c : cases) {
        dynamic* const ship = jumper_toward(c.distance, 10.0f);
        capital_ship_with_fuel(ship, c.fuel);
        EXPECT_EQ(jump_check(ship), c.jumps) << c.fuel << " at " << c.distance;
        EXPECT_EQ(gamer->itemCount(JUMP_FUEL_ITEM), c.left) << c.fuel << " at " << c.distance;
    }

    // Other objects jump for free, and without a player record the capital ship cannot pay.
    const int32_t fuel = gamer->itemCount(JUMP_FUEL_ITEM);
    EXPECT_TRUE(jump_check(jumper_toward(1.0e6, 10.0f)));
    EXPECT_EQ(gamer->itemCount(JUMP_FUEL_ITEM), fuel);
    dynamic* const ship = jumper_toward(1.0e6, 10.0f);
    ship->slot = 0;
    // The cheat switch is still on and the distance is ample, so only the absent record can refuse
    // this jump.
    gamer = nullptr;
    EXPECT_FALSE(jump_check(ship));
}

}  // namespace
