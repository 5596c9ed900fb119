// The flight command handler in scripted frames: command codes, held keys and bound inputs
// against the player's fighter slot.
#include "objects/flight_modes.h"
#include "shell/flight_keys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "computers/perscan.h"
#include "computers/perscan_screen.h"
#include "core/asset_manager.h"
#include "core/command_switches.h"
#include "core/config_mgr.h"
#include "core/frame_clock.h"
#include "core/input_devices.h"
#include "core/item_defs.h"
#include "core/object_types.h"
#include "core/recorded_calls.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "draw/scene_view.h"
#include "menus/popup_menu.h"
#include "mission/save_file_globals.h"
#include "model/dv_model.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/region_update.h"
#include "objects/weapon_records.h"
#include "platform/input/fake_input.h"
#include "shell/controller_input.h"
#include "shell/flight_key_actions.h"
#include "shell/frame_loop.h"
#include "shell/key_input.h"
#include "shell/keyboard_overlays.h"
#include "shell/window_proc.h"
#include "ship/comm_messages.h"
#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "ship/screens.h"
#include "support/asset_classes.h"
#include "support/comm_keys.h"
#include "support/object_kit.h"
#include "support/temp_dir.h"
#include "world/command_state.h"
#include "world/contact_list.h"
#include "world/region_load.h"
#include "world/region_tios.h"
#include "world/waypoint_sets.h"

namespace {

constexpr uint8_t flight_test_left_alt = 0x38;

// The player in a fighter (slot 1, top speed 300) in space, engines running, weapons armed,
// with a joystick of four axes, twelve buttons and one hat.
class FlightKeys : public ::testing::Test {
protected:
    // Builds the fighter by hand in slot 1, which only points to the fixture's type and region.
    // The handler also reads many globals, among them the view, overlay, comm panel and cheats, so
    // these are set to the plain cockpit case.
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
        // A scale of 15 lies inside the limits, so one press of "[" shows as 16. Several tests use
        // it to tell whether a key was acted on.
        craft->map_scale = 15;
        // Not page 7, where the digit keys change the contact filter instead of the throttle.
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
        // Comes last, so that texts asked for during set-up do not turn up in a test's
        // comm_texts_asked.
        clear_recorded_calls();
    }
    // The devices are emptied first and the handler runs once more while the craft and record are
    // still set, so that inputs held at the end of a test are seen as released. Only then are the
    // globals that point into the fixture cleared.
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
        // The Tab test enters its own local objects here, and they are gone by now.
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
        // Codes are queued in order before the handler runs, and the queue outlives the call, so
        // what one frame leaves unread is taken by a later one. Held keys and buttons need no poll
        // here, as flight_keys picks up the fake's state itself.
        for (int code : codes)
            push_command_key(code);
        flight_keys();
    }

    // Does the region update's part between frames. Without it a request from an earlier frame
    // would be counted again.
    static void clear_frame_requests()
    {
        fire_gun_request = 0;
        fire_missile_request = 0;
    }

    // Buttons count from 0 here and from 1 in a binding, so index 0 answers to "BUTTON 1".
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

// An unknown code stops the reading for that frame but does not empty the queue: the 26 behind it
// leaves the scale at 15, then raises it to 16 in the next frame, which is given no codes of its
// own.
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

// Unlike the stray codes above, 17 and 259 do not stop the reading, so 26 is reached in the same
// frame.
TEST_F(FlightKeys, CodesTakenWithoutEffectLetTheNextKeyThrough)
{
    frame({17, 259, 26});
    EXPECT_EQ(craft->map_scale, 16);
}

// Key repeat types 57 again in each frame while Space is down, and only the first of the five may
// launch. A single frame without the code counts as a release, so the next 57 launches the second
// missile.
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

