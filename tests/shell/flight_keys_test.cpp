// The flight command handler in scripted frames: command codes, held keys and bound inputs
// against the player's fighter slot.
#include "shell/flight_keys.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/command_switches.h"
#include "core/config_mgr.h"
#include "core/input_devices.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "menus/command_state.h"
#include "menus/popup_menu.h"
#include "mission/save_file_globals.h"
#include "objects/craft_slots.h"
#include "objects/recorded_calls.h"
#include "objects/region_update.h"
#include "platform/input/fake_input.h"
#include "ship/comm_messages.h"
#include "ship/gamer.h"
#include "shell/controller_input.h"
#include "shell/flight_key_actions.h"
#include "shell/key_input.h"
#include "shell/keyboard_overlays.h"
#include "shell/window_proc.h"
#include "support/comm_keys.h"
#include "support/temp_dir.h"
#include "world/frame_clock.h"

namespace {

constexpr uint8_t flight_test_left_alt = 0x38;

// The player in a fighter (slot 1, top speed 300) in space, engines running, weapons armed,
// with a joystick of four axes, twelve buttons and one hat.
class FlightKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(config_mgr.setupDefaults());
        auto devices = std::make_unique<platform::FakeInput>();
        fake = devices.get();
        fake->controllers = {platform::ControllerType::joystick};
        fake->joystick_caps = {4, 12, 1};
        ASSERT_TRUE(config_mgr.initInput(nullptr, std::move(devices)));
        use_controller(controller_joystick);

        craft_slots_construct();
        craft = &craft_slots[1];
        craft->slot = 1;
        ctl = craft;
        craft->is_fighter = 1;
        craft->engine_on = 1;
        craft->weapons_armed = 1;
        craft->throttle = 0;
        craft->map_scale = 15;
        craft->mfd1_page = 0;
        craft->mfd_focus = 0;
        ctl->target = nullptr;
        type.vmax = 300;
        craft->objdef = &type;
        craft->region = &space;
        craft->pos = {};
        space.surface_kind = 0;
        player_craft = craft;
        gamer = &record;

        window_unfocused = 0;
        view_mode = 0;
        external_view_on = 0;
        overlay_state = overlay_none;
        comm_panel_mode = 0;
        open_menus = nullptr;
        map_region = nullptr;
        cheats_enabled = 0;
        keyboard_open();
        clear_frame_requests();
        missile_key_held = 0;
        flight_keys();  // settles the edge memory of earlier tests
        clear_recorded_calls();
    }
    void TearDown() override
    {
        fake->keyboard = {};
        fake->joystick = {};
        flight_keys();
        keyboard_open();
        player_craft = nullptr;
        gamer = nullptr;
        comm_messages_flush();
        comm_panel_mode = 0;
        cheats_enabled = 0;
        iod_on = iod_mode = 0;
        for (dynamic*& entry : priority_targets)
            entry = nullptr;
    }

    void use_controller(int controller)
    {
        config_mgr.setController(controller);
        config_mgr.openJoystick();
        control_init();
    }

    // One frame with these codes typed; the region update then takes the fire requests.
    void frame(std::initializer_list<int> codes = {})
    {
        for (int code : codes)
            push_command_key(code);
        flight_keys();
    }

    static void clear_frame_requests()
    {
        fire_gun_request = 0;
        fire_missile_request = 0;
    }

    void hold_button(int index, bool down)
    {
        fake->joystick.buttons[index] = down ? platform::input_pressed : 0;
    }

    test_support::TempDir dir;
    test_support::ScopedWorkingDir in_dir{dir.path()};
    platform::FakeInput* fake = nullptr;
    craft_slot* craft = nullptr;
    craft_control* ctl = nullptr;  // the slot's control tail, whose target is the player's
    objdef type;
    region space;
    GAMER_CLASS record;
};

TEST_F(FlightKeys, ACodeWithoutARowEndsTheFramesKeys)
{
    for (int stray : {13, 237}) {  // "=" and Alt+K
        craft->map_scale = 15;
        frame({stray, 26});
        EXPECT_EQ(craft->map_scale, 15) << stray;
        frame();
        EXPECT_EQ(craft->map_scale, 16) << stray;
    }
}

TEST_F(FlightKeys, CodesTakenWithoutEffectLetTheNextKeyThrough)
{
    frame({17, 259, 26});
    EXPECT_EQ(craft->map_scale, 16);
}

