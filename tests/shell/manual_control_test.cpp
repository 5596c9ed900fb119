/*
 * Flies craft of the flight kit through manual_control in frames of 100 ms and checks what a frame
 * leaves in the control words, the velocity and the control globals. A test takes its craft from
 * slot, presses or releases keys on the fake input device, runs a frame and reads the result
 * through control_of. Much of that state is global and outlasts a test, so the fixture resets it
 * before and after. Within a test it carries over from frame to frame, so the order of the frames
 * matters.
 */
#include "objects/flight_modes.h"
#include "shell/manual_control.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "core/command_switches.h"
#include "core/config_mgr.h"
#include "core/input_devices.h"
#include "core/object_types.h"
#include "core/recorded_calls.h"
#include "draw/camera_view.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "platform/input/fake_input.h"
#include "render/host_services.h"
#include "shell/controller_input.h"
#include "shell/flight_key_actions.h"
#include "shell/key_input.h"
#include "shell/window_proc.h"
#include "support/flight_kit.h"
#include "support/temp_dir.h"
#include "terrain/ground_probe.h"

namespace {

constexpr uint8_t manual_test_w = 17;
constexpr uint8_t manual_test_z = 44;
constexpr uint8_t manual_test_left_shift = 0x2A;
constexpr uint8_t manual_test_up = 72;
constexpr uint8_t manual_test_down = 80;
// A tenth of a second, so a rate per second appears as a tenth of itself in the expected values.
constexpr int manual_test_frame_ms = 100;

// A craft slot of the flight kit with its engines running, and input devices the test holds
// keys on; every control global back at its start.
class ManualControl : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(config_mgr.setupDefaults());
        auto devices = std::make_unique<platform::FakeInput>();
        // The raw pointer is taken before ownership moves to config_mgr, since the tests go on
        // pressing keys through it afterwards.
        fake = devices.get();
        ASSERT_TRUE(config_mgr.initInput(nullptr, std::move(devices)));
        use_controller(controller_none);
        // Comes after the controller set-up, so that clear_recorded_calls also drops anything the
        // set-up recorded.
        reset_globals();
        keyboard_open();
    }
    void TearDown() override
    {
        // The globals outlive the fixture; without this a later test in the same process would
        // start with this one's boost, hover floor or hold-offs.
        reset_globals();
        keyboard_open();
    }

    static void reset_globals()
    {
        cheats_enabled = 0;
        cheat_boost = 0;
        thrust_key_active = 0;
        hover_floor = hover_floor_start;
        aim_pitch = aim_yaw = 0.0f;
        gun_sight_on = 0;
        hover_speed_set = 0;
        external_view_on = 0;
        view_mode = 1;
        iod_on = 0;
        iod_mode = 0;
        window_unfocused = 0;
        flat_terrain_height = 0.0f;
        for (float& holdoff : command_holdoff)
            holdoff = 0.0f;
        clear_recorded_calls();
    }

    // The choice is stored before the joystick is opened and the controls are initialised, so both
    // run with the new controller in place. A test may call it again to change over from the
    // controller SetUp chose.
    void use_controller(int controller)
    {
        config_mgr.setController(controller);
        config_mgr.openJoystick();
        control_init();
    }

    // Slot n of the kind the test needs, flying forward at speed with its engines on.
    dynamic* slot(int n, int16_t type, float speed, region* where = nullptr)
    {
        dynamic* craft = kit.make_slot(n, type, where != nullptr ? where : kit.space(), {0.0, 0.0, 1000.0});
        craft->vel = {speed, 0.0, 0.0};
        craft_control& control = *craft_control_of(craft);
        // With the sticks centred and the throttle at zero, a frame's outcome depends on the
        // speed, keys and mouse the test sets. A test that needs another throttle or landing state
        // must write it after slot returns.
        test_support::centre_pilot_controls(control);
        control.throttle = 0;
        player_craft = craft;
        return craft;
    }

    static craft_control& control_of(dynamic* craft) { return *craft_control_of(craft); }

    // Adds to the keys already down and releases none, so a test that changes keys calls
    // release_all first.
    void hold(std::initializer_list<uint8_t> keys)
    {
        for (uint8_t key : keys)
            fake->press_key(key);
    }
    // Replaces the whole keyboard state, which lets go of every key at once.
    void release_all() { fake->keyboard = {}; }

    test_support::TempDir dir;
    // Must stay below dir: members are built in order and destroyed in reverse, so the path exists
    // here and this scope ends before the folder object goes.
    test_support::ScopedWorkingDir in_dir{dir.path()};
    platform::FakeInput* fake = nullptr;
    test_support::FlightKit kit;
};