// Gun fire has no edge, unlike the missile key: the request is raised anew in each frame the
// button is down. Clearing it between frames proves that it is not one left over.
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
    // Two kinds of missile in the fighter's loadout; each selection steps to the next kind. The
    // player's class lacks no system, and with the command craft stowed the fighter goes by it, so
    // its missile system is fitted.
    test_support::command_first_asset_class(record, "CLASS\n{\n    ASSET { fighter, alliance, FIGHTER, FIGHTER.3D, 0 }\n}\n");
    // The slot only borrows these two locals, so its pointers to them are set back to null at the
    // end of the test.
    lock_record selection;
    tube launcher{};
    craft->mtd_states = &selection;
    craft->tubes = &launcher;
    // The loadout is emptied first, so that the two missiles set below are all there is to select:
    // place 0 first, then place 1.
    for (int16_t& item : record.fighters[0].loadout)
        item = no_item;
    record.fighters[0].loadout[0] = 262;
    record.fighters[0].loadout[1] = 270;
    const auto selected = [&] { return static_cast<int8_t>(selection.weapon_slot); };

    use_controller(controller_gamepad);
    config_mgr.parseBinding(100, "BUTTON 2");
    // Five frames with the button down make one selection. It takes a frame with the button up,
    // then a new press, to step on.
    hold_button(1, true);
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(selected(), 0);
    hold_button(1, false);
    frame();
    hold_button(1, true);
    frame();
    EXPECT_EQ(selected(), 1);
    craft->mtd_states = nullptr;
    craft->tubes = nullptr;
    asset_manager.parse("");
}

// The target outlasts both frames with the button down and goes in the frame that first sees it
// up. A contact_count of -1 means an empty list, so nothing takes the dropped target's place.
TEST_F(FlightKeys, GamepadNextTargetActsOnRelease)
{
    // No contact is listed, so the selection drops a target and picks nothing.
    dynamic stale;
    ctl->target = &stale;
    contact_count = -1;
    use_controller(controller_gamepad);
    config_mgr.parseBinding(102, "BUTTON 3");
    hold_button(2, true);
    frame();
    frame();
    EXPECT_EQ(ctl->target, &stale);
    hold_button(2, false);
    frame();
    EXPECT_EQ(ctl->target, nullptr);
}

// The toggle is decided when Alt comes up. With no code typed since it went down, iod_on flips;
// the 249 typed in the second round makes Alt part of a key combination, so the release leaves
// iod_on at 1.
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

// SetUp has selected the joystick, and one frame without any key is enough to switch mouse flight
// off.
TEST_F(FlightKeys, MouseFlightNeedsTheMouseController)
{
    iod_on = 1;
    frame();
    EXPECT_EQ(iod_on, 0);
}

// While the timer is at 0, Tab only starts it at 4000 and leaves the target alone. Once it runs,
// each Tab goes to the next filled entry: from 1 over the empty 2 and 3 to 4, then round to 1
// again.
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

// Each press moves the scale by one until the limit: from 24, four presses of "[" stop at 26 after
// two steps. A scale already past the limit is left alone and not pulled back, so 30 on a surface
// stays 30.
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

// The display mode decides which bits a digit works on. In mode 3, key 8 sets the whole group
// 0x7F0000, key 9 clears that group but keeps other bits, so 0x7F0004 becomes 4, key 1 turns off
// 0x10000 and key 0 does nothing. In mode 0, key 8 replaces 0x8 by 0x80.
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
        // Off this page the same digits set the throttle, so it must still be at rest.
        EXPECT_EQ(craft->throttle, 0);
    }
}

// A code is its digit plus one, with 11 for key 0. Key 9 asks for the whole top speed of 300, key
// 6 for half and key 1 for a hundredth. As 0.01f lies just under a hundredth, key 1 gives slightly
// less than 3, which is cut to 2.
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

// On a surface the key depends on height: 100 is too low and 5000 is enough, while cheats lift the
// limit. The recorded calls are cleared between the steps because comm_texts_asked would otherwise
// still list the earlier texts.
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

