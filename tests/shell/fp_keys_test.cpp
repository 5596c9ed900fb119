/*
 * Runs the on-foot key handler one simulated frame at a time and checks what it leaves in the
 * person, the craft control, the item manager and the shared globals. Input arrives in two ways:
 * keys held down on a fake device, and key codes pushed onto a queue. Each frame calls the handler
 * first and manual control second, so a timer set by a key can already have lost that frame's time
 * when a test reads it. Because much of the state is global, the fixture resets it both before and
 * after each test.
 */
#include "shell/fp_keys.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "ai/item_manager.h"
#include "computers/perscan.h"
#include "core/config_mgr.h"
#include "core/fp_gear.h"
#include "core/frame_clock.h"
#include "core/item_defs.h"
#include "core/recorded_calls.h"
#include "draw/camera_view.h"
#include "menus/popup_menu.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "platform/input/fake_input.h"
#include "shell/flight_key_actions.h"
#include "shell/key_input.h"
#include "shell/keyboard_overlays.h"
#include "shell/manual_control.h"
#include "shell/window_proc.h"
#include "ship/comm_messages.h"
#include "support/flight_kit.h"
#include "support/temp_dir.h"
#include "world/command_state.h"

namespace {

// Scan codes of the default on-foot bindings.
constexpr uint8_t fp_test_key_2 = 0x03;     // Weapon 2
constexpr uint8_t fp_test_key_4 = 0x05;     // DIE
constexpr uint8_t fp_test_key_7 = 0x08;     // GrenadeFrag
constexpr uint8_t fp_test_key_c = 0x2E;     // Crouch
constexpr uint8_t fp_test_enter = 28;
constexpr int fp_test_person_slot = 66;

// The player on foot in the kit's surface region with an equipment manager, input devices the
// test holds keys on, and every handler global at its start.
class FpKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(config_mgr.setupDefaults());
        auto devices = std::make_unique<platform::FakeInput>();
        // The raw pointer is taken before the move below hands the devices to config_mgr, so the
        // test can still press keys but does not own the object.
        fake = devices.get();
        ASSERT_TRUE(config_mgr.initInput(nullptr, std::move(devices)));
        person = kit.make_slot(fp_test_person_slot, test_support::FLIGHT_PERSON, kit.surface());
        // Every kind starts with a default definition; carry() later fills in just the kinds a
        // test needs.
        item_mgr_table.assign(dvItemMgr::kind_count, WeaponDef{});
        items.setup(inventory, false, 0, person);
        items.setStance(STANCE_STAND);
        person->items = &items;
        person->on_ground = 1;
        person->fp_byte_b = 1;
        player_craft = person;
        reset_globals();
    }
    void TearDown() override
    {
        // The person lives in the kit, which is declared before items and so outlives it. Clearing
        // the pointer keeps the kit's teardown from seeing a destroyed manager.
        person->items = nullptr;
        item_mgr_table_free();
        comm_messages_flush();
        reset_globals();
    }

    static void reset_globals()
    {
        fp_key_lockout_ms = 0;
        digit_key_taken = 0;
        overlay_state = 0;
        open_menus = nullptr;
        perscan_open = 0;
        map_region = nullptr;
        menu_redraw = 0;
        window_unfocused = 0;
        view_mode = 24;
        for (float& holdoff : command_holdoff)
            holdoff = 0.0f;
        hud_alert_timers[hud_info_timer] = 0;
        keyboard_open();
        clear_recorded_calls();
    }

    // One frame of ms: the handler, then the manual control that counts the hold-offs down.
    void frame(int ms = 100)
    {
        // fp_keys takes no time argument, so the frame length goes through this global and must be
        // set before the call.
        frame_ms = ms;
        fp_keys();
        manual_control(person, ms);
    }

    // A held key stays down across frames until release(), while a code given to type() is queued
    // once and used up when the handler takes it.
    void hold(uint8_t key) { fake->press_key(key); }
    void release(uint8_t key) { fake->release_key(key); }
    static void type(std::initializer_list<int> codes)
    {
        for (int code : codes)
            push_command_key(code);
    }

    craft_control& control() { return *craft_control_of(person); }

    // The kind is carried: its item, with one mode, is in the inventory.
    void carry(int kind)
    {
        // Item numbers are derived from the kind: kind 24 gets weapon item 124 and ammo item 224.
        // The inventory is indexed by the weapon item, so 100 + kind must stay below
        // item_def_count.
        WeaponDef& def = item_mgr_table[static_cast<size_t>(kind)];
        def.weapon_item = 100 + kind;
        def.mode_count = 1;
        def.modes[0].ammo_item = 200 + kind;
        def.modes[0].value2 = 1;
        inventory[100 + kind] = 1;
    }

    // in_dir is built from dir.path(), so dir has to be declared first.
    test_support::TempDir dir;
    test_support::ScopedWorkingDir in_dir{dir.path()};
    platform::FakeInput* fake = nullptr;
    test_support::FlightKit kit;
    int16_t inventory[item_def_count] = {};
    dvItemMgr items;
    dynamic* person = nullptr;
};