TEST_F(FlightKeys, SpaceWithKeyRepeatLaunchesOneMissilePerPress)
{
    int launches = 0;
    auto space_frame = [&](bool typed) {
        frame(typed ? std::initializer_list<int>{57} : std::initializer_list<int>{});
        launches += fire_missile_request;
        clear_frame_requests();
    };
    for (int i = 0; i < 5; ++i)
        space_frame(true);
    EXPECT_EQ(launches, 1);
    space_frame(false);
    space_frame(true);
    EXPECT_EQ(launches, 2);
}

TEST_F(FlightKeys, AHeldJoystickFireButtonRequestsGunFireEveryFrame)
{
    config_mgr.parseBinding(17, "BUTTON 1");
    hold_button(0, true);
    for (int i = 0; i < 3; ++i) {
        frame();
        EXPECT_EQ(fire_gun_request, 1) << i;
        clear_frame_requests();
    }
    hold_button(0, false);
    frame();
    EXPECT_EQ(fire_gun_request, 0);
}

TEST_F(FlightKeys, GamepadCycleWeaponHeldSelectsOnce)
{
    use_controller(controller_gamepad);
    config_mgr.parseBinding(100, "BUTTON 2");
    hold_button(1, true);
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(recorded_count("hud_cycle_weapon"), 1);
    hold_button(1, false);
    frame();
    hold_button(1, true);
    frame();
    EXPECT_EQ(recorded_count("hud_cycle_weapon"), 2);
}

TEST_F(FlightKeys, GamepadNextTargetActsOnRelease)
{
    use_controller(controller_gamepad);
    config_mgr.parseBinding(102, "BUTTON 3");
    hold_button(2, true);
    frame();
    frame();
    EXPECT_EQ(recorded_count("radar_select_target"), 0);
    hold_button(2, false);
    frame();
    ASSERT_EQ(recorded_count("radar_select_target"), 1);
    EXPECT_EQ(find_recorded("radar_select_target")->amount, 2);
}

TEST_F(FlightKeys, ALeftAltTapTogglesMouseFlightButAltWithAKeyDoesNot)
{
    use_controller(controller_mouse);
    iod_on = 0;
    fake->press_key(flight_test_left_alt);
    frame();
    fake->release_key(flight_test_left_alt);
    frame();
    EXPECT_EQ(iod_on, 1);

    fake->press_key(flight_test_left_alt);
    frame({249});  // Alt+N
    fake->release_key(flight_test_left_alt);
    frame();
    EXPECT_EQ(iod_on, 1);
}

TEST_F(FlightKeys, MouseFlightNeedsTheMouseController)
{
    iod_on = 1;
    frame();
    EXPECT_EQ(iod_on, 0);
}

TEST_F(FlightKeys, TabStartsTheInformationDisplayThenWalksThePriorityListAndWraps)
{
    dynamic first;
    dynamic second;
    priority_targets[1] = &first;
    priority_targets[4] = &second;
    hud_alert_timers[hud_info_timer] = 0;
    frame({15});
    EXPECT_EQ(hud_alert_timers[hud_info_timer], 4000);
    EXPECT_EQ(ctl->target, nullptr);
    const dynamic* expected[] = {&first, &second, &first};
    for (const dynamic* target : expected) {
        frame({15});
        EXPECT_EQ(ctl->target, target);
    }
    hud_alert_timers[hud_info_timer] = 0;
}

TEST_F(FlightKeys, MapScaleStaysWithinItsLimits)
{
    struct Case {
        uint8_t surface;
        int start;
        int key;
        int presses;
        int expected;
    };
    const Case cases[] = {
        {0, 24, 26, 4, 26},  // "[" in space stops at 26
        {7, 17, 26, 4, 19},  // on a surface at 19
        {0, 12, 27, 4, 10},  // "]" stops at 10
        {7, 30, 26, 1, 30},  // above the limit "[" does nothing
    };
    for (const Case& c : cases) {
        space.surface_kind = c.surface;
        craft->map_scale = c.start;
        for (int i = 0; i < c.presses; ++i)
            frame({c.key});
        EXPECT_EQ(craft->map_scale, c.expected) << c.surface << " " << c.key;
    }
}

TEST_F(FlightKeys, DigitsOnTheFilterPageToggleContactClasses)
{
    craft->mfd1_page = 7;
    struct Case {
        int display_mode;
        int digit_code;  // 2 = key 1 .. 10 = key 9, 11 = key 0
        int32_t before;
        int32_t after;
    };
    const Case cases[] = {
        {3, 9, 0x10000, 0x7F0000},
        {3, 10, 0x7F0004, 0x4},
        {3, 2, 0x10000, 0},
        {3, 11, 0x30000, 0x30000},
        {0, 9, 0x8, 0x80},
        {0, 11, 0, 0x4},
        {0, 6, 0, 0x4000},
        {0, 7, 0x2000, 0},
    };
    for (const Case& c : cases) {
        ctl->target_display_mode = static_cast<uint8_t>(c.display_mode);
        craft->rtm_filter = c.before;
        frame({c.digit_code});
        EXPECT_EQ(craft->rtm_filter, c.after) << c.display_mode << " " << c.digit_code;
        EXPECT_EQ(craft->throttle, 0);
    }
}