// A toggle sets a hold-off of a quarter second, and the next has to wait until it has run out.
// After the toggle in frame 0 the later frames find 0.15, 0.05 and -0.05 left, so frame 3 toggles,
// and frame 6 after it.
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
        // No frame loop runs here, so the test takes the time off the hold-off itself.
        command_holdoff[holdoff_hat_mode] -= 0.1f;
    }
    EXPECT_EQ(toggles, 3);  // at 0, 0.3 and 0.6 s
}

// In instant action the key is met with silence: no text is asked for, not even a refusal.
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

// The panel takes keys ahead of the flight commands. 26 is no answer, so it is used up without
// changing the map scale, and 21 waits in the queue. The next frame is given no codes because it
// reads that 21, which answers the question and closes the panel.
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

// With cheats off neither code has an effect. With cheats on, 331 switches pause_count between 0
// and 1, while 437 sets the weather override to 6 and 438 sets it back to 0.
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

// The overlay is opened and also run within the frame that reads the key. Without a target it has
// therefore closed again by the time frame returns, and with one it is already at the refusal
// menu, which a second Escape closes.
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

// X and "," / "." on the second display's waypoint page work on the craft's waypoint set; with
// another focus or page X forgets the target.
TEST_F(FlightKeys, WaypointPageKeysEditTheCraftsWaypointSet)
{
    struct Case {
        const char* what;
        uint8_t focus;
        uint8_t page;
        int code;
        int selected_after;
        int count_after;
        double second_x_after;  // where the second waypoint is
        bool target_kept;
    };
    // The set starts with waypoints at x 0, 1000 and 2000, the middle one selected. Deleting that
    // one moves the last down, so place 1 then holds 2000 while the selection stays at 1. X needs
    // both focus 1 and page 1 for this; with either one different it clears the target instead.
    const Case cases[] = {
        {"X deletes the waypoint last reached", 1, 1, 45, 1, 2, 2000.0, true},
        {"X on another page clears the target", 1, 2, 45, 1, 3, 1000.0, false},
        {"X with the first display focused clears the target", 0, 1, 45, 1, 3, 1000.0, false},
        {". selects the next waypoint", 1, 1, 52, 2, 3, 1000.0, true},
        {", selects the previous waypoint", 1, 1, 51, 0, 3, 1000.0, true},
    };
    dynamic target;
    for (const Case& c : cases) {
        waypoint_set_reset(1);
        waypoint_set& set = waypoint_sets[1];
        for (int n = 0; n < 3; ++n) {
            set.kind[n] = WAYPOINT_FIXED;
            set.action[n] = WAYPOINT_PROCEED;
            set.pos[n] = {n * 1000.0, 0.0, 0.0};
        }
        set.selected = 1;
        set.active = 1;
        ctl->target = &target;
        // Clearing the target also resets nav_region to -1. The 4 is there so that the reset can
        // be told from a craft that had none.
        craft->nav_region = 4;
        ctl->mfd_focus = c.focus;
        ctl->mfd2_page = c.page;
        frame({c.code});
        EXPECT_EQ(waypoint_count(1), c.count_after) << c.what;
        EXPECT_EQ(set.selected, c.selected_after) << c.what;
        EXPECT_EQ(set.pos[1].x, c.second_x_after) << c.what;
        EXPECT_EQ(ctl->target == &target, c.target_kept) << c.what;
        EXPECT_EQ(craft->nav_region, c.target_kept ? 4 : -1) << c.what;
    }
    waypoint_set_reset(1);
}

// With the waypoint page in focus the key belongs to that page even when there is nothing to step
// to. The empty contact list makes a slip visible: a target selection would drop the kept target
// and find no other.
TEST_F(FlightKeys, WaypointStepsWithoutAWaypointSetChangeNothing)
{
    waypoint_set_reset(1);
    ctl->mfd_focus = 1;
    ctl->mfd2_page = 1;
    dynamic kept;
    ctl->target = &kept;
    contact_count = -1;
    frame({52});
    EXPECT_EQ(waypoint_sets[1].selected, -1);
    EXPECT_EQ(ctl->target, &kept) << "no target selection either";
    ctl->target = nullptr;
}