// The two limits leave a band in which the craft keeps its mode: 45 stays in normal flight (0),
// while 50 stays in hover (1). The size of the speed counts and not its sign, as -39 starts hover
// and -51 ends it. Mode 2 is left alone even at rest.
TEST_F(ManualControl, HoverStartsBelowFortyAndEndsAboveFifty)
{
    struct Case {
        uint8_t mode;
        float speed;
        uint8_t expected;
    };
    const Case cases[] = {
        {0, 60.0f, 0}, {0, 45.0f, 0}, {0, 39.0f, 1}, {0, -39.0f, 1},
        {1, 50.0f, 1}, {1, 51.0f, 0}, {1, -51.0f, 0}, {2, 0.0f, 2},
    };
    for (const Case& c : cases) {
        dynamic* fighter = slot(1, test_support::FLIGHT_FIGHTER, c.speed);
        control_of(fighter).landing_state = c.mode;
        manual_control(fighter, manual_test_frame_ms);
        EXPECT_EQ(control_of(fighter).landing_state, c.expected) << "mode " << int(c.mode) << " at " << c.speed;
    }
}

TEST_F(ManualControl, ReleasedStickHalvesEachFrame)
{
    dynamic* fighter = slot(1, test_support::FLIGHT_FIGHTER, 100.0f);
    hold({manual_test_down});
    manual_control(fighter, manual_test_frame_ms);
    EXPECT_EQ(control_of(fighter).control_word_a, 500);
    release_all();
    // Halves are rounded to the nearest whole number and not cut off: 125 gives 62.5 and then 63,
    // and 63 gives 31.5 and then 32.
    for (int expected : {250, 125, 63, 32}) {
        manual_control(fighter, manual_test_frame_ms);
        EXPECT_EQ(control_of(fighter).control_word_a, expected);
    }
    // Written straight into the control word, to show that a negative stick runs back towards zero
    // in the same way.
    control_of(fighter).control_word_a = -500;
    manual_control(fighter, manual_test_frame_ms);
    EXPECT_EQ(control_of(fighter).control_word_a, -250);
}

TEST_F(ManualControl, PitchStickBecomesATurnRateByTheTypesRate)
{
    dynamic* fighter = slot(1, test_support::FLIGHT_FIGHTER, 100.0f);
    hold({manual_test_down});
    manual_control(fighter, manual_test_frame_ms);
    const craft_control& control = control_of(fighter);
    // 500 is the stick after one frame with the key held. The product is about 2.17e8, where
    // neighbouring floats lie 16 apart, so the tolerance below is relative: a hundred-thousandth,
    // or some 2,170.
    const float expected = 500.0f * 11930464.0f * 30.0f * 0.002f / 1.65f;
    EXPECT_NEAR(control.manual_point_b.values[0], expected, expected * 1e-5f);
    EXPECT_NEAR(control.manual_point_a.pos.y, expected, expected * 1e-5f);
    EXPECT_FLOAT_EQ(control.manual_point_b.values[1], 0.0f);
    // The nose turned: pitching moves the forward column off the x axis.
    EXPECT_NE(fighter->orient.rotation[2][0], 0.0f);
}

TEST_F(ManualControl, ShiftSwapsTheMouseFromYawToRoll)
{
    use_controller(controller_mouse);
    iod_on = 1;
    screen_width = 640;
    screen_height = 480;
    mouse_x = 320 + 64;  // a tenth of the screen to the right: axis 100
    mouse_y = aim_center_y;
    dynamic* fighter = slot(1, test_support::FLIGHT_FIGHTER, 100.0f);
    manual_control(fighter, manual_test_frame_ms);
    // Yaw takes the mouse axis with its sign turned, 100 to -100; roll, further down, takes it as
    // it is.
    EXPECT_EQ(control_of(fighter).control_word_c, -100);
    EXPECT_EQ(control_of(fighter).control_word_b, 0);

    // Cleared so that the yaw left from the first frame cannot be mistaken for yaw the mouse still
    // gives under Shift.
    control_of(fighter).control_word_c = 0;
    hold({manual_test_left_shift});
    manual_control(fighter, manual_test_frame_ms);
    EXPECT_EQ(control_of(fighter).control_word_b, 100);
    EXPECT_EQ(control_of(fighter).control_word_c, 0);
}

