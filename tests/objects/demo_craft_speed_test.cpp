// Every demo craft that flies under its own power closes on a distant goal at no more than its
// type's top speed: the approach step's gain is the type's accel applied once a frame, so an
// accel that overshoots the wanted speed makes the craft race ever faster.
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

constexpr int demo_speed_frame_ms = 40;
constexpr int demo_speed_frames = 250;
constexpr double demo_speed_goal_distance = 200000.0;
// The turn bleed and float rounding may leave a hair above the top speed.
constexpr float demo_speed_slack = 1.01f;

struct demo_flyer {
    std::string name;
    objdef def;
};

// The demo types that fly under their own power, read as the game reads them.
std::vector<demo_flyer> demo_flyers()
{
    std::vector<demo_flyer> flyers;
    if (!std::filesystem::exists(test_support::demo_data_dir() / "objdefs.dat"))
        return flyers;
    const test_support::DemoWorldTables tables;
    for (int i = 0; i < object_type_count; ++i) {
        const objdef& def = object_types[i];
        if ((def.flags & jump_test::moved_by_motion_step) != 0 && def.accel != 0.0f && def.vmax > 0)
            flyers.push_back({object_type_files[i].model_file != nullptr ? object_type_files[i].model_file : "", def});
    }
    return flyers;
}

class DemoCraftSpeedTest : public jump_test::JumpTest {
protected:
    void SetUp() override
    {
        flyers_ = demo_flyers();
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

    // The highest speed the craft reached closing from rest on a goal far ahead.
    float top_speed_toward_far_goal()
    {
        dynamic* const craft = make(sol_, {}, 10.0f);
        dynamic* const goal = make(sol_, {demo_speed_goal_distance, 0.0, 0.0}, 10.0f, jump_test::BODY);
        craft->move_mode = MOVE_FOLLOW;
        float top = 0.0f;
        for (int frame = 0; frame < demo_speed_frames; ++frame) {
            motion_vec_a = craft->pos;
            motion_vec_b = goal->pos;
            craft->goal_range = static_cast<float>(goal->pos.x - craft->pos.x);
            craft->hyperspace_jump(goal);
            craft->motion_step(demo_speed_frame_ms);
            top = std::max(top, craft->speed);
        }
        return top;
    }

    std::vector<demo_flyer> flyers_;
};

TEST_F(DemoCraftSpeedTest, NoDemoCraftOutrunsItsTypesTopSpeed)
{
    if (flyers_.empty())
        GTEST_SKIP() << "demo data not built";
    for (const demo_flyer& flyer : flyers_) {
        fly_as(flyer.def);
        const float top = top_speed_toward_far_goal();
        EXPECT_LE(top, static_cast<float>(flyer.def.vmax) * demo_speed_slack)
            << flyer.name << " accel " << flyer.def.accel;
        EXPECT_GE(top, static_cast<float>(flyer.def.vcruise)) << flyer.name << " never got going";
    }
}

}  // namespace
