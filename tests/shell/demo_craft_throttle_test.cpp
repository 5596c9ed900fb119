// The pilot's engines answer the throttle of every demo craft a player flies: full throttle takes
// the craft from rest out of the hover up to its top speed and never past it, and reverse thrust
// backs a fighter or shuttle that has slowed into the hover away even with a throttle of 100
// left set, as after a launch; the carrier, which leaves its start faster than the others, is still
// within its top speed there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/config_mgr.h"
#include "core/input_devices.h"
#include "core/object_types.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "platform/input/fake_input.h"
#include "shell/controller_input.h"
#include "shell/key_input.h"
#include "shell/manual_control.h"
#include "support/demo_world_tables.h"
#include "support/flight_kit.h"
#include "support/game_process.h"
#include "support/temp_dir.h"

namespace {

constexpr uint8_t throttle_test_s = 0x1F;
constexpr int throttle_test_frame_ms = 40;
constexpr int throttle_test_frames_per_second = 1000 / throttle_test_frame_ms;
// The hover ends once the craft backs faster than this.
constexpr float throttle_test_hover_exit = -50.0f;
// The speed the command craft leaves its start with, and the throttle it has once the launch ends.
constexpr double throttle_test_carrier_start = 500.0;
constexpr int32_t throttle_test_carrier_launched = 10;

struct throttle_test_flyer {
    std::string name;
    objdef def;
};

constexpr std::initializer_list<int16_t> throttle_test_launched = {OBJTYPE_FIGHTER, OBJTYPE_SHUTTLE};

bool throttle_test_flown_by_player(const objdef& def)
{
    return def.type == OBJTYPE_CARRIER || std::find(throttle_test_launched.begin(), throttle_test_launched.end(), def.type) != throttle_test_launched.end();
}

// The demo types a player flies, read as the game reads them.
std::vector<throttle_test_flyer> throttle_test_flyers()
{
    std::vector<throttle_test_flyer> flyers;
    const test_support::DemoWorldTables tables;
    for (int i = 0; i < object_type_count; ++i) {
        const objdef& def = object_types[i];
        if (throttle_test_flown_by_player(def) && def.accel != 0.0f)
            flyers.push_back({object_type_files[i].model_file != nullptr ? object_type_files[i].model_file : "", def});
    }
    return flyers;
}

class DemoCraftThrottle : public ::testing::Test {
protected:
    // The demo tables are read before the kit's own types replace the type table.
    void SetUp() override
    {
        built_ = std::filesystem::exists(test_support::demo_data_dir() / "objdefs.dat");
        if (built_)
            flyers_ = throttle_test_flyers();
        ASSERT_TRUE(config_mgr.setupDefaults());
        auto devices = std::make_unique<platform::FakeInput>();
        fake_ = devices.get();
        ASSERT_TRUE(config_mgr.initInput(nullptr, std::move(devices)));
        config_mgr.setController(controller_none);
        config_mgr.openJoystick();
        control_init();
        keyboard_open();
        kit_ = std::make_unique<test_support::FlightKit>();
    }

    void TearDown() override
    {
        fake_->keyboard = {};
        keyboard_open();
        thrust_key_active = 0;
        kit_.reset();
        player_craft = nullptr;
    }

    // Craft slot 1 with the demo type's drive, at rest with its engines on and the throttle set.
    dynamic* craft_as(const objdef& demo, int32_t throttle)
    {
        objdef& def = object_types[test_support::FLIGHT_FIGHTER];
        def.accel = demo.accel;
        def.vmax = demo.vmax;
        def.vmin = demo.vmin;
        def.vcruise = demo.vcruise;
        dynamic* const craft = kit_->make_slot(1, test_support::FLIGHT_FIGHTER, kit_->space());
        craft->vel = {};
        craft_control& control = *craft_control_of(craft);
        test_support::centre_pilot_controls(control);
        control.launch_flag = 0;
        control.autopilot = 0;
        control.throttle = throttle;
        // A thrust key released in an earlier flight would set the throttle to the speed.
        thrust_key_active = 0;
        player_craft = craft;
        return craft;
    }

    // One frame of the pilot's controls and the motion step; the forward speed after it.
    static float fly_frame(dynamic* craft)
    {
        manual_control(craft, throttle_test_frame_ms);
        motion_vec_a = craft->pos;
        craft->motion_step(throttle_test_frame_ms);
        craft->pos = motion_vec_a;
        return static_cast<float>(craft->vel.x);
    }

    bool built_ = false;
    std::vector<throttle_test_flyer> flyers_;
    test_support::TempDir dir_;
    test_support::ScopedWorkingDir in_dir_{dir_.path()};
    platform::FakeInput* fake_ = nullptr;
    std::unique_ptr<test_support::FlightKit> kit_;
};

TEST_F(DemoCraftThrottle, FullThrottleReachesTheTopSpeedAndNoFurther)
{
    if (!built_)
        GTEST_SKIP() << "demo data not built";
    ASSERT_FALSE(flyers_.empty());
    for (const throttle_test_flyer& flyer : flyers_) {
        SCOPED_TRACE(flyer.name + " accel " + std::to_string(flyer.def.accel));
        dynamic* const craft = craft_as(flyer.def, flyer.def.vmax);
        float top = 0.0f;
        for (int frame = 0; frame < 60 * throttle_test_frames_per_second; ++frame)
            top = std::max(top, fly_frame(craft));
        EXPECT_LE(top, static_cast<float>(flyer.def.vmax));
        EXPECT_GE(top, 0.9f * static_cast<float>(flyer.def.vmax));
    }
}

TEST_F(DemoCraftThrottle, ReverseThrustBacksAHoveringCraftAwayAgainstAThrottleOf100)
{
    if (!built_)
        GTEST_SKIP() << "demo data not built";
    ASSERT_FALSE(flyers_.empty());
    for (const throttle_test_flyer& flyer : flyers_) {
        if (flyer.def.type == OBJTYPE_CARRIER)
            continue;
        SCOPED_TRACE(flyer.name + " accel " + std::to_string(flyer.def.accel));
        dynamic* const craft = craft_as(flyer.def, 100);
        fake_->press_key(throttle_test_s);
        float slowest = 0.0f;
        for (int frame = 0; frame < 10 * throttle_test_frames_per_second; ++frame)
            slowest = std::min(slowest, fly_frame(craft));
        fake_->keyboard = {};
        EXPECT_LT(slowest, throttle_test_hover_exit) << "the craft never left the hover backwards";
    }
}

// The speed read-out shows the forward speed: after the launch the carrier slows from its start
// speed toward its throttle and never shows more than its top speed.
TEST_F(DemoCraftThrottle, TheCarrierLeavesItsStartWithinItsTopSpeed)
{
    if (!built_)
        GTEST_SKIP() << "demo data not built";
    const auto carrier = std::find_if(flyers_.begin(), flyers_.end(),
        [](const throttle_test_flyer& flyer) { return flyer.def.type == OBJTYPE_CARRIER; });
    ASSERT_NE(carrier, flyers_.end());
    dynamic* const craft = craft_as(carrier->def, throttle_test_carrier_launched);
    craft->vel = {throttle_test_carrier_start, 0.0, 0.0};
    float top = static_cast<float>(craft->vel.x);
    for (int frame = 0; frame < 10 * throttle_test_frames_per_second; ++frame)
        top = std::max(top, fly_frame(craft));
    EXPECT_LE(top, static_cast<float>(carrier->def.vmax));
}

}  // namespace