TEST_F(ManualControl, ReleasingThrustHoldsTheSpeedReached)
{
    dynamic* fighter = slot(1, test_support::FLIGHT_FIGHTER, 100.0f);
    hold({manual_test_w});
    manual_control(fighter, manual_test_frame_ms);
    EXPECT_EQ(control_of(fighter).control_flags & 1, 1);
    EXPECT_EQ(thrust_key_active, 1);
    // speed holds the change of speed the engines make in this frame, not the craft's velocity,
    // which already stood at 100.
    EXPECT_GT(fighter->speed, 0.0f);

    // Set by hand so the speed to hold is known; the fraction shows that the throttle takes the
    // whole part, 120, without rounding up.
    fighter->vel = {120.7, 0.0, 0.0};
    release_all();
    manual_control(fighter, manual_test_frame_ms);
    EXPECT_EQ(control_of(fighter).throttle, 120);
    EXPECT_EQ(control_of(fighter).control_flags & 1, 0);
    EXPECT_EQ(thrust_key_active, 0);
}

TEST_F(ManualControl, SlowBackwardDriftHalvesWithoutThrottle)
{
    // A craft that does not hover, so slow flight stays normal flight.
    dynamic* craft = slot(49, test_support::FLIGHT_FIGHTER, -8.0f);
    // The velocity left by one frame is the start of the next: -8, -4, -2, -1. The slot number
    // matters here, for slot 1 with the same type would go into hover at this speed.
    for (double expected : {-4.0, -2.0, -1.0}) {
        manual_control(craft, manual_test_frame_ms);
        EXPECT_DOUBLE_EQ(craft->vel.x, expected);
    }
    // Forward drift is left to the engines.
    craft->vel = {8.0, 0.0, 0.0};
    manual_control(craft, manual_test_frame_ms);
    EXPECT_DOUBLE_EQ(craft->vel.x, 8.0);
}

// The engines close the gap to the commanded speed (here the top speed of 300) by the type's
// acceleration per second: a tenth of it in a frame of 100 ms.
TEST_F(ManualControl, TheEnginesCloseTheGapByTheTypesAccelerationPerSecond)
{
    struct Case {
        float accel;
        float change;
    };
    // The type table is shared by all craft of the type, so the value is kept here and put back
    // after the loop. From 500 towards 300 the gap is -200: times 0.25 and 0.1 s that is -5, and
    // times 1.0 it is -20.
    const float type_accel = object_types[test_support::FLIGHT_FIGHTER].accel;
    for (const Case c : {Case{0.25f, -5.0f}, Case{1.0f, -20.0f}}) {
        SCOPED_TRACE(c.accel);
        dynamic* fighter = slot(1, test_support::FLIGHT_FIGHTER, 500.0f);
        object_types[test_support::FLIGHT_FIGHTER].accel = c.accel;
        manual_control(fighter, manual_test_frame_ms);
        EXPECT_FLOAT_EQ(fighter->speed, c.change);
    }
    object_types[test_support::FLIGHT_FIGHTER].accel = type_accel;
}

TEST_F(ManualControl, FastCraftWithoutThrottleBrakesByReverseThrust)
{
    dynamic* craft = slot(49, test_support::FLIGHT_FIGHTER, 20000.0f);
    manual_control(craft, manual_test_frame_ms);
    EXPECT_EQ(control_of(craft).control_flag_b, 1);
    EXPECT_EQ(control_of(craft).control_flags & 1, 0);
    // Moving backwards, the craft brakes with the forward engines, so the thrust bit that was
    // clear above is now set with no key held.
    craft->vel = {-20000.0, 0.0, 0.0};
    manual_control(craft, manual_test_frame_ms);
    EXPECT_EQ(control_of(craft).control_flags & 1, 1);
}