// The tractor fails in each case, as there is no target. The report needs two things at once, the
// command craft and its officer in crew place 1 on station, and the last two cases each take one
// away.
TEST_F(FlightKeys, AFailedTractorOnTheCommandCraftIsReportedOnlyWithItsOfficerOnStation)
{
    struct Case {
        uint8_t command_craft;
        int16_t assignment;
        bool reported;
    };
    const Case cases[] = {{1, ASSIGN_ON_STATION, true}, {1, ASSIGN_OFF_DUTY, false}, {0, ASSIGN_ON_STATION, false}};
    for (const Case& c : cases) {
        // The record owns the officer once it is moved in, so each case replaces the one before.
        auto officer = std::make_unique<FLIGHT_OFFICER_CLASS>();
        officer->flags = PERSON_ACTIVE;
        officer->assignment = c.assignment;
        record.crew[1] = std::move(officer);
        ctl->is_command_craft = c.command_craft;
        clear_recorded_calls();
        frame({46});  // nothing to lock on
        EXPECT_EQ(test_support::comm_texts_asked(),
            c.reported ? std::vector<std::string>{"MAINLOOP_TRACTOR_FAIL"} : std::vector<std::string>{})
            << int(c.command_craft) << " " << c.assignment;
    }
    ctl->is_command_craft = 0;
    record.crew[1].reset();
}

// Ctrl+F: a gate is flown into, a planet entered, anything else pursued; Alt+Shift+J jumps through
// a gate at once, with cheats on.
TEST_F(FlightKeys, GateItemsAreFlownIntoAndJumpedThroughWithCheats)
{
    dynamic gate;
    gate.region = &space;
    // The region's item entry makes the object a gate, not anything in the object itself. The
    // array is local and only lent to the region, which is why items and item_count are reset at
    // the end.
    region_item items[1];
    items[0].object = &gate;
    items[0].type = REGION_ITEM_JUMPGATE;
    space.items = items;
    space.item_count = 1;
    ctl->target = &gate;

    frame({433});
    EXPECT_EQ(craft->ai_state, AI_STATE_COLLIDE);

    // This gate links to no region, so the jump it leads to leaves the craft where it is.
    frame({336});
    cheats_enabled = 1;
    frame({336});
    EXPECT_EQ(craft->region, &space);
    cheats_enabled = 0;

    // No item entry names this object, so 433 sets the craft to pursue it rather than to fly into
    // it.
    dynamic other;
    ctl->target = &other;
    frame({433, 336});
    EXPECT_EQ(craft->ai_state, AI_STATE_PURSUE);
    space.items = nullptr;
    space.item_count = 0;
}

TEST_F(FlightKeys, AltXWakesADormantTargetWithItsModelWhole)
{
    // The key acts on the viewed object before the target; an earlier frame may have left one.
    viewed_object = nullptr;
    cheats_enabled = 1;
    // The target starts out vanished, with dormant time left and its model's debris clock running.
    // Waking it has to reset all three, or it would be active again with a model still coming
    // apart.
    objdef sleeper_type;
    sleeper_type.dormant_ms = 30;
    dynamic sleeper;
    sleeper.objdef = &sleeper_type;
    sleeper.status = STATUS_VANISHED;
    sleeper.dormant_ms = 12;
    sleeper.model_instance = test_support::model_node("WRECK").release();
    sleeper.model_instance->debrisClock = 500;
    ctl->target = &sleeper;
    frame({245});
    EXPECT_EQ(sleeper.status, STATUS_ACTIVE);
    EXPECT_EQ(sleeper.dormant_ms, 0);
    EXPECT_EQ(sleeper.model_instance->debrisClock, 0);
}

