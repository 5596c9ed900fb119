/*
 * Feeds raw joystick, mouse and hat values through config_mgr and checks what the controller layer
 * makes of them: axis values, a throttle share, view changes and command codes. The fixture gives
 * a fake device to config_mgr and keeps a plain pointer for scripting it. A changed raw device
 * value counts only after pollDevices, and hats then need hat_poll before hat_commands can act on
 * the new direction. Views, hat memory and pointer position are globals, so set-up and tear-down
 * both return them to known values.
 */
#include "objects/flight_modes.h"
#include "shell/controller_input.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/config_mgr.h"
#include "draw/camera_view.h"
#include "objects/craft_slots.h"
#include "platform/input/fake_input.h"
#include "ship/comm_messages.h"
#include "shell/key_input.h"
#include "shell/window_proc.h"
#include "shell/window_size.h"
#include "support/object_kit.h"
#include "support/temp_dir.h"

namespace {

// The game's store on defaults, with a fake joystick of four axes and two hats.
class ControllerInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(config_mgr.setupDefaults());
        auto devices = std::make_unique<platform::FakeInput>();
        // initInput takes the device over, so the scripting pointer has to be taken before the
        // move empties devices.
        fake = devices.get();
        fake->controllers = {platform::ControllerType::joystick};
        fake->joystick_caps = {4, 12, 2};
        ASSERT_TRUE(config_mgr.initInput(nullptr, std::move(devices)));
        use_controller(controller_joystick);
        window_unfocused = 0;
        iod_on = 0;
        view_mode = 1;
        external_view_on = 0;
        hat1_last_preset = hat_centred;
        input_control = {};
        // Set after the struct is cleared, which would overwrite them. With both hats remembered
        // as centred, a test's first deflection counts as a new press.
        input_control.hat0_prev = input_control.hat1_prev = hat_centred;
        keyboard_open();
    }
    void TearDown() override
    {
        window_unfocused = 0;
        // The hats move the views; a later test finds the cockpit view it expects.
        view_mode = 1;
        external_view_on = 0;
        external_view_mode = 0;
        view_yaw = 0;
        hat1_last_preset = hat_centred;
        keyboard_open();
        // Centring the joystick says so on the comm line.
        comm_messages_flush();
    }

    // control_init also puts axis_centre back to zero, so a change of controller drops an earlier
    // centring.
    void use_controller(int controller)
    {
        config_mgr.setController(controller);
        config_mgr.openJoystick();
        control_init();
    }

    // Angles are hundredths of a degree clockwise from up, so 9000 is right. The poll must precede
    // hat_poll, which would otherwise decode the earlier angles; hat_commands is left to the
    // caller.
    void set_hats(uint32_t hat0, uint32_t hat1)
    {
        fake->joystick.pov[0] = hat0;
        fake->joystick.pov[1] = hat1;
        config_mgr.pollDevices();
        hat_poll();
    }

    // Reading stops at code 0, the sign of an empty queue. The codes are used up, so a second call
    // returns only what was pushed in between.
    std::vector<int> pushed()
    {
        std::vector<int> codes;
        for (int code = read_command_key(); code != 0; code = read_command_key())
            codes.push_back(code);
        return codes;
    }

    test_support::TempDir dir;
    test_support::ScopedWorkingDir in_dir{dir.path()};
    platform::FakeInput* fake = nullptr;
};

// The sign is reversed on the way out. Inside the dead zone, 250 for the joystick and 25 for the
// gamepad, the value is squared and divided by the zone's width, so it meets the linear part
// without a jump: 25 x 25 / 25 = 25.
TEST_F(ControllerInput, StickAxesHaveASoftDeadZoneAndClamp)
{
    struct Case {
        int controller;
        int raw;
        int expected;
    };
    const Case cases[] = {
        {controller_joystick, -100, 40},   // 100 x 100 / 250
        {controller_joystick, -300, 300},
        {controller_joystick, 100, -40},
        {controller_joystick, -1000, 1000},  // no clamp on a joystick
        {controller_joystick, 0, 0},
        {controller_gamepad, -800, 500},
        {controller_gamepad, 800, -500},
        {controller_gamepad, -20, 16},    // 20 x 20 / 25
        {controller_gamepad, -25, 25},
    };
    for (const Case& c : cases) {
        use_controller(c.controller);
        fake->joystick.x = c.raw;
        config_mgr.pollDevices();
        EXPECT_EQ(input_axis(0), c.expected) << c.controller << " " << c.raw;
    }
}

