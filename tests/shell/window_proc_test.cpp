/*
 * Feeds hand-made window messages and hook events to the shell's input code and checks the global
 * state they leave behind. Key and character messages end up in two separate rings, which the
 * tests empty entry by entry, while modifiers, mouse and focus are plain globals that carry over
 * from one message to the next, so the order of the messages matters. Size messages run against a
 * recording device, to show when a lost device is reset. The frame limiter and the resolution
 * parser are called directly, with tables of inputs and expected results.
 */
#include <gtest/gtest.h>

#include "platform/input/key_codes.h"
#include "render/texture_entry.h"
#include "shell/entry.h"
#include "shell/window_proc.h"
#include "shell/window_size.h"
#include "recording_renderer.h"

using platform::Message;

namespace {

// The window procedure with a stand-in window handle: messages are fed to it directly.
class WindowProcTest : public testing::Test {
protected:
    // The rings and flags are globals that outlive a test, so they are cleared here. Mode 2 is one
    // in which focus changes are tracked.
    void SetUp() override
    {
        window_key_ring = {};
        window_char_ring = {};
        shift_held = alt_held = ctrl_held = suppress_next_char = 0;
        mouse_buttons = 0;
        window_mode = 2;
    }

    static void send(Message message, uintptr_t wparam = 0, intptr_t lparam = 0)
    {
        window_proc(nullptr, message, wparam, lparam);
    }

    // Builds the message Windows would send: a key typed with Alt, Alt itself and F10 arrive as
    // system keys, the others as ordinary ones.
    static void press(uint8_t key, bool alt = false)
    {
        const platform::KeyCode* const code = platform::key_code_for_key(key);
        ASSERT_NE(code, nullptr);
        const bool system = alt || code->vk == platform::vk_menu || code->vk == platform::vk_f10;
        send(system ? Message::sys_key_down : Message::key_down, code->vk, platform::key_lparam(key, alt, false));
    }

    // The release is an ordinary key-up even for Alt or F10; tests that need the system form send
    // it themselves.
    static void release(uint8_t key)
    {
        const platform::KeyCode* const code = platform::key_code_for_key(key);
        ASSERT_NE(code, nullptr);
        send(Message::key_up, code->vk, platform::key_lparam(key, false, true));
    }