// The displayed name leaves out the final letter of the region's own: "OrionZ" is shown as
// "Orion". The region points to a local array, so its name is set to null before the test ends.
TEST_F(FlightKeys, NavitronOpensOnTheRegionsDisplayName)
{
    char name[] = "OrionZ";
    space.name = name;
    frame({249});
    EXPECT_EQ(active_screen, screen_navitron);
    EXPECT_STREQ(screen_reason, "Orion");
    space.name = nullptr;
    active_screen = screen_flight;
}

// Alt+P sets up the personnel screen as it opens while no message is shown; with the screen open
// any key only closes it.
TEST_F(FlightKeys, PersonnelScreenIsSetUpUnlessAMessageIsOnThePanel)
{
    struct Case {
        int open_before;
        int16_t message_state;  // -99 none
        bool set_up;
    };
    // The key flips perscan_open in each case; what differs is layoutPending, the mark of the
    // set-up. A message that is only queued does not prevent it, but one in state 0 does, and so
    // does a key press that closes the screen.
    const Case cases[] = {{0, -99, true}, {0, comm_state_queued, true}, {0, 0, false}, {1, -99, false}};
    for (const Case& c : cases) {
        comm_node message;
        message.state = c.message_state;
        comm_channels[3] = c.message_state != -99 ? &message : nullptr;
        perscan_open = c.open_before;
        perscan_screen.layoutPending = false;
        frame({225});
        EXPECT_EQ(perscan_open, 1 - c.open_before);
        EXPECT_EQ(perscan_screen.layoutPending, c.set_up) << c.open_before << " " << c.message_state;
        comm_channels[3] = nullptr;
    }
    perscan_open = 0;
}

// The second and third cases each change one condition of the first, which succeeds. The own craft
// is slot 2 while the player flies slot 1, so the refusal covers the player's other craft as well
// as the one being flown. The stranger's slot of -1 places it outside the craft slots.
TEST_F(FlightKeys, CtrlAltFSendsATargetAwayWithCheatsButNeverThePlayersOwnCraft)
{
    struct Case {
        uint8_t cheats;
        bool own_craft;
        bool flees;
    };
    // A carrier-launched fighter may withdraw, so only the key's own refusals keep it from leaving.
    constexpr int32_t carrier_launched = 0x20;
    objdef leaver_type;
    leaver_type.type = OBJTYPE_FIGHTER;
    leaver_type.flags = carrier_launched;
    const Case cases[] = {{1, false, true}, {0, false, false}, {1, true, false}};
    for (const Case& c : cases) {
        dynamic stranger;
        stranger.slot = -1;
        craft_slots[2].slot = 2;
        dynamic& target = c.own_craft ? static_cast<dynamic&>(craft_slots[2]) : stranger;
        // Slot 2 outlives the test, so its type and region are kept here and put back, leaving no
        // pointer to the local type.
        objdef* const kept_type = target.objdef;
        region* const kept_region = target.region;
        target.objdef = &leaver_type;
        target.region = &space;
        target.order = ORDER_NONE;
        cheats_enabled = c.cheats;
        ctl->target = &target;
        frame({633});
        EXPECT_EQ(target.order == ORDER_LEAVE, c.flees) << int(c.cheats) << " " << c.own_craft;
        target.objdef = kept_type;
        target.region = kept_region;
    }
    ctl->target = nullptr;
}

// The player's fighter in a loaded region of kit objects, for the debug and cheat rows that act
// on the whole region.
class FlightKeysInRegion : public FlightKeys {
protected:
    // These are indices into the list given to kit_.types in SetUp, and the class list uses them
    // too, so a new type has to take the same place here and there.
    enum : int { region_kit_none, region_kit_fighter, region_kit_shuttle, region_kit_missile, region_kit_pod };

