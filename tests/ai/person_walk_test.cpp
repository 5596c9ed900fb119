/*
 * Drives single walk steps of persons on foot and checks the gait, walk speed and velocity that
 * come out. The walk takes its input from several places at once: the soldier's goal_range and
 * move_mode, its leader, and the shared vectors motion_vec_a and motion_vec_b. These have to agree
 * before fp_walk_toward is called, which is what soldier_toward sees to. The last two tests cover
 * the stop at a supply platform and fp_stop.
 */
#include <gtest/gtest.h>

#include "ai/item_manager.h"
#include "core/object_types.h"
#include "objects/motion_scratch.h"
#include "support/on_foot_world.h"

namespace on_foot_test {
namespace {

constexpr float walk_test_dt = 0.04f;

class PersonWalk : public testing::Test, protected OnFootWorld {
protected:
    // A soldier at the origin facing +x whose goal point is `goal`, its leader standing there.
    dynamic* soldier_toward(const vec3d& goal, bool in_space = false)
    {
        dynamic* const soldier = make_person({0, 0, 0}, in_space);
        dynamic* const leader = make_person(goal, in_space);
        soldier->leader = leader;
        // These two vectors are globals, not part of the soldier, so they hold whatever the last
        // walk left until they are set here.
        motion_vec_a = soldier->pos;
        motion_vec_b = goal;
        // The soldier stands at the origin, so the length of the goal vector is its distance.
        soldier->goal_range = static_cast<float>(vec3d_length(goal));
        return soldier;
    }
};

TEST_F(PersonWalk, TheGaitAndSpeedFollowTheGoal)
{
    struct walk_case {
        const char* what;
        vec3d goal;
        uint8_t move_mode;
        float leader_speed;
        bool flying_in_space;
        int gait;
        float speed;
        vec3d velocity;
    };
    // A step runs along one axis of the body and not straight at the goal: for the goal {1, 5, 0}
    // the velocity is {0, 1, 0}. Distance picks the pace, with a step at 5 and a run at 25, but a
    // leader moving at 8 makes the soldier run at only 12.
    const walk_case cases[] = {
        {"leader standing 5 ahead: a step forward", {5, 0, 0}, MOVE_FOLLOW, 0.0f, false, GAIT_WALK, 1.0f, {1, 0, 0}},
        {"leader standing 5 to the right: a side step", {1, 5, 0}, MOVE_FOLLOW, 0.0f, false, GAIT_WALKRIGHT, 1.0f,
         {0, 1, 0}},
        {"leader standing 5 behind: a step back", {-5, 1, 0}, MOVE_FOLLOW, 0.0f, false, GAIT_4, 1.0f, {-1, 0, 0}},
        {"close to the leader: it stops", {2, 0, 0}, MOVE_FOLLOW, 0.0f, false, GAIT_STOP, 0.0f, {0, 0, 0}},
        {"goal 25 away: it runs", {25, 0, 0}, MOVE_FOLLOW, 0.0f, false, GAIT_RUN, 8.0f, {8, 0, 0}},
        {"goal 25 away afloat: it swims", {25, 0, 0}, MOVE_FLOATING, 0.0f, false, GAIT_RUN, 3.0f, {3, 0, 0}},
        {"a running leader 12 away is kept up with", {12, 0, 0}, MOVE_FOLLOW, 8.0f, false, GAIT_RUN, 8.0f,
         {8, 0, 0}},
        // A flyer takes the speed; its gait stays Stop, so the walk gives it no velocity.
        {"a flyer 300 from its goal", {300, 0, 0}, MOVE_FOLLOW, 0.0f, true, GAIT_STOP, 128.0f, {0, 0, 0}},
    };
    for (const walk_case& c : cases) {
        test_support::free_region_objects(terra);
        // The flyer's case makes its persons in space, so both regions are emptied.
        test_support::free_region_objects(space);
        persons.clear();
        dynamic* const soldier = soldier_toward(c.goal, c.flying_in_space);
        soldier->move_mode = c.move_mode;
        soldier->leader->speed = c.leader_speed;
        if (c.flying_in_space) {
            soldier->fp_flying = 1;
            soldier->on_ground = 0;
        }
        soldier->fp_walk_toward(soldier->leader, walk_test_dt);
        EXPECT_EQ(soldier->items->motion(), c.gait) << c.what;
        EXPECT_FLOAT_EQ(soldier->walk_speed, c.speed) << c.what;
        EXPECT_NEAR(soldier->vel.x, c.velocity.x, 1e-4) << c.what;
        EXPECT_NEAR(soldier->vel.y, c.velocity.y, 1e-4) << c.what;
        EXPECT_EQ(soldier->speed, 0.0f) << "an AI person moves by its velocity alone, " << c.what;
    }
}

TEST_F(PersonWalk, AGaitIsHeldForAtLeastASecond)
{
    dynamic* const soldier = soldier_toward({25, 0, 0});
    soldier->fp_walk_toward(soldier->leader, walk_test_dt);
    ASSERT_EQ(soldier->items->motion(), GAIT_RUN);
    // The hold started by the new gait lies between 1000 and 1999 ms.
    EXPECT_GE(soldier->fp_timer_a, 1000);
    EXPECT_LE(soldier->fp_timer_a, 1999);
    // Range and vector change together to describe a goal 5 ahead, which gives a walk when no hold
    // is running.
    soldier->goal_range = 5.0f;
    motion_vec_b = {5, 0, 0};
    soldier->fp_walk_toward(soldier->leader, walk_test_dt);
    EXPECT_EQ(soldier->items->motion(), GAIT_RUN) << "the step waits for the hold";
    // Ends the hold by hand. The goal is the same as in the call before, so the change to a walk
    // comes from the timer alone.
    soldier->fp_timer_a = 0;
    soldier->fp_walk_toward(soldier->leader, walk_test_dt);
    EXPECT_EQ(soldier->items->motion(), GAIT_WALK);
}

TEST_F(PersonWalk, AMarineSentToASupplyPlatformStopsAtItsSpotAndSignals)
{
    struct spot_case {
        double from_spot;
        int action;
        float speed;
    };
    // The spot is 0.4 behind the platform's centre; it stops within 0.5 of it.
    const spot_case cases[] = {{0.4, 16, 0.0f}, {0.8, 0, 4.0f}};
    // Makes the person type count as a supply platform, so that make_person can provide one.
    supply_platform_type = OF_PERSON;
    for (const spot_case& c : cases) {
        test_support::free_region_objects(terra);
        persons.clear();
        dynamic* const platform = make_person({10, 0, 0});
        // The spot lies at 10 - 0.4 = 9.6. The first marine starts at 9.2, within 0.5 of it, and
        // stops with action 16; the second starts at 8.8 and walks on at 4.
        dynamic* const marine = make_person({9.6 - c.from_spot, 0, 0});
        marine->goal_object = platform;
        marine->goal_spot_index = 0;
        marine->goal = {-0.4, 0, 0};
        marine->goal_spot = {-0.4, 0, 0};
        motion_vec_a = marine->pos;
        marine->fp_walk_toward(platform, walk_test_dt);
        EXPECT_EQ(marine->fp_action, c.action) << c.from_spot;
        EXPECT_FLOAT_EQ(marine->walk_speed, c.speed) << c.from_spot;
    }
    // The platform type is global and would otherwise stay set for later tests.
    supply_platform_type = 0;
}

TEST_F(PersonWalk, AFallingPersonKeepsItsVerticalSpeedWhenStopped)
{
    for (const uint8_t on_ground : {uint8_t{0}, uint8_t{1}}) {
        dynamic* const person = make_person({0, 0, 10});
        person->on_ground = on_ground;
        person->vel = {3, 4, -5};
        person->fp_stop();
        EXPECT_EQ(person->vel.x, 0.0);
        // In the air the fall goes on at -5 while the sideways motion is gone; on the ground the
        // vertical speed is cleared too.
        EXPECT_EQ(person->vel.z, on_ground != 0 ? 0.0 : -5.0);
    }
}

}  // namespace
}  // namespace on_foot_test