    // Equal indices mean an empty ring, which is why only 15 of the 16 entries can be in use. The
    // 0 returned then looks like an entry of 0, so the tests queue only values other than 0.
    static int take(InputRing& ring)
    {
        if (ring.read == ring.write)
            return 0;
        const int entry = ring.entries[ring.read];
        ring.read = (ring.read + 1) % 16;
        return entry;
    }
};

constexpr uint8_t key_a = 0x1E;
constexpr uint8_t key_left_shift = 0x2A;
constexpr uint8_t key_alt = 0x38;
constexpr uint8_t key_ctrl = 0x1D;
constexpr uint8_t key_keypad_7 = 0x47;
constexpr uint8_t key_f1 = 0x3B;
constexpr uint8_t key_f10 = 0x44;
// Cursor up shares scan code 0x48 with the keypad's 8; the extended bit tells them apart.
constexpr uint8_t key_up = 0x48 | platform::extended_key_bit;

TEST_F(WindowProcTest, PlainKeyQueuesScanAndLowerCaseCharacter)
{
    press(key_a);
    send(Message::character, 'a');
    // A key entry has the character in its low byte and the scan code in the next: 0x1E and 'a'
    // (0x61) give 0x1E61.
    EXPECT_EQ(take(window_key_ring), (0x1E << 8) | 'a');
    EXPECT_EQ(take(window_char_ring), 'a');
    EXPECT_EQ(take(window_key_ring), 0);
}

TEST_F(WindowProcTest, ShiftIsHeldButNotQueued)
{
    press(key_left_shift);
    press(key_a);
    send(Message::character, 'A');
    EXPECT_EQ(take(window_key_ring), key_ring_shift_bit | (0x1E << 8) | 'A');
    EXPECT_EQ(take(window_key_ring), 0);
    EXPECT_EQ(take(window_char_ring), 'A');

    release(key_left_shift);
    press(key_a);
    EXPECT_EQ(take(window_key_ring), (0x1E << 8) | 'a');
}

TEST_F(WindowProcTest, KeypadDigitQueuesItsDigitAndDropsTheCharacterMessage)
{
    press(key_keypad_7);
    send(Message::character, '7');
    // The shift and mask leave only the scan code, 0x47 or 71. The digit reaches the character
    // ring from the key press itself, so the message after it must be dropped or the 7 would be
    // read twice.
    EXPECT_EQ((take(window_key_ring) >> 8) & 0xFF, 71);
    EXPECT_EQ(take(window_char_ring), '7');
    EXPECT_EQ(take(window_char_ring), 0);
}

TEST_F(WindowProcTest, FunctionAndCursorKeysSuppressTheirCharacter)
{
    for (const uint8_t key : {key_f1, key_up}) {
        press(key);
        send(Message::character, 'x');
        EXPECT_EQ(take(window_char_ring), 0) << int(key);
        // Only the next character is dropped.
        send(Message::character, 'y');
        EXPECT_EQ(take(window_char_ring), 'y') << int(key);
    }
    // The presses above also queued key entries, which are read off here.
    while (take(window_key_ring) != 0) {
    }
}

TEST_F(WindowProcTest, ArrowKeyReadsAsItsKeypadScanCode)
{
    press(key_up);
    // 72 is 0x48, so the extended bit does not get into the entry.
    EXPECT_EQ((take(window_key_ring) >> 8) & 0xFF, 72);
}

TEST_F(WindowProcTest, AltKeysArriveAsSystemKeys)
{
    press(key_alt);
    EXPECT_EQ(alt_held, 8);
    EXPECT_EQ(take(window_key_ring), 0);
    press(key_a, true);
    EXPECT_EQ(take(window_key_ring), key_ring_alt_bit | (0x1E << 8) | 'a');
    send(Message::sys_character, 'a');
    EXPECT_EQ(take(window_char_ring), 0);
    // No key data is passed, so the release has to be recognised by its virtual key alone.
    send(Message::sys_key_up, platform::vk_menu);
    EXPECT_EQ(alt_held, 0);

    press(key_f10);
    // F10 comes as a system key although Alt is up, so its entry has no Alt bit, and no character
    // either.
    EXPECT_EQ(take(window_key_ring), 68 << 8);
}

// Ctrl is queued itself and marks the keys after it; a Shift or Ctrl let go while Alt is down
// comes as a system key and is no longer held.
TEST_F(WindowProcTest, ModifiersAreMarkedOnTheKeysTypedWithThem)
{
    press(key_ctrl);
    EXPECT_EQ(take(window_key_ring), key_ring_ctrl_bit | (0x1D << 8));
    press(key_left_shift);
    press(key_alt);
    press(key_a, true);
    // Shift and Alt queue nothing of their own, so this entry is the next one after Ctrl's.
    EXPECT_EQ(take(window_key_ring), key_ring_ctrl_bit | key_ring_shift_bit | key_ring_alt_bit | (0x1E << 8) | 'A');
    for (const uint8_t key : {key_left_shift, key_ctrl}) {
        const platform::KeyCode* const code = platform::key_code_for_key(key);
        send(Message::sys_key_up, code->vk, platform::key_lparam(key, true, true));
    }
    press(key_f10);
    EXPECT_EQ(take(window_key_ring), key_ring_alt_bit | (68 << 8));
    EXPECT_EQ(shift_held, 0);
    EXPECT_EQ(ctrl_held, 0);
}

// Keys typed while nothing reads them: a full ring keeps its 15 unread entries in order and drops
// the new ones, rather than wrapping onto its read pointer and losing them all. Read, it takes
// entries again.
TEST_F(WindowProcTest, AFullRingKeepsItsEntriesAndDropsTheNewOnes)
{
    // The entries count from 1, as take() returns 0 for an empty ring. Taking one out of the 15
    // makes room for exactly one more.
    for (int i = 1; i <= 15; ++i)
        push_window_key(i);
    EXPECT_EQ(take(window_key_ring), 1);
    for (int i = 16; i <= 17; ++i)
        push_window_key(i);  // 16 fills the ring again: 17 does not fit
    for (int i = 2; i <= 16; ++i)
        EXPECT_EQ(take(window_key_ring), i);
    EXPECT_EQ(take(window_key_ring), 0);
    push_window_key(18);
    EXPECT_EQ(take(window_key_ring), 18);

    // The character ring follows the same rule: of the 20 letters 'a' to 't', the first 15, up to
    // 'o', are kept.
    for (int i = 0; i < 20; ++i)
        send(Message::character, 'a' + i);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(take(window_char_ring), 'a' + i);
    EXPECT_EQ(take(window_char_ring), 0);
}

TEST_F(WindowProcTest, MouseMessagesSetPositionAndButtons)
{
    // The position is packed with x in the low 16 bits and y above them. The held buttons come
    // from wparam, left as 1 and middle as 4.
    send(Message::lbutton_down, platform::mouse_key_left | platform::mouse_key_middle, 100 | (200 << 16));
    EXPECT_EQ(mouse_x, 100);
    EXPECT_EQ(mouse_y, 200);
    EXPECT_EQ(mouse_buttons, 1 | 4);

    // Leaving the client area with a button down keeps the position.
    send(Message::nc_mouse_move);
    EXPECT_EQ(mouse_x, 100);
    // With no button held any more, leaving the client area sets the position to -1.
    send(Message::lbutton_up, 0, 100 | (200 << 16));
    send(Message::nc_mouse_move);
    EXPECT_EQ(mouse_x, -1);
    EXPECT_EQ(mouse_y, -1);
}

TEST_F(WindowProcTest, FocusIsTrackedOnlyInWindowModes)
{
    window_unfocused = 0;
    window_mode = 0;
    send(Message::kill_focus);
    EXPECT_EQ(window_unfocused, 0);
    window_mode = 2;
    send(Message::kill_focus);
    EXPECT_EQ(window_unfocused, 1);
    send(Message::set_focus);
    EXPECT_EQ(window_unfocused, 0);
}

class SizeMessageTest : public shell_test::RecordingRendererTest {
protected:
    static void size(uint32_t kind) { window_proc(nullptr, Message::size, kind, 0); }
};

TEST_F(SizeMessageTest, RestoringAMinimisedWindowResetsTheDeviceAtOnce)
{
    size(platform::size_restored);
    EXPECT_TRUE(deviceCalls("reset").empty()) << "no loss, nothing to reset";

    // The front end draws into a render target of the default pool; the device cannot be reset
    // while it is still the target.
    const int target = game->createTexture(1024, 768, "Virtual Backbuffer", 0, TEX_RENDER_TARGET);
    ASSERT_TRUE(game->setRenderTargetTexture(target, true));
    size(platform::size_minimized);
    // Minimising only marks the device as lost; the reset waits for a restore.
    EXPECT_EQ(deviceCalls("mark_lost").size(), 1u);
    EXPECT_TRUE(game->isDeviceLost());

    // Read after the window went down again: nothing can be reset yet, and nothing waits for it.
    size(platform::size_restored);
    EXPECT_TRUE(deviceCalls("reset").empty());
    EXPECT_TRUE(game->isDeviceLost());

    // From here the device can be reset, and the next restore message does so once, without
    // waiting for a frame.
    device->end_loss();
    size(platform::size_restored);
    EXPECT_EQ(deviceCalls("reset").size(), 1u);
    EXPECT_FALSE(game->isDeviceLost());
    EXPECT_EQ(device->test_cooperative_level(), platform::gpu::ok);
    EXPECT_EQ(device->present_count(), 0u) << "the reset came before any frame";
    // The front end's target was given back before the reset, so no surface from before it is
    // made the target again later.
    platform::gpu::Surface* back_buffer = nullptr;
    // The device hands out a reference of its own to the back buffer, which the release at the end
    // gives back.
    ASSERT_EQ(device->get_back_buffer(0, &back_buffer), platform::gpu::ok);
    game->restoreRenderTarget();
    EXPECT_EQ(device->current_render_target(), back_buffer);
    back_buffer->release();
}

struct HookCase {
    const char* name;
    Message message;
    uint8_t vk;
    bool alt;
    bool swallowed;
};

class KeyboardHookTest : public testing::TestWithParam<HookCase> {};

// Each key is tried three times: blocking, not blocking, and blocking with a hook code other than
// 0, which must be passed on whatever the key is. A result of 1 swallows the key.
TEST_P(KeyboardHookTest, SwallowsSystemKeysOnlyWhenBlocking)
{
    const HookCase& c = GetParam();
    const platform::KeyHookEvent event{c.message, c.vk, 0, c.alt};
    block_system_keys = 1;
    EXPECT_EQ(keyboard_hook(0, event), c.swallowed ? 1 : 0) << c.name;
    block_system_keys = 0;
    EXPECT_EQ(keyboard_hook(0, event), 0) << c.name;
    block_system_keys = 1;
    EXPECT_EQ(keyboard_hook(1, event), 0) << c.name << ": other hook codes pass";
}

// Tab and Escape are swallowed only with Alt, the Windows keys as ordinary key messages, both down
// and up.
INSTANTIATE_TEST_SUITE_P(Keys, KeyboardHookTest, testing::Values(
    HookCase{"alt+tab", Message::sys_key_down, platform::vk_tab, true, true},
    HookCase{"alt+esc", Message::sys_key_down, platform::vk_escape, true, true},
    HookCase{"left windows key", Message::key_down, platform::vk_lwin, false, true},
    HookCase{"right windows key up", Message::key_up, platform::vk_rwin, false, true},
    HookCase{"windows key as system key", Message::sys_key_down, platform::vk_lwin, true, false},
    HookCase{"plain tab", Message::key_down, platform::vk_tab, false, false},
    HookCase{"plain esc", Message::key_down, platform::vk_escape, false, false}));

TEST(PresentFrame, ShowsAtMostOneFrameEvery2MsAcrossTheClockWrap)
{
    struct Step {
        uint32_t now;
        bool shown;
    };
    // The differences are unsigned, so they stay right across the wrap: from 0xFFFFFFFF to 0 is 1
    // ms, too soon, and to 1 is 2 ms. Only a shown frame moves the time forward, or 1002 would be
    // measured from the refused 1001 and refused too.
    last_present_ms = 0xFFFFFFF0;
    for (const Step step : {Step{1000, true}, Step{1001, false}, Step{1002, true}, Step{0xFFFFFFFF, true},
             Step{0, false}, Step{1, true}}) {
        EXPECT_EQ(present_due(step.now), step.shown) << step.now;
    }
}

TEST(Resolution, ParsesTheLeadingNumberAndTheNumberAfterX)
{
    struct Case {
        const char* text;
        int width;
        int height;
    };
    for (const Case c : {Case{"800x600", 800, 600}, Case{"1280", 1280, 1}, Case{"1920x1080@60", 1920, 1080},
             Case{"x720", 0, 720}, Case{"abc", 0, 1}}) {
        // Both start at 1 to show what the parser writes: the width becomes 0 when no number leads
        // the text, while the height keeps its 1 when no x follows.
        int width = 1;
        int height = 1;
        parse_resolution(c.text, width, height);
        EXPECT_EQ(width, c.width) << c.text;
        EXPECT_EQ(height, c.height) << c.text;
    }
}

}  // namespace