TEST_F(ManualControl, HoverBelowTheFloorPushesUpAndZLowersTheFloor)
{
    dynamic* fighter = slot(1, test_support::FLIGHT_FIGHTER, 0.0f, kit.surface());
    // Position and orientation origin are written together, so that both agree on where the craft
    // is.
    fighter->pos = fighter->orient.origin = {0.0, 0.0, 5.0};
    manual_control(fighter, manual_test_frame_ms);
    ASSERT_EQ(control_of(fighter).landing_state, 1);
    // up 50 x 10 x 0.1 x dt, then the drag takes a tenth.
    EXPECT_NEAR(fighter->vel.z, 5.0 * 0.9, 1e-4);
    EXPECT_FLOAT_EQ(hover_floor, hover_floor_start);

    // The upward speed from the first frame is cleared, so the next expected value is the push of
    // that frame alone: -150 over 0.1 s is -15, less a tenth for drag.
    fighter->vel = {};
    hold({manual_test_z});
    manual_control(fighter, manual_test_frame_ms);
    EXPECT_NEAR(hover_floor, hover_floor_start - 0.5f, 1e-5f);
    // Z: up = 50 - 100 x 2 x (5 x 0.2) = -150.
    EXPECT_NEAR(fighter->vel.z, -15.0 * 0.9, 1e-3);

    release_all();
    fighter->pos = fighter->orient.origin = {0.0, 0.0, 40.0};
    manual_control(fighter, manual_test_frame_ms);
    EXPECT_NEAR(hover_floor, hover_floor_start - 0.5f, 1e-5f) << "above the floor it stays where Z left it";
    // Below the floor again with Z released, a single frame brings the floor all the way back to
    // its start.
    fighter->pos = fighter->orient.origin = {0.0, 0.0, 5.0};
    manual_control(fighter, manual_test_frame_ms);
    EXPECT_FLOAT_EQ(hover_floor, hover_floor_start);
}

TEST_F(ManualControl, AtvDrivesByItsPitchStick)
{
    // The change is the gap to a target speed times 0.09: 27, -27.9 and -12.6. Down aims at -300
    // while the craft still rolls forward, but at -150 once it is backing up.
    struct Case {
        uint8_t key;
        float speed;
        float expected_change;
    };
    // Top speed 300; a hard stick makes the pull 1 - (1 - 0.5) x 0.2 = 0.9, over 0.1 s.
    const Case cases[] = {
        {manual_test_up, 0.0f, (300.0f - 0.0f) * 0.09f},      // forward at the top speed
        {manual_test_down, 10.0f, (-300.0f - 10.0f) * 0.09f},  // still rolling on: full reverse
        {manual_test_down, -10.0f, (-150.0f + 10.0f) * 0.09f}, // backing up: half
    };
    object_types[test_support::FLIGHT_TANK].accel = 0.5f;
    for (const Case& c : cases) {
        dynamic* atv = slot(33, test_support::FLIGHT_TANK, c.speed, kit.surface());
        atv->on_ground = 1;
        control_of(atv).throttle = 50;  // keeps the auto-brake out of the way
        // hold only adds keys, so without this the Up key of the first case would still be down in
        // the others.
        release_all();
        hold({c.key});
        manual_control(atv, manual_test_frame_ms);
        EXPECT_NEAR(atv->speed, c.expected_change, 1e-3f) << "key " << int(c.key) << " at " << c.speed;
    }
    object_types[test_support::FLIGHT_TANK].accel = 0.0f;
}

TEST_F(ManualControl, CheatBoostRaisesTheTopSpeedUpToTenMillion)
{
    struct Case {
        uint8_t cheats;
        int boost;
        int preset;
        int expected;
    };
    // The boost counts in thousandths: 2000 doubles 300 to 600. With the full preset, 2000 becomes
    // 101000, or x101, and 300 becomes 30300. In the last case 2000000000 times 300 is beyond a
    // 32-bit int, so the cap must hold for products of that size too.
    const Case cases[] = {
        {0, 5000, 300, 300},          // no cheats: the type's top speed
        {1, 999, 300, 300},           // below x1.0 nothing changes
        {1, 2000, 0, 600},            // x2
        {1, 2000, 299, 30300},        // the full preset: (2000 - 1000) x 100 + 1000
        {1, 1000000, 300, 10000000},  // capped
        {1, 2000000000, 0, 10000000},
    };
    dynamic* fighter = slot(1, test_support::FLIGHT_FIGHTER, 0.0f);
    for (const Case& c : cases) {
        cheats_enabled = c.cheats;
        cheat_boost = c.boost;
        hover_speed_set = c.preset;
        EXPECT_EQ(max_speed_with_boost(fighter), c.expected) << c.boost << " preset " << c.preset;
    }
}

