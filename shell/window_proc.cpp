#include "shell/window_proc.h"

#include <cctype>

#include "core/diagnostics.h"
#include "platform/input/key_codes.h"
#include "render/gfx_d3d.h"
#include "shell/cutscene.h"
#include "shell/entry.h"
#include "shell/frame_loop.h"
#include "shell/game_main.h"
#include "shell/window_size.h"
#include "sound/game_sound.h"
#include "terrain/pte_planet_load.h"

using platform::Message;

platform::WindowHandle window_handle = nullptr;

int shift_held = 0;
int alt_held = 0;
int ctrl_held = 0;
int suppress_next_char = 0;

int mouse_x = 0;
int mouse_y = 0;
int mouse_buttons = 0;

uint8_t window_unfocused = 0;
uint8_t cursor_visible = 1;

InputRing window_key_ring{};
InputRing window_char_ring{};

namespace {

constexpr int scan_left_shift = 42;
constexpr int scan_right_shift = 54;
constexpr int scan_f10 = 68;

// A ring holds at most 15 unread entries: a 16th would bring the write pointer onto the read
// pointer, where the ring reads as empty and every unread entry would be lost. An entry that does
// not fit is dropped instead.
void ring_push(InputRing& ring, int32_t entry)
{
    const int next = (ring.write + 1) % 16;
    if (next == ring.read)
        return;
    ring.entries[ring.write] = entry;
    ring.write = next;
}

int ring_take(InputRing& ring)
{
    if (ring.read == ring.write)
        return 0;
    const int entry = ring.entries[ring.read];
    ring.read = (ring.read + 1) % 16;
    return entry;
}

int32_t modifier_bits()
{
    return (shift_held != 0 ? key_ring_shift_bit : 0) | (alt_held != 0 ? key_ring_alt_bit : 0) |
           (ctrl_held != 0 ? key_ring_ctrl_bit : 0);
}

int lparam_scan(intptr_t lparam)
{
    return static_cast<int>((static_cast<uint32_t>(lparam) >> 16) & 0xFF);
}

// The key's character without Shift, lower-cased unless Shift is held.
int32_t key_character(uintptr_t vk)
{
    const platform::KeyCode* key = nullptr;
    for (const platform::KeyCode& entry : platform::key_code_table()) {
        if (entry.vk == vk) {
            key = &entry;
            break;
        }
    }
    const auto ch = static_cast<unsigned char>(key != nullptr ? key->unshifted : 0);
    return shift_held != 0 ? ch : static_cast<unsigned char>(std::tolower(ch));
}

bool suppresses_character(int scan)
{
    return (scan >= 59 && scan <= 67) || scan == 87 || scan == 88 || (scan >= 71 && scan <= 73) ||
           (scan >= 75 && scan <= 77) || (scan >= 79 && scan <= 83);
}

void on_key_down(uintptr_t vk, intptr_t lparam)
{
    const int scan = lparam_scan(lparam);
    if (scan == scan_left_shift || scan == scan_right_shift) {
        shift_held = 1;
        return;
    }
    if (vk == platform::vk_control)
        ctrl_held = 1;
    push_window_key(modifier_bits() | (scan << 8) | key_character(vk));
    suppress_next_char = 0;
    if (vk >= platform::vk_numpad0 && vk <= platform::vk_numpad9) {
        push_window_char(static_cast<int32_t>('0' + (vk - platform::vk_numpad0)));
        suppress_next_char = 1;
    } else if (suppresses_character(scan)) {
        suppress_next_char = 1;
    }
}

void on_sys_key_down(uintptr_t vk, intptr_t lparam)
{
    const int scan = lparam_scan(lparam);
    if (vk == platform::vk_menu) {
        alt_held = 8;
    } else if (scan == scan_left_shift || scan == scan_right_shift) {
        shift_held = 1;
    } else if (vk == platform::vk_f10) {
        push_window_key(modifier_bits() | (scan_f10 << 8));
    } else if (alt_held != 0) {
        if (vk == platform::vk_control)
            ctrl_held = 1;
        push_window_key(modifier_bits() | (scan << 8) | key_character(vk));
    }
}

// A modifier let go while Alt is down comes as a system key: either way it is no longer held.
void on_key_up(uintptr_t vk)
{
    if (vk == platform::vk_shift)
        shift_held = 0;
    if (vk == platform::vk_menu)
        alt_held = 0;
    if (vk == platform::vk_control)
        ctrl_held = 0;
}

void on_character(uintptr_t wparam)
{
    if (suppress_next_char != 0) {
        suppress_next_char = 0;
        return;
    }
    const int32_t ch = static_cast<int32_t>(wparam & 0xFF);
    if (ch != 0)
        push_window_char(ch);
}

void on_mouse(uintptr_t wparam, intptr_t lparam)
{
    mouse_buttons = ((wparam & platform::mouse_key_left) != 0 ? 1 : 0) |
                    ((wparam & platform::mouse_key_right) != 0 ? 2 : 0) |
                    ((wparam & platform::mouse_key_middle) != 0 ? 4 : 0);
    mouse_x = static_cast<int>(static_cast<uint32_t>(lparam) & 0xFFFF);
    mouse_y = static_cast<int>((static_cast<uint32_t>(lparam) >> 16) & 0xFFFF);
    if (window_mode == 0 && renderer != nullptr)
        renderer->setCursorPosition(mouse_x, mouse_y);
}

// Set once the close has saved the game in play: asked again while a failed save is shown, the
// window just closes.
bool close_saved = false;

// The program ends at the quit that follows the window's teardown. A game in play is saved first,
// as quitting with Alt+Q saves it, while the frame can still be drawn: a failed save is shown to
// the player before the window goes. A new profile, which has no file before its first save,
// would otherwise be lost.
void on_close()
{
    if (close_saved || !world_in_play())
        return;
    close_saved = true;
    sound_shutdown();
    save_game_for_quit();
}

void on_destroy()
{
    if (debug_log != nullptr)
        std::fprintf(debug_log, "Received WM_DESTROY\n");
    fatal_report_window = nullptr;
    if (pte_planet != nullptr)
        pte2Shutdown();
    shutdown_graphics();
    platform::post_quit_message(0);
}

void on_size(uintptr_t wparam)
{
    fit_video_window(window_handle, wparam);
    if (renderer == nullptr || !renderer->isDirect3D())
        return;
    auto& gfx = static_cast<GfxD3D&>(*renderer);
    if (wparam == platform::size_minimized) {
        gfx.markDeviceLost();
        return;
    }
    // Reset as the window comes back, so the first frame after it draws on a working device. A
    // device that still reports itself lost (the window went down again before this message was
    // read) is left to the next present rather than waited for inside the message pump.
    if (gfx.isDeviceLost() && gfx.device != nullptr &&
        gfx.device->test_cooperative_level() == platform::gpu::err_device_not_reset) {
        gfx.restoreRenderTarget();
        gfx.checkDevice();
    }
}

void on_set_focus()
{
    if (window_mode != 0)
        window_unfocused = 0;
    if (renderer != nullptr)
        renderer->flip(-1, 0, 0);
}

}  // namespace