TEST_F(FpKeys, HeldCrouchTogglesOncePerSecond)
{
    hold(fp_test_key_c);
    int changes = 0;
    int stance = items.stance();
    // 25 frames of 100 ms cover 2.5 seconds, which leaves room for the toggles at 0, 1 and 2
    // seconds but not for one at 3.
    for (int i = 0; i < 25; ++i) {
        frame();
        if (items.stance() != stance)
            ++changes;
        stance = items.stance();
    }
    // At the start, after one second and after two.
    EXPECT_EQ(changes, 3);
}

TEST_F(FpKeys, WeaponTwoWalksTheCarriedKindsAndWraps)
{
    for (int kind : {17, 6, 9, 13})  // 13 belongs to Weapon 3
        carry(kind);
    // Nothing is in hand at first, so the walk starts at the lowest kind, 6. It goes by kind
    // number rather than the order of carrying, skips 13, and returns from 17 to 6.
    for (int expected : {6, 9, 17, 6}) {
        hold(fp_test_key_2);
        frame();
        // The frame after the release lets the handler see the key up, so the next pass counts as
        // a new press.
        release(fp_test_key_2);
        frame();
        // The kind in hand is put away and the next one drawn, a second each.
        for (int step = 0; step < 3; ++step)
            items.update(1.1f);
        EXPECT_EQ(items.getWeapon(), expected);
    }
}

TEST_F(FpKeys, GrenadeArmsWhileHeldAndFliesOnRelease)
{
    carry(24);
    hold(fp_test_key_7);
    frame();
    EXPECT_EQ(items.getWeapon(), 24) << "the first press takes the grenade in hand";
    EXPECT_EQ(person->fp_throw_ms, 0);
    // The key is still down; with the grenade already in hand, this second frame arms it.
    frame();
    EXPECT_EQ(person->fp_selected, 24);
    EXPECT_EQ(person->fp_throw_ms, 5000 - 100) << "the fuse runs from the frame the pin is pulled";

    release(fp_test_key_7);
    frame();
    EXPECT_EQ(person->fp_selected, -1) << "thrown";
    EXPECT_EQ(person->fp_throw_ms, 0);
}

TEST_F(FpKeys, HeldDigitDropsTheBoundCommands)
{
    digit_key_taken = 1;  // an overlay took the digit
    hold(fp_test_key_2);
    hold(fp_test_key_c);
    frame();
    EXPECT_EQ(digit_key_taken, 1);
    EXPECT_EQ(items.stance(), STANCE_STAND);
    EXPECT_EQ(items.getWeapon(), -1);

    // Crouch stays held throughout, so the stance change two frames later needs no new press.
    release(fp_test_key_2);
    frame();
    EXPECT_EQ(digit_key_taken, 0);
    EXPECT_EQ(items.stance(), STANCE_STAND) << "the frame the digit comes up still has no commands";
    frame();
    EXPECT_EQ(items.stance(), STANCE_CROUCH);
}

TEST_F(FpKeys, KeysWaitOutTheLockoutAfterABusyAction)
{
    control().hud_mode = 0;
    person->fp_busy = 1;
    // H is typed just once. It stays queued through the busy frame and the lockout, and takes
    // effect when the keys are read again.
    type({35});  // H
    frame(500);
    EXPECT_EQ(fp_key_lockout_ms, 2000);
    // With the busy state gone, only the lockout holds the key back. Three frames of 500 ms bring
    // 2000 down to 500, and the fourth uses up the rest and lets H through.
    person->fp_busy = 0;
    for (int i = 0; i < 3; ++i) {
        frame(500);
        EXPECT_EQ(control().hud_mode, 0) << "frame " << i;
    }
    frame(500);
    EXPECT_EQ(control().hud_mode, 1);
}