TEST_F(ManualControl, HeldThrustGrowsTheCheatBoostAndLettingGoEndsIt)
{
    cheats_enabled = 1;
    hover_speed_set = 300;
    dynamic* fighter = slot(1, test_support::FLIGHT_FIGHTER, 100.0f);
    hold({manual_test_w});
    // Each of these frames adds its own 100 ms to the boost, which makes 1000. The eleventh frame,
    // below, adds 1000 at one stroke, as growth from there goes by the boost and the preset.
    for (int frame = 0; frame < 10; ++frame)
        manual_control(fighter, manual_test_frame_ms);
    EXPECT_EQ(cheat_boost, 1000);
    manual_control(fighter, manual_test_frame_ms);
    EXPECT_EQ(cheat_boost, 1000 + 1000 * 300 / 300);
    EXPECT_GT(max_speed_with_boost(fighter), 300);

    // Well above the top speed of 300, which applies again once the boost is gone. The cut to 300
    // happens within the one frame, where the engines' easing would close only part of the gap.
    fighter->vel = {1000.0, 0.0, 0.0};
    release_all();
    manual_control(fighter, manual_test_frame_ms);
    EXPECT_EQ(cheat_boost, 0);
    EXPECT_NEAR(fighter->vel.x, 300.0, 1e-3) << "back to the type's top speed";
}

TEST_F(ManualControl, GunSightLeadsTheSticks)
{
    dynamic* fighter = slot(1, test_support::FLIGHT_FIGHTER, 100.0f);
    control_of(fighter).iod_switch = 1;
    hold({manual_test_down});
    manual_control(fighter, manual_test_frame_ms);
    // (500 x 2^20) x 100 / 500 ms.
    EXPECT_FLOAT_EQ(aim_pitch, 104857600.0f);
    EXPECT_EQ(gun_sight_on, 1);
    EXPECT_EQ(control_of(fighter).control_word_a, 50) << "the craft follows the sight";

    // Switching off takes effect in the next frame: the aim returns to zero and the view frame's
    // first axis is straight again.
    control_of(fighter).iod_switch = 0;
    release_all();
    manual_control(fighter, manual_test_frame_ms);
    EXPECT_EQ(gun_sight_on, 0);
    EXPECT_FLOAT_EQ(aim_pitch, 0.0f);
    EXPECT_FLOAT_EQ(control_of(fighter).view_frame.rotation[0][0], 1.0f);
}

// Hold-offs count in seconds. One that is above zero loses the frame's 0.1 s and may pass zero, as
// 0.05 ends at -0.05; one already below stays put. A finished hold-off is therefore not exactly
// zero.
TEST_F(ManualControl, HoldOffsRunDownAndStopBelowZero)
{
    dynamic* fighter = slot(1, test_support::FLIGHT_FIGHTER, 100.0f);
    command_holdoff[0] = 1.0f;
    command_holdoff[1] = 0.05f;
    command_holdoff[2] = -0.5f;
    manual_control(fighter, manual_test_frame_ms);
    EXPECT_NEAR(command_holdoff[0], 0.9f, 1e-6f);
    EXPECT_NEAR(command_holdoff[1], -0.05f, 1e-6f);
    EXPECT_FLOAT_EQ(command_holdoff[2], -0.5f);
}

TEST_F(ManualControl, PersonTurnsByTheArrowsAndWalks)
{
    dynamic* person = slot(66, test_support::FLIGHT_PERSON, 0.0f, kit.surface());
    hold({75});  // Left
    manual_control(person, manual_test_frame_ms);
    // Left gives positive yaw, in keeping with the mouse test, where a move to the right gives
    // negative.
    EXPECT_EQ(control_of(person).control_word_c, 250);
    EXPECT_STRNE(person->fp_state_text, "") << "the person's movement step ran";
    // The movement step equipped the person it found without a kit.
    person->free_parts(false);
}

}  // namespace