intptr_t window_proc(platform::WindowHandle window, Message message, uintptr_t wparam, intptr_t lparam)
{
    switch (message) {
    case Message::create:
        window_handle = fatal_report_window = window;
        return 0;
    case Message::close:
        // The default handling then tears the window down.
        on_close();
        break;
    case Message::destroy:
        on_destroy();
        return 0;
    case Message::size:
        on_size(wparam);
        return 0;
    case Message::set_focus:
        on_set_focus();
        return 0;
    case Message::kill_focus:
        if (window_mode != 0)
            window_unfocused = 1;
        return 0;
    case Message::set_cursor:
        if (renderer == nullptr)
            break;
        platform::show_system_cursor(false);
        renderer->showCursor(cursor_visible != 0);
        return 1;
    case Message::nc_mouse_move:
        if (mouse_buttons == 0)
            mouse_x = mouse_y = -1;
        return 0;
    case Message::mouse_move:
    case Message::lbutton_down:
    case Message::lbutton_up:
    case Message::rbutton_down:
    case Message::rbutton_up:
    case Message::mbutton_down:
    case Message::mbutton_up:
        on_mouse(wparam, lparam);
        return 0;
    case Message::key_down:
        on_key_down(wparam, lparam);
        return 0;
    case Message::key_up:
    case Message::sys_key_up:
        on_key_up(wparam);
        return 0;
    case Message::sys_key_down:
        on_sys_key_down(wparam, lparam);
        return 0;
    case Message::sys_character:
        return 0;
    case Message::character:
        on_character(wparam);
        return 0;
    default:
        break;
    }
    return platform::default_window_proc(window, message, wparam, lparam);
}

void push_window_key(int32_t key_word)
{
    ring_push(window_key_ring, key_word);
}

void push_window_char(int32_t character)
{
    ring_push(window_char_ring, character);
}

int next_window_key()
{
    pump_messages();
    return ring_take(window_key_ring);
}

int next_window_char()
{
    pump_messages();
    return ring_take(window_char_ring);
}

void sync_system_cursor()
{
    const platform::Rect window = platform::window_rect(window_handle);
    if (window_mode == 2) {
        const platform::Rect border = platform::frame_borders(window_handle);
        platform::warp_system_cursor(window.right - border.right - 1 - screen_width + mouse_x,
            window.bottom - border.bottom - 1 - screen_height + mouse_y);
    } else {
        platform::warp_system_cursor(window.right - screen_width + mouse_x, window.bottom - screen_height + mouse_y);
    }
}

void set_cursor_visible(uint8_t visible)
{
    if (visible == cursor_visible)
        return;
    cursor_visible = visible;
    if (renderer != nullptr)
        renderer->showCursor(visible != 0);
}