// input_axis works from the distance to the stored centre: with the centre at 400, a raw 100 gives
// 400 - 100 = 300, outside the dead zone and so unscaled.
TEST_F(ControllerInput, CentringMovesTheJoysticksZero)
{
    fake->joystick.y = 400;
    config_mgr.pollDevices();
    joystick_centre();
    EXPECT_EQ(axis_centre[1], 400);
    EXPECT_EQ(input_axis(1), 0);
    fake->joystick.y = 100;
    config_mgr.pollDevices();
    EXPECT_EQ(input_axis(1), 300);
    control_init();
    EXPECT_EQ(axis_centre[1], 0);
}

// The screen edge is full deflection, 500, on both axes. Near the middle the dead zone of 25
// applies: 20 pixels off centre give 20 x 20 / 25 = 16.
TEST_F(ControllerInput, MouseAxesFollowThePointerInMouseFlight)
{
    use_controller(controller_mouse);
    screen_width = 1000;
    screen_height = 800;
    aim_center_y = 400;
    mouse_y = 400;
    struct Case {
        int x;
        int expected;
    };
    const Case cases[] = {{1000, 500}, {500, 0}, {520, 16}, {480, -16}, {0, -500}};
    iod_on = 1;
    for (const Case& c : cases) {
        mouse_x = c.x;
        EXPECT_EQ(input_axis(0), c.expected) << c.x;
    }
    mouse_x = 500;
    mouse_y = 0;
    EXPECT_EQ(input_axis(1), -500);  // MouseInvertY is on by default
    mouse_invert_y = 0;
    EXPECT_EQ(input_axis(1), 500);
    EXPECT_EQ(input_axis(3), 0);
    // View mode 32 stops the pointer from steering even in mouse flight. The view is put back
    // before iod_on is cleared, so the last check tests that switch alone.
    view_mode = 32;
    EXPECT_EQ(input_axis(1), 0);
    view_mode = 1;
    iod_on = 0;
    EXPECT_EQ(input_axis(1), 0);
}

TEST_F(ControllerInput, UnfocusedWindowKeepsTheLastValues)
{
    fake->joystick.x = -300;
    config_mgr.pollDevices();
    // This read, made while focused, gives the 300 that the later read must repeat although 900
    // has been polled since.
    EXPECT_EQ(input_axis(0), 300);
    window_unfocused = 1;
    fake->joystick.x = 900;
    config_mgr.pollDevices();
    EXPECT_EQ(input_axis(0), 300);
    EXPECT_EQ(input_axis(7), 0);
}

TEST_F(ControllerInput, AJoystickWithoutTwoAxesSwitchesControllersOff)
{
    fake->joystick_caps = {1, 4, 0};
    use_controller(controller_joystick);
    EXPECT_EQ(input_axis(0), 0);
    EXPECT_EQ(config_mgr.getController(), controller_none);
    EXPECT_EQ(input_axis(0), 0);
}

// Axis z runs from -1000 for full to 1000 for none, so 500 gives (1000 - 500) / 20 = 25. The
// slider counts only with z at 0: in the last case its -1000 is ignored.
TEST_F(ControllerInput, ThrottleFromTheThrottleAxisOrSlider)
{
    EXPECT_EQ(throttle_percent(), 100);  // the Throttle setting is off by default
    config_mgr.setInt("Throttle", 1);
    control_init();
    EXPECT_TRUE(has_joystick_throttle());
    struct Case {
        int z;
        int slider;
        int percent;
    };
    const Case cases[] = {{-1000, 0, 100}, {1000, 0, 0}, {0, 0, 50}, {0, -1000, 100}, {500, -1000, 25}};
    for (const Case& c : cases) {
        fake->joystick.z = c.z;
        fake->joystick.sliders[0] = c.slider;
        config_mgr.pollDevices();
        EXPECT_EQ(throttle_percent(), c.percent) << c.z << " " << c.slider;
    }
    use_controller(controller_none);
    EXPECT_EQ(throttle_percent(), 100);
}

TEST_F(ControllerInput, DeviceAbilities)
{
    EXPECT_TRUE(has_twist_axis());
    EXPECT_TRUE(has_primary_hat());
    EXPECT_TRUE(has_second_hat());
    EXPECT_FALSE(has_joystick_throttle());
    EXPECT_STREQ(input_device_name(), "Windows DirectInput");
    EXPECT_EQ(control_open(), 1);
}

