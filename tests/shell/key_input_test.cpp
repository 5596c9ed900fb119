#include "shell/key_input.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "menus/popup_menu.h"
#include "platform/input/fake_input.h"
#include "shell/keyboard_overlays.h"
#include "shell/window_proc.h"

namespace {

class KeyInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        window_key_ring = {};
        window_char_ring = {};
        overlay_state = 0;
        open_menus = nullptr;
        keyboard_open();
    }
    void TearDown() override
    {
        overlay_state = 0;
        open_menus = nullptr;
        keyboard_open();
    }

    static void type_key(int scan, char character = 0)
    {
        push_window_key((scan << 8) | static_cast<uint8_t>(character));
    }

    platform::FakeInput keys;
};

TEST_F(KeyInput, CommandCodesAddTheModifiersHeldWhenRead)
{
    struct Case {
        int scan;
        std::initializer_list<uint8_t> modifiers;
        int code;
    };
    const Case cases[] = {
        {59, {}, 59},                    // F1
        {59, {0x2A}, 159},               // Shift+F1
        {17, {0x38}, 217},               // Alt+W
        {30, {0x1D, 0xB8}, 630},         // Ctrl+Alt+A (right Alt)
        {31, {0x9D, 0x38, 0x36}, 731},   // Ctrl+Alt+Shift+S
        {72, {}, 72},                    // Up arrow and keypad 8 alike
    };
    for (const Case& c : cases) {
        keys.keyboard = {};
        for (uint8_t key : c.modifiers)
            keys.press_key(key);
        type_key(c.scan);
        EXPECT_EQ(read_command_key(), c.code) << c.scan;
    }
    EXPECT_EQ(read_command_key(), 0);
}

TEST_F(KeyInput, ModifiersCountWhenTheKeyIsReadNotWhenItWentDown)
{
    keys.press_key(0x1D);
    keys.press_key(0x2A);
    type_key(17);
    type_key(17);
    EXPECT_EQ(read_command_key(), 517);
    keys.release_key(0x1D);
    EXPECT_EQ(read_command_key(), 117);
}

TEST_F(KeyInput, PseudoKeysComeFirstAndTheQueueHoldsTen)
{
    type_key(30);
    for (int i = 1; i <= pseudo_key_capacity; ++i)
        EXPECT_EQ(push_command_key(1000 + i), i);
    EXPECT_EQ(push_command_key(9999), 0);
    keys.press_key(0x2A);  // pushed codes keep the modifiers they were pushed with
    for (int i = 1; i <= pseudo_key_capacity; ++i)
        EXPECT_EQ(read_command_key(), 1000 + i);
    EXPECT_EQ(read_command_key(), 130);
    EXPECT_EQ(read_command_key(), 0);
    EXPECT_EQ(push_command_key(5), 1);  // the ring wraps
    EXPECT_EQ(read_command_key(), 5);
}

TEST_F(KeyInput, FlushAndOpenEmptyBothQueues)
{
    push_command_key(59);
    type_key(60);
    flush_command_keys();
    EXPECT_EQ(read_command_key(), 0);
    push_command_key(59);
    type_key(60);
    keyboard_open();
    EXPECT_EQ(read_command_key(), 0);
}

TEST_F(KeyInput, CharactersComeFromTheirOwnRing)
{
    push_window_char('w');
    EXPECT_EQ(read_char_key(), 'w');
    EXPECT_EQ(read_char_key(), 0);
}

TEST_F(KeyInput, HeldKeysAsHandlersSeeThem)
{
    Menu keyboard_menu;
    keyboard_menu.takes_keyboard = true;
    Menu mouse_menu;
    struct Case {
        const char* name;
        std::initializer_list<uint8_t> held;
        int scan;
        int overlay;
        Menu* menu;
        bool focused;
        bool down;
    };
    const Case cases[] = {
        {"W", {0x11}, 17, 0, nullptr, true, true},
        {"W released", {}, 17, 0, nullptr, true, false},
        {"Up arrow", {0xC8}, 72, 0, nullptr, true, true},
        {"keypad 8", {0x48}, 72, 0, nullptr, true, true},
        {"keypad minus has no second key", {0x4A}, 74, 0, nullptr, true, true},
        {"right Shift as Shift", {0x36}, 42, 0, nullptr, true, true},
        {"right Ctrl as Ctrl", {0x9D}, 29, 0, nullptr, true, true},
        {"keypad Enter as Enter", {0x9C}, 28, 0, nullptr, true, true},
        {"message entry takes W", {0x11}, 17, 2, nullptr, true, false},
        {"message entry leaves Shift", {0x2A}, 42, 2, nullptr, true, true},
        {"orders overlay leaves Alt", {0x38}, 56, 12, nullptr, true, true},
        {"keyboard menu takes Enter", {0x1C}, 28, 0, &keyboard_menu, true, false},
        {"keyboard menu takes Down", {0xD0}, 80, 0, &keyboard_menu, true, false},
        {"keyboard menu leaves W", {0x11}, 17, 0, &keyboard_menu, true, true},
        {"mouse menu leaves Enter", {0x1C}, 28, 0, &mouse_menu, true, true},
        {"no focus", {0x11}, 17, 0, nullptr, false, false},
        {"out of range", {0x11}, 300, 0, nullptr, true, false},
    };
    for (const Case& c : cases) {
        keys.keyboard = {};
        for (uint8_t key : c.held)
            keys.press_key(key);
        overlay_state = c.overlay;
        open_menus = c.menu;
        keys.focused = c.focused;
        EXPECT_EQ(key_down(c.scan), c.down) << c.name;
    }
}

}  // namespace