    // The base set-up constructs the slots and has to come first. The kit's classes, types and
    // region name must exist before the region is loaded, and the craft is inserted last, once its
    // flags, status and orientation are set.
    void SetUp() override
    {
        // A fatal assertion leaves only the function it stands in, so a failure in the base set-up
        // has to be passed on here to stop this one too.
        ASSERT_NO_FATAL_FAILURE(FlightKeys::SetUp());
        using test_support::class_of;
        using test_support::object_type;
        kit_.classes({class_of("OBJECT", 0, {}), class_of("FIGHTER", region_kit_fighter, {"OBJECT"}),
            class_of("SHUTTLE", region_kit_shuttle, {"OBJECT"}), class_of("MISSILE", region_kit_missile, {"OBJECT"}),
            class_of("POD", region_kit_pod, {"OBJECT"})});
        kit_.types({object_type("NONE.3D", 0), object_type("FIGHTER.3D", OBJTYPE_FIGHTER),
            object_type("SHUTTLE.3D", OBJTYPE_SHUTTLE), object_type("MISSILE.3D", OBJTYPE_WEAPON, OBJDEF_FLAG_MUNITION),
            object_type("CARGO1.3D", OBJTYPE_CARGO)});
        kit_.regions({"Sol"});
        sol_ = region_load(kit_.region_named("Sol"), false, false);
        craft->region = sol_;
        // The formation test measures its distances in multiples of this radius.
        craft->radius = 10.0f;
        craft->flags = DYN_FLAG_PLACED | DYN_FLAG_LIVE;
        craft->status = STATUS_ACTIVE;
        frame3d_identity(craft->orient);
        sol_->insert_object(craft, nullptr);
    }

    // The regions go first, while the player's craft and record are still set; the base tear-down
    // clears those. The viewed object may have been freed with its region, so that pointer is
    // dropped as well.
    void TearDown() override
    {
        free_regions();
        viewed_object = nullptr;
        FlightKeys::TearDown();
    }

    dynamic* add(int type) { return sol_->create_object(type, {1000, 0, 0}, {1001, 0, 0}); }

    // The region's active objects besides the player's craft, in list order.
    std::vector<dynamic*> others() const
    {
        // Filtered by status because a destroyed object can stay in the list until it is purged.
        // An empty result means that nothing else is active, not that the list holds only the
        // player's craft.
        std::vector<dynamic*> found;
        for (dynamic* object = sol_->objects; object != nullptr; object = object->next) {
            if (object != craft && object->status == STATUS_ACTIVE)
                found.push_back(object);
        }
        return found;
    }

    test_support::ObjectKit kit_;
    region* sol_ = nullptr;
};

// Of the four objects two are destroyed: the shuttle and the missile without a launcher. The
// fighter and the missile launched by the player's craft are spared. The contact count of 5 is a
// marker: it stays while the key is refused and drops to -1 once it works.
TEST_F(FlightKeysInRegion, AltShiftDDestroysShuttlesAndStrayMunitionsWithTheDebugLogOnly)
{
    add(region_kit_shuttle);
    add(region_kit_fighter);
    add(region_kit_missile)->launcher = craft;
    add(region_kit_missile);
    contact_count = 5;
    cheats_enabled = 1;
    frame({332});
    EXPECT_EQ(contact_count, 5) << "cheats are not enough";

    // Capturing the log is the one change between the two frames, so it is what lets the key
    // through; it also supplies the text in which the destroyed objects are counted.
    const test_support::CapturedDebugLog log(1);
    frame({332});
    EXPECT_EQ(contact_count, -1);
    const std::string text = log.text();
    size_t destroyed = 0;
    for (size_t at = text.find("destroyed by debug command"); at != std::string::npos;
         at = text.find("destroyed by debug command", at + 1))
        ++destroyed;
    EXPECT_EQ(destroyed, 2u) << text;
}