TEST_F(FlightKeys, DigitsSetTheThrottleShare)
{
    struct Case {
        int code;
        int throttle;
    };
    // The share is taken with a single-precision hundredth, so whole results come out one below.
    const Case cases[] = {{10, 299}, {11, 0}, {7, 149}, {2, 2}};
    for (const Case& c : cases) {
        frame({c.code});
        EXPECT_EQ(craft->throttle, c.throttle) << c.code;
        EXPECT_EQ(hover_speed_set, c.throttle) << c.code;
    }
}

TEST_F(FlightKeys, ReturnToSpaceBelowTheCeilingIsRefusedUnlessCheatsAreOn)
{
    space.surface_kind = 7;
    craft->pos.z = 100.0;
    frame({110});
    EXPECT_EQ(test_support::comm_texts_asked(), std::vector<std::string>{"TRANSIT_RTS_TOO_LOW"});

    clear_recorded_calls();
    cheats_enabled = 1;
    frame({110});
    EXPECT_EQ(test_support::comm_texts_asked(), std::vector<std::string>{"MAINLOOP_RETURN_TO_SPACE"});

    clear_recorded_calls();
    cheats_enabled = 0;
    craft->pos.z = 5000.0;
    frame({110});
    EXPECT_EQ(test_support::comm_texts_asked(), std::vector<std::string>{"MAINLOOP_RETURN_TO_SPACE"});
}

TEST_F(FlightKeys, HatModeHeldTogglesEveryQuarterSecond)
{
    config_mgr.parseBinding(16, "BUTTON 4");
    hold_button(3, true);
    command_holdoff[holdoff_hat_mode] = 0.0f;
    input_control.hat_mode = 0;
    int toggles = 0;
    int mode = input_control.hat_mode;
    for (int i = 0; i < 8; ++i) {  // 0.1 s frames
        frame();
        toggles += input_control.hat_mode != mode;
        mode = input_control.hat_mode;
        command_holdoff[holdoff_hat_mode] -= 0.1f;
    }
    EXPECT_EQ(toggles, 3);  // at 0, 0.3 and 0.6 s
}

TEST_F(FlightKeys, QuickSaveAsksOutsideInstantAction)
{
    record.gameMode = 0;
    frame({534});
    EXPECT_EQ(test_support::comm_texts_asked(), std::vector<std::string>{"MAINLOOP_QUICKSAVEGAME"});
    clear_recorded_calls();
    record.gameMode = game_mode_instant_action;
    frame({534});
    EXPECT_TRUE(test_support::comm_texts_asked().empty());
}

TEST_F(FlightKeys, AWaitingQuestionTakesOneKeyAFrameUntilAnswered)
{
    comm_node question;
    question.state = 0;
    question.timer = 0;
    comm_channels[0] = &question;
    comm_panel_mode = 1;
    frame({26, 21});
    EXPECT_EQ(craft->map_scale, 15);
    EXPECT_EQ(comm_panel_mode, 1);
    frame();
    EXPECT_EQ(comm_panel_mode, 0);
    comm_channels[0] = nullptr;
    frame({26});
    EXPECT_EQ(craft->map_scale, 16);
}

TEST_F(FlightKeys, CheatRowsKeepTheirGuard)
{
    pause_count = 0;
    weather_override[0] = 0;
    frame({331, 438});
    EXPECT_EQ(pause_count, 0u);
    EXPECT_EQ(weather_override[0], 0);
    cheats_enabled = 1;
    frame({331, 437});
    EXPECT_EQ(pause_count, 1u);
    EXPECT_EQ(weather_override[0], 6);
    frame({331, 438});
    EXPECT_EQ(pause_count, 0u);
    EXPECT_EQ(weather_override[0], 0);
}

TEST_F(FlightKeys, EscapeOpensTheOrdersOverlayInTheSameFrame)
{
    frame({1});
    EXPECT_EQ(overlay_state, overlay_none);  // no target: the overlay closes at once
    dynamic target;
    ctl->target = &target;
    frame({1});
    EXPECT_EQ(overlay_state, overlay_refusal_menu);
    frame({1});
    EXPECT_EQ(overlay_state, overlay_none);
    menu_close_all();
}

}  // namespace
