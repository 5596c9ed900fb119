/*
 * Puts keys in as window messages, ring entries or pseudo keys and checks what the readers give
 * back. Command codes come out of read_command_key, which empties the pseudo keys before the
 * window ring, while characters have a ring of their own. key_down answers for keys held right now
 * and also depends on focus, overlay and open menu. The rings, overlay state and open menu are
 * global, so the fixture resets them before each test.
 */
#include "shell/key_input.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "menus/popup_menu.h"
#include "platform/input/fake_input.h"
#include "platform/input/key_codes.h"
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
        // The scan code sits from bit 8 up and the character in the low byte. The cast to uint8_t
        // keeps a negative char from setting the scan and modifier bits as well.
        push_window_key((scan << 8) | static_cast<uint8_t>(character));
    }

    platform::FakeInput keys;
};

TEST_F(KeyInput, CommandCodesAddTheModifiersTheKeyWentDownWith)
{
    struct Case {
        int scan;
        int32_t modifiers;
        int code;
    };
    // Shift adds 100, Alt 200 and Ctrl 400 to the scan code, so scan 31 with all three becomes 31
    // + 700 = 731.
    const Case cases[] = {
        {59, 0, 59},                                                     // F1
        {59, key_ring_shift_bit, 159},                                   // Shift+F1
        {17, key_ring_alt_bit, 217},                                     // Alt+W
        {30, key_ring_ctrl_bit | key_ring_alt_bit, 630},                 // Ctrl+Alt+A
        {31, key_ring_ctrl_bit | key_ring_alt_bit | key_ring_shift_bit, 731},  // Ctrl+Alt+Shift+S
        {72, 0, 72},                                                     // Up arrow and keypad 8 alike
    };
    for (const Case& c : cases) {
        push_window_key(c.modifiers | (c.scan << 8));
        EXPECT_EQ(read_command_key(), c.code) << c.scan;
    }
    EXPECT_EQ(read_command_key(), 0);
}

// A quick chord is over before the frame reads its key: the modifiers it was typed with still
// count, and one pressed after the key does not.
TEST_F(KeyInput, ModifiersCountAsTheKeyWentDownNotWhenItIsRead)
{
    const auto send = [](platform::Message message, uint8_t key) {
        const platform::KeyCode* const code = platform::key_code_for_key(key);
        ASSERT_NE(code, nullptr);
        const bool up = message == platform::Message::key_up;
        window_proc(nullptr, message, code->vk, platform::key_lparam(key, false, up));
    };
    shift_held = alt_held = ctrl_held = 0;
    send(platform::Message::key_down, 0x1D);  // Ctrl, queued itself
    send(platform::Message::key_down, 0x2A);  // Shift
    send(platform::Message::key_down, 17);
    send(platform::Message::key_up, 0x2A);
    send(platform::Message::key_up, 0x1D);
    send(platform::Message::key_down, 10);
    keys.press_key(0x2A);
    // Ctrl's own scan 0x1D is 29, read as 29 + 400 = 429, and Shift queues nothing. Key 17 went
    // down with both held: 17 + 100 + 400 = 517. The last key stays 10 although the fake keyboard
    // holds Shift by now, which would have made it 110.
    EXPECT_EQ(read_command_key(), 429);
    EXPECT_EQ(read_command_key(), 517);
    EXPECT_EQ(read_command_key(), 10);
    EXPECT_EQ(read_command_key(), 0);
}

TEST_F(KeyInput, PseudoKeysComeFirstAndTheQueueHoldsTen)
{
    push_window_key(key_ring_shift_bit | (30 << 8));
    for (int i = 1; i <= pseudo_key_capacity; ++i)
        EXPECT_EQ(push_command_key(1000 + i), i);
    // A full queue refuses the key with 0, where a successful push returns the number of keys now
    // waiting.
    EXPECT_EQ(push_command_key(9999), 0);
    for (int i = 1; i <= pseudo_key_capacity; ++i)
        EXPECT_EQ(read_command_key(), 1000 + i);
    // The Shift chord was typed before all the pseudo keys and still comes after them: 30 + 100 =
    // 130.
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
    // One read covers both queues, since a leftover would come back as 59 from the pseudo keys or
    // 60 from the window ring.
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
    // The held column lists codes of the keyboard device, scan the code a handler asks for.
    // Several device keys can answer to one scan: 0xC8 and 0x48 both count as 72, and 0x36 counts
    // as 42, which is 0x2A.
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