// others() includes the target, so two to four objects mean a formation of one to three fighters.
// With a radius of 10 they must appear 500 to 5000 units away, give or take 100.
TEST_F(FlightKeysInRegion, CheatFormationsComeOutOfRangeAndAttackTheTarget)
{
    dynamic* const target = add(region_kit_shuttle);
    target->flags |= DYN_FLAG_LIVE;
    ctl->target = target;
    frame({334, 335});
    EXPECT_EQ(others().size(), 1u) << "cheats are off";

    cheats_enabled = 1;
    frame({334});
    const std::vector<dynamic*> formation = others();
    ASSERT_GE(formation.size(), 2u);
    ASSERT_LE(formation.size(), 4u);
    int attacking = 0;
    for (const dynamic* member : formation) {
        if (member == target)
            continue;
        EXPECT_EQ(member->objdef_index, region_kit_fighter);
        EXPECT_EQ(member->side, 1);
        attacking += member->order_target == target ? 1 : 0;
        vec3d apart;
        const double distance = vec3d_length(vec3d_sub(apart, member->pos, craft->pos));
        EXPECT_GE(distance, 50.0 * craft->radius - 100.0);
        EXPECT_LE(distance, 500.0 * craft->radius + 100.0);
    }
    EXPECT_GE(attacking, 1) << "the leader is sent at the target";

    // The second key adds one fighter of side 17. It takes over as the player's target and is
    // itself ordered against the target the player had until then, so that one must be read from
    // order_target.
    frame({335});
    EXPECT_EQ(others().size(), formation.size() + 1);
    ASSERT_NE(ctl->target, target) << "the lone fighter becomes the target";
    EXPECT_EQ(ctl->target->objdef_index, region_kit_fighter);
    EXPECT_EQ(ctl->target->side, 17);
    EXPECT_EQ(ctl->target->order_target, target);
}

// The refused frame comes first, so the fourteen pods counted later all stem from the single press
// made with cheats on.
TEST_F(FlightKeysInRegion, CargoPodKeysScatterAndRemoveThePodsWithCheats)
{
    frame({462});
    EXPECT_TRUE(others().empty()) << "cheats are off";
    cheats_enabled = 1;
    frame({462});
    EXPECT_EQ(others().size(), 14u);
    frame({662});
    EXPECT_TRUE(others().empty());
}

TEST_F(FlightKeysInRegion, CtrlShiftPEmptiesTheSurfaceAndLogsItsPlacedObjects)
{
    dynamic* const placed = add(region_kit_fighter);
    add(region_kit_shuttle);
    // One record names an object and the other none, to cover both forms of the log line. The
    // region takes them over and the key removes them, so the test does not delete them.
    auto* const with_object = new TIO;
    with_object->id = 3;
    with_object->key = 4;
    with_object->flags = 0x81;
    with_object->object = placed;
    sol_->add_tio(with_object);
    auto* const without_object = new TIO;
    without_object->id = 5;
    without_object->key = 6;
    sol_->add_tio(without_object);

    sol_->surface_kind = 0;
    const test_support::CapturedDebugLog log(1);
    frame({525});
    EXPECT_EQ(others().size(), 2u) << "in space nothing happens";

    // Only the surface kind changes between the two presses, so it alone decides whether the
    // region is emptied. The player's craft is the one object that has to survive.
    sol_->surface_kind = 7;
    frame({525});
    EXPECT_TRUE(others().empty());
    EXPECT_EQ(sol_->tios, nullptr);
    EXPECT_EQ(craft->status, STATUS_ACTIVE);
    EXPECT_EQ(sol_->objects, craft) << "the dead were purged";
    EXPECT_EQ(test_support::comm_texts_asked(), std::vector<std::string>{"DTI_TAGS: 2, DYNS:2"});
    const std::string text = log.text();
    EXPECT_NE(text.find("PIO: flags 00 '<NULL>' key: 5,6\n"), std::string::npos) << text;
    EXPECT_NE(text.find("PIO: flags 81 "), std::string::npos) << text;
    EXPECT_NE(text.find("key: 3,4\n"), std::string::npos) << text;
}

}  // namespace
