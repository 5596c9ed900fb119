#include "frontend/ui_input.h"

#include <cctype>

#include "frontend/ui_host.h"
#include "platform/input/key_codes.h"
#include "render/host_services.h"

namespace {

constexpr int vk_left_button = 1;
constexpr int vk_right_button = 2;
constexpr int vk_left_shift = 160;
constexpr int vk_right_menu = 165;
constexpr int key_count = 256;

constexpr int left_button = 1;
constexpr int right_button = 2;
constexpr int click_left_key = 13;
constexpr int click_right_key = 32;

constexpr int shift_bit = 0x100;
constexpr int alt_bit = 0x200;
constexpr int control_bit = 0x400;

// A tick is eight 4 ms steps; a clock that seems to run back moves the base on by this much.
constexpr uint32_t ms_per_step = 4;
constexpr uint32_t steps_per_tick = 8;
constexpr int tick_wrap_base = 1573041;

struct TickClock {
    bool started = false;
    uint32_t recorded_ms = 0;
    uint32_t steps = 0;
    int last = 0;
    int base = 0;
};
TickClock tick_clock;

// The button bits latched by the last click that became a key.
int latched_buttons = 0;

bool skipped_key(int vk)
{
    return vk == vk_left_button || vk == vk_right_button || (vk >= platform::vk_shift && vk <= platform::vk_menu) ||
           (vk >= vk_left_shift && vk <= vk_right_menu);
}

int modifier_bits()
{
    return (ui_host.key_held(platform::vk_menu) ? alt_bit : 0) | (ui_host.key_held(platform::vk_shift) ? shift_bit : 0) |
           (ui_host.key_held(platform::vk_control) ? control_bit : 0);
}

}  // namespace

void ui_mouse_position(int* x, int* y)
{
    host_services.pump_messages();
    const UiWindowState state = ui_host.window_state();
    if (!state.active) {
        *x = *y = 0;
        return;
    }
    *x = state.mouse_x - state.screen_offset_x;
    *y = state.mouse_y - state.screen_offset_y;
}

int ui_read_mouse_buttons()
{
    return ui_host.window_state().mouse_buttons;
}

void ui_wait_mouse_release()
{
    do
        host_services.pump_messages();
    while (ui_read_mouse_buttons() != 0);
}

int ui_ticks()
{
    const uint32_t now = ui_host.clock_ms();
    if (!tick_clock.started) {
        tick_clock.started = true;
        tick_clock.recorded_ms = now;
    } else if (now - tick_clock.recorded_ms >= ms_per_step) {
        tick_clock.steps += (now - tick_clock.recorded_ms) / ms_per_step;
        tick_clock.recorded_ms = now;
    }
    const int t = static_cast<int>(tick_clock.steps / steps_per_tick);
    if (t < tick_clock.last)
        tick_clock.base += tick_wrap_base;
    tick_clock.last = t;
    return t + tick_clock.base;
}

int first_key_down()
{
    for (int vk = 0; vk < key_count; ++vk) {
        if (!skipped_key(vk) && ui_host.key_held(static_cast<uint8_t>(vk)))
            return vk;
    }
    return 0;
}

namespace {

// The buttons seen before the mouse position is read count first when they changed: reading the
// position takes in the window's messages, and would lose a press whose release it takes in.
int click_key(int seen_before)
{
    int x = 0;
    int y = 0;
    ui_mouse_position(&x, &y);
    const int buttons = seen_before != latched_buttons ? seen_before : ui_read_mouse_buttons();
    if (buttons == latched_buttons)
        return 0;
    latched_buttons = buttons;
    if (buttons == left_button)
        return click_left_key;
    if (buttons == right_button)
        return click_right_key;
    return 0;
}

}  // namespace

int mouse_click_key()
{
    return click_key(latched_buttons);
}

int read_key_with_modifiers()
{
    int key = std::toupper(ui_next_typed_char());
    // Reading the keys takes in the window's messages: a press taken in there is read before the
    // next intake can take in its release.
    const int seen = ui_read_mouse_buttons();
    // Read with no button down too, so that a release unlatches the last click.
    if (key == 0)
        key = click_key(seen);
    return key | modifier_bits();
}

int ui_next_typed_char()
{
    return ui_host.next_key() & 0xFF;
}

void ui_flush_keys()
{
    ui_host.flush_keys();
}

void save_screenshot()
{
    ui_host.save_screenshot();
}