TEST_F(FpKeys, DieStepsItsModesAtMostEveryHalfSecond)
{
    hold(fp_test_key_4);
    frame();
    EXPECT_EQ(person->fp_byte_a, 1) << "the first press raises it";
    // SetUp leaves the mode at 1 and the first press only raises the DIE, so the recorded steps
    // begin with 2.
    std::vector<int> modes;
    std::vector<int> at_frame;
    for (int i = 0; i < 20; ++i) {
        const uint8_t before = person->fp_byte_b;
        frame();
        if (person->fp_byte_b != before) {
            modes.push_back(person->fp_byte_b);
            at_frame.push_back(i);
        }
    }
    // Must be an ASSERT, since the lines below index the first three entries.
    ASSERT_GE(modes.size(), 3u);
    EXPECT_EQ(modes[0], 2);
    EXPECT_EQ(modes[1], 3);
    EXPECT_EQ(modes[2], 1);
    // Five frames of 100 ms make the half second.
    for (size_t k = 1; k < at_frame.size(); ++k)
        EXPECT_GE(at_frame[k] - at_frame[k - 1], 5) << "steps of 100 ms frames";
}

TEST_F(FpKeys, TabAndPEndTheFramesKeys)
{
    dynamic* target = kit.make(test_support::FLIGHT_FIGHTER, kit.surface());
    for (int code : {15, 25}) {
        // Target and display mode are set again on each pass, so both codes start from the same
        // state.
        control().target = target;
        control().hud_mode = 0;
        // The second code, H, acts as a probe: hud_mode stays 0 while H waits and becomes 1 once
        // it is handled.
        type({code, 35});
        frame();
        EXPECT_EQ(control().hud_mode, 0) << code;
        frame();
        EXPECT_EQ(control().hud_mode, 1) << code;
    }
    EXPECT_EQ(hud_alert_timers[hud_info_timer], 4000);
}

TEST_F(FpKeys, UnknownCodesEndTheKeysAndDroppedCodesDoNot)
{
    control().hud_mode = 0;
    // Both codes are used in one frame, so H moves the mode from 0 to 1 at once.
    type({23, 35});  // I is taken without effect
    frame();
    EXPECT_EQ(control().hud_mode, 1);
    type({99, 35});  // no table has 99: it is lost and H waits
    frame();
    EXPECT_EQ(control().hud_mode, 1);
    // Only H is left in the queue, and it takes the mode from 1 to 2.
    frame();
    EXPECT_EQ(control().hud_mode, 2);
}

TEST_F(FpKeys, DisplayKeysDependOnTheDie)
{
    struct Case {
        int code;
        uint8_t raised;
        uint8_t mode;
        uint8_t flag_c;
        int map_scale_after;
        uint8_t flag_b_after;
        uint8_t flag_c_after;
    };
    const Case cases[] = {
        {26, 0, 1, 2, 12, 3, 1},   // [ with the DIE down: the map flag down
        {26, 0, 1, 0, 12, 3, 0},   // not below 0
        {27, 0, 1, 2, 12, 3, 3},   // ] with the DIE down: up
        {27, 0, 1, 3, 12, 3, 3},   // not past 3
        {26, 1, 1, 2, 13, 3, 2},   // [ with the displays: map scale up
        {27, 1, 1, 2, 11, 3, 2},   // ] with the displays: map scale down
        {26, 1, 2, 2, 12, 3, 2},   // raised in another mode: nothing
        {20, 0, 1, 2, 12, 0, 2},   // T with the DIE down: the flag wraps from 3 to 0
        {444, 1, 1, 2, 19, 3, 2},  // Ctrl+Z: the surface's full scale
        {444, 0, 1, 2, 12, 3, 2},
    };
    for (const Case& c : cases) {
        // Every field a row depends on is rewritten here, so no row sees the result of the one
        // before.
        person->fp_byte_a = c.raised;
        person->fp_byte_b = c.mode;
        control().map_scale = 12;
        control().menu_flag_b = 3;
        control().menu_flag_c = c.flag_c;
        type({c.code});
        frame();
        EXPECT_EQ(control().map_scale, c.map_scale_after) << c.code;
        EXPECT_EQ(control().menu_flag_b, c.flag_b_after) << c.code;
        EXPECT_EQ(control().menu_flag_c, c.flag_c_after) << c.code;
    }
}

TEST_F(FpKeys, HeldEnterFiresUnlessAGrenadeIsInHand)
{
    carry(5);
    items.hold(5);
    hold(fp_test_enter);
    frame();
    EXPECT_EQ(items.actionState(), ITEM_RECOIL) << "the trigger pulled";
    // Enter is still down from above, and kind 25 is put in hand without being carried. A ready
    // state after the frame shows that the held key did not fire it.
    items.hold(25);
    frame();
    EXPECT_EQ(items.actionState(), ITEM_READY);
}

TEST_F(FpKeys, CtrlAltTTogglesTheDerelictBit)
{
    type({620});
    frame();
    EXPECT_EQ(person->derelict & 1, 1);
    // The same code is typed again and the bit returns to 0, so the key flips the bit rather than
    // setting it.
    type({620});
    frame();
    EXPECT_EQ(person->derelict & 1, 0);
}

}  // namespace