// Halfway angles belong to neither neighbour: 4500 reads as centred. Angle 0 is up, so a released
// hat needs its own value, pov_centred.
TEST_F(ControllerInput, HatsReadOnlyTheFourExactDirections)
{
    const struct {
        uint32_t angle;
        int direction;
    } cases[] = {{0, hat_up}, {9000, hat_right}, {18000, hat_down}, {27000, hat_left},
        {4500, hat_centred}, {platform::pov_centred, hat_centred}};
    for (const auto& c : cases) {
        set_hats(c.angle, c.angle);
        EXPECT_EQ(input_control.hat0_dir, c.direction) << c.angle;
        EXPECT_EQ(input_control.hat1_dir, c.direction) << c.angle;
    }
}

// Three frames held left push 60 once. Going on to down, right and up without passing the centre
// still pushes 62, 61 and 59, since a change of direction is a press too.
TEST_F(ControllerInput, PrimaryHatSelectsViewsOncePerPress)
{
    input_control.hat_mode = 0;
    for (int frame = 0; frame < 3; ++frame) {
        set_hats(27000, platform::pov_centred);
        hat_commands();
    }
    EXPECT_EQ(pushed(), std::vector<int>{60});
    set_hats(platform::pov_centred, platform::pov_centred);
    hat_commands();
    set_hats(27000, platform::pov_centred);
    hat_commands();
    set_hats(18000, platform::pov_centred);
    hat_commands();
    set_hats(9000, platform::pov_centred);
    hat_commands();
    set_hats(0, platform::pov_centred);
    hat_commands();
    EXPECT_EQ(pushed(), (std::vector<int>{60, 62, 61, 59}));
}

TEST_F(ControllerInput, HatCommandsNeedTheJoystickAndNoPrompt)
{
    input_control.hat_mode = 0;
    external_view_on = 1;
    set_hats(27000, platform::pov_centred);
    hat_commands();
    EXPECT_TRUE(pushed().empty());
    external_view_on = 0;
    // The refused press may be remembered as the previous direction. Clearing it makes the next
    // 27000 a new press, so the empty queue is down to the gamepad.
    input_control.hat0_prev = hat_centred;
    use_controller(controller_gamepad);
    input_control.hat_mode = 0;
    set_hats(27000, platform::pov_centred);
    hat_commands();
    EXPECT_TRUE(pushed().empty());
}

// The first press opens the external view at that direction's preset, and the same direction after
// a release closes it. A different direction changes the preset and leaves the view open.
TEST_F(ControllerInput, SecondHatCyclesExternalPresetsAndBack)
{
    test_support::ObjectKit kit;
    kit.craft_slots();
    player_craft = &craft_slots[1];
    static_cast<craft_control&>(craft_slots[1]).is_fighter = 1;
    set_hats(platform::pov_centred, 27000);
    hat_commands();
    EXPECT_EQ(external_view_on, 1);
    EXPECT_EQ(external_view_mode, 1);
    EXPECT_EQ(view_yaw, 0xA0000000u);
    EXPECT_FLOAT_EQ(external_view_distance, 2.0f);
    set_hats(platform::pov_centred, platform::pov_centred);
    hat_commands();
    EXPECT_EQ(external_view_on, 1);
    set_hats(platform::pov_centred, 27000);
    hat_commands();
    EXPECT_EQ(external_view_on, 0);
    EXPECT_EQ(view_mode, 6);  // the fighter's forward view
    EXPECT_EQ(hat1_last_preset, hat_centred);
    const struct {
        uint32_t angle;
        uint32_t yaw;
    } presets[] = {{18000, 0x00100000}, {9000, 0x60000000}, {0, 0x80000000}};
    for (const auto& p : presets) {
        set_hats(platform::pov_centred, p.angle);
        hat_commands();
        EXPECT_EQ(view_yaw, p.yaw) << p.angle;
    }
    player_craft = nullptr;
}

// The mode goes from -1 to 0 and then alternates between 0 and 1. Entering 1 from a side view also
// pushes 59, the code the primary hat sends for up; in the external view the mode stays put.
TEST_F(ControllerInput, HatToggleSwitchesBetweenViewsAndDisplays)
{
    input_control.hat_mode = -1;
    hat_toggle();
    EXPECT_EQ(input_control.hat_mode, 0);
    view_mode = 2;  // a side cockpit view
    hat_toggle();
    EXPECT_EQ(input_control.hat_mode, 1);
    EXPECT_EQ(pushed(), std::vector<int>{59});
    hat_toggle();
    EXPECT_EQ(input_control.hat_mode, 0);
    EXPECT_TRUE(pushed().empty());
    external_view_on = 1;
    hat_toggle();
    EXPECT_EQ(input_control.hat_mode, 0);
}

}  // namespace
