// Every demo craft that flies under its own power closes on a distant goal and reaches it without
// ever flying faster than its type's top speed. The approach step closes the gap to the wanted
// speed by the type's accel once a frame, so an accel the data gives as a rate per second makes
// the craft overshoot and race ever faster.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/object_types.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "support/demo_world_tables.h"
#include "support/game_process.h"
#include "tests/objects/jump_fixture.h"

namespace {

constexpr int demo_approach_frame_ms = 20;
constexpr double demo_approach_goal_distance = 60000.0;
// Long enough for the slowest demo craft to cover the distance at its cruise speed.
constexpr int demo_approach_frame_limit = 40000;
// Reached: within the tactical reach threshold (own radius + 100) of the goal.
constexpr float demo_approach_radius = 10.0f;
constexpr double demo_approach_reach = demo_approach_radius + 100.0;

struct demo_approach_flyer {
    std::string name;
    objdef def;
};

// The demo types that fly under their own power, read as the game reads them.
std::vector<demo_approach_flyer> demo_approach_flyers()
{
    std::vector<demo_approach_flyer> flyers;
    const test_support::DemoWorldTables tables;
    for (int i = 0; i < object_type_count; ++i) {
        const objdef& def = object_types[i];
        if ((def.flags & jump_test::moved_by_motion_step) != 0 && def.accel != 0.0f && def.vmax > 0)
            flyers.push_back({object_type_files[i].model_file != nullptr ? object_type_files[i].model_file : "", def});
    }
    return flyers;
}

struct demo_approach_run {
    float top_speed = 0.0f;
    bool reached = false;
};

class DemoCraftApproachTest : public jump_test::JumpTest {
protected:
    // The demo tables are read before the test's own world replaces the type table.
    void SetUp() override
    {
        built_ = std::filesystem::exists(test_support::demo_data_dir() / "objdefs.dat");
        if (built_)
            flyers_ = demo_approach_flyers();
        JumpTest::SetUp();
    }

    // Gives the test's craft type the demo type's drive, without the hyperspace jump.
    static void fly_as(const objdef& demo)
    {
        objdef& def = object_types[jump_test::JUMPER];
        def.accel = demo.accel;
        def.vmax = demo.vmax;
        def.vcruise = demo.vcruise;
        def.vmin = demo.vmin;
        def.arrive_range = demo.arrive_range;
        def.jump_time = 0;
    }

    // Closes from rest on a goal straight ahead, as the tactical step runs the approach each frame.
    demo_approach_run close_on_far_goal()
    {
        dynamic* const craft = make(sol_, {}, demo_approach_radius);
        dynamic* const goal = make(sol_, {demo_approach_goal_distance, 0.0, 0.0}, 10.0f, jump_test::BODY);
        craft->move_mode = MOVE_FOLLOW;
        demo_approach_run run;
        for (int frame = 0; frame < demo_approach_frame_limit && !run.reached; ++frame) {
            motion_vec_a = craft->pos;
            motion_vec_b = goal->pos;
            craft->goal_range = static_cast<float>(goal->pos.x - motion_vec_a.x);
            craft->hyperspace_jump(goal);
            craft->motion_step(demo_approach_frame_ms);
            craft->pos = motion_vec_a;
            run.top_speed = std::max(run.top_speed, craft->speed);
            run.reached = goal->pos.x - craft->pos.x < demo_approach_reach;
        }
        return run;
    }

    bool built_ = false;
    std::vector<demo_approach_flyer> flyers_;
};

TEST_F(DemoCraftApproachTest, EveryDemoCraftReachesAFarGoalWithinItsTopSpeed)
{
    if (!built_)
        GTEST_SKIP() << "demo data not built";
    ASSERT_FALSE(flyers_.empty());
    for (const demo_approach_flyer& flyer : flyers_) {
        SCOPED_TRACE(flyer.name + " accel " + std::to_string(flyer.def.accel));
        fly_as(flyer.def);
        const demo_approach_run run = close_on_far_goal();
        EXPECT_LE(run.top_speed, static_cast<float>(flyer.def.vmax));
        EXPECT_TRUE(run.reached);
    }
}

}  // namespace
