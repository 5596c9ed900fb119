/*
 * Runs the wait of a page: ui_event_loop repeats pass until something ends the loop, or runs it
 * once with the single-pass flag. A pass serves the screen-menu strip first, then the hot keys,
 * the focused text entry and the hot spots; when one of them calls end_loop, the result is set and
 * the rest of the pass is skipped. The hover record is global, while the repeat state lives in a
 * Loop made new for each call. A pass that ends nothing presents a frame, sleeps and counts its
 * time towards the game tick.
 */
#include "frontend/ui_event_loop.h"

#include "computers/screen_frame.h"
#include "core/config_mgr.h"
#include "core/frame_clock.h"
#include "frontend/ui_dropdown.h"
#include "frontend/ui_host.h"
#include "frontend/ui_hotspots.h"
#include "frontend/ui_input.h"
#include "frontend/ui_text_entry.h"
#include "render/host_services.h"
#include "ship/gamer.h"
#include "ship/profile_keys.h"
#include "ship/screens.h"
#include "sound/frame_sound.h"

int ui_mouse_buttons = 0;
void (*ui_idle_callback)() = nullptr;
void (*ui_tick_hook)() = nullptr;

namespace {

constexpr int first_repeat_delay = 2;
constexpr int every_pass_repeat = 55;

// The live strip of the screen menu.
constexpr int strip_top = 37;
constexpr int strip_left = 628;
constexpr int strip_bottom = 86;
constexpr int strip_right = 912;

constexpr int condition_line_y = 700;
constexpr int condition_line_x = 790;

// Hot-key commands that are not screens.
constexpr int command_screenshot = 10;
constexpr int command_store_keys = 14;
constexpr int command_flight = 15;

struct HotKey {
    int command;
    int screen;
};
constexpr HotKey hot_key_screens[] = {
    {1, 18}, {2, 19}, {3, 8}, {4, 9}, {5, 10}, {6, 11}, {7, 17}, {8, 7}, {11, 98}, {command_flight, screen_flight},
};

struct Rect {
    int top;
    int left;
    int bottom;
    int right;

    bool operator==(const Rect&) const = default;
};

struct Loop {
    int flags;
    int result = -1;
    bool done = false;
    int repeat_count = 0;
    int deadline = 0;
    Rect pressed = {-1, -1, -1, -1};
};

void end_loop(Loop& loop, int result)
{
    loop.result = result;
    loop.done = true;
}

// Runs the hot spot's callback with a copy; a non-zero result of a RETURN hot spot ends the loop.
// Without a callback the loop ends with its command.
void fire(Loop& loop, const ui_hotspot& spot)
{
    if (spot.callback == nullptr) {
        end_loop(loop, spot.command);
        return;
    }
    ui_hotspot copy = spot;
    copy.active = 1;
    const int result = spot.callback(&copy);
    if (result != 0 && (spot.flags & UI_HOTSPOT_RETURN) != 0)
        end_loop(loop, result);
}

// LOGISTIX, TRADCOM and TACTICAL show the condition line while the player is aboard the capital
// ship, as the page drew it on entry.
bool shows_condition_line(int screen)
{
    return (screen == 18 || screen == 9 || screen == 19) && craft_class() == 0;
}

void screen_menu_strip(Loop& loop, int* x, int* y)
{
    if ((loop.flags & ui_loop_screen_menu) == 0 || !point_in_rect(*y, *x, strip_top, strip_left, strip_bottom, strip_right))
        return;
    const int screen = ui_screen_menu();
    if (screen > 0 && screen != active_screen) {
        end_loop(loop, screen);
        return;
    }
    // The menu ran a loop of its own meanwhile, so the position read before it is out of date, and
    // the hot spots of this pass need the new one.
    ui_mouse_position(x, y);
}

void wait_screenshot_key_release()
{
    // Without this wait a held key would save another picture on the following passes.
    do
        host_services.pump_messages();
    while (config_mgr.pollCommand() == command_screenshot);
}

void screen_hot_keys(Loop& loop)
{
    if (gamer == nullptr || first_key_down() == 0)
        return;
    const int command = config_mgr.pollCommand();
    if (command == command_screenshot) {
        save_screenshot();
        wait_screenshot_key_release();
        return;
    }
    // Both commands store the keys, but only 15 has an entry in hot_key_screens; 14 gets -1 below
    // and the loop goes on.
    if (command == command_store_keys || command == command_flight)
        gamer_store_profile_keys();
    const int screen = screen_hot_key_target(command, screen_menu_row(current_screen_menu_situation(), true));
    if (screen >= 0)
        end_loop(loop, screen);
}

void complete_entry(Loop& loop, const ui_hotspot& finished)
{
    // The focus moves to the next entry, and only when there is none does the finished entry act
    // like a clicked button. The finished reference still names the old record, because
    // reassigning ui_focused_entry does not change what it is bound to.
    ui_focused_entry = ui_focus_next_entry();
    if (ui_focused_entry != nullptr) {
        ui_text_entry_cursor(ui_focused_entry->entry, true);
        return;
    }
    fire(loop, finished);
}

void text_entry_keys(Loop& loop)
{
    const int key = ui_text_entry_poll(ui_focused_entry);
    if (key == 0 || ui_text_entry_key(ui_focused_entry->entry, key) == 0)
        return;
    complete_entry(loop, *ui_focused_entry);
}

// The hover record follows hot spots with a bitmap: the old image is drawn back when the cursor
// leaves it, the highlight moves to a new one.
void hover_highlight(const ui_hotspot* hit)
{
    const bool holding = ui_hover.command != -1 && ui_hover.bitmap != nullptr;
    if (hit == nullptr || hit->bitmap == nullptr) {
        if (!holding)
            return;
        set_hover_region(nullptr);
        ui_blit(*ui_hover.bitmap, ui_hover.top, ui_hover.left, 1);
        ui_hover = {.command = -1};
        return;
    }
    if (*hit == ui_hover)
        return;
    const ui_hotspot region = {.top = hit->top, .left = hit->left, .bottom = hit->bottom, .right = hit->right};
    set_hover_region(&region);
    if (holding)
        ui_blit(*ui_hover.bitmap, ui_hover.top, ui_hover.left, 0);
    // This is a copy, so its bitmap pointer must stay valid until the record is replaced or
    // ui_hotspots_reset forgets it.
    ui_hover = *hit;
}

void hover_callback(const ui_hotspot& hit)
{
    if ((hit.flags & UI_HOTSPOT_HOVER) == 0 || hit.callback == nullptr)
        return;
    ui_hotspot copy = hit;
    copy.active = 1;
    // The result is dropped, so a hover call cannot end the loop through it, even with the RETURN
    // flag.
    hit.callback(&copy);
}

int repeat_delay(int count)
{
    if (count < 5)
        return 5;
    if (count < 10)
        return 4;
    if (count < 20)
        return 3;
    if (count < 30)
        return 2;
    if (count < 40)
        return 1;
    return 0;
}

void reset_repeat(Loop& loop)
{
    loop.repeat_count = 0;
    loop.deadline = ui_ticks() + first_repeat_delay;
}

// A held button fires at once, then after a delay that shortens with each repetition, and from
// the 55th on every pass.
void press(Loop& loop, const ui_hotspot& hit)
{
    const Rect rect = {hit.top, hit.left, hit.bottom, hit.right};
    // The edges identify the button, so sliding onto another one with the mouse button held starts
    // the count afresh and fires at once.
    if (!(rect == loop.pressed)) {
        reset_repeat(loop);
        loop.pressed = rect;
    }
    sound_stop_all();
    if (loop.repeat_count == 0)
        ui_play_sound("fe03.wav");
    // The clock must pass the deadline, not just reach it: a delay of 5 set at tick 100 fires
    // again at tick 106, and a delay of 0 fires on the next tick. From the 55th firing on the
    // deadline is no longer moved, so later passes find it already behind them.
    if (loop.repeat_count != 0 && loop.deadline >= ui_ticks())
        return;
    ++loop.repeat_count;
    if (loop.repeat_count < every_pass_repeat)
        loop.deadline = ui_ticks() + repeat_delay(loop.repeat_count);
    fire(loop, hit);
}

void hot_spots(Loop& loop, int x, int y)
{
    ui_hotspot* const hit = ui_hotspot_find(y, x, ui_hotspot_layers, ui_layer_count, ui_find_hit);
    // With no enabled hot spot under the cursor, the disabled ones get their notice wherever they
    // lie, and again on each such pass.
    if (hit == nullptr)
        ui_hotspot_find(y, x, ui_hotspot_layers, ui_layer_count, ui_find_notify_disabled);
    hover_highlight(hit);
    if (hit == nullptr || ui_mouse_buttons == 0) {
        if (hit != nullptr)
            hover_callback(*hit);
        reset_repeat(loop);
        return;
    }
    if ((hit->flags & UI_HOTSPOT_ENTRY) != 0) {
        ui_focus_entry(hit);
        return;
    }
    press(loop, *hit);
}

// Counts the pass's milliseconds off the twelve-second countdown and runs the game tick when it
// runs out.
void twelve_second_tick(uint32_t pass_ms)
{
    elapse_timer[0] -= static_cast<int>(pass_ms);
    if (elapse_timer[0] >= 0)
        return;
    // Adding the period instead of setting it carries the overshoot over: at -40 the next tick
    // comes 40 ms sooner.
    elapse_timer[0] += twelve_second_tick_ms;
    if (gamer == nullptr)
        return;
    if (ui_tick_hook != nullptr)
        ui_tick_hook();
    ui_host.game_tick();
    if (shows_condition_line(active_screen)) {
        ui_set_font(nullptr);
        draw_condition_line(condition_line_y, condition_line_x);
    }
}

void pass(Loop& loop)
{
    const uint32_t start_ms = ui_host.clock_ms();
    ui_idle();
    int x = 0;
    int y = 0;
    ui_mouse_position(&x, &y);
    screen_menu_strip(loop, &x, &y);
    if (loop.done)
        return;
    // Read after the strip, because the menu returns only once the buttons are up, and its click
    // must not reach the hot spots.
    ui_mouse_buttons = ui_read_mouse_buttons();
    screen_hot_keys(loop);
    if (loop.done)
        return;
    text_entry_keys(loop);
    if (loop.done)
        return;
    hot_spots(loop, x, y);
    if (loop.done)
        return;
    host_services.present_frame();
    ui_host.sleep_ms(ui_pass_sleep_ms);
    // Unsigned subtraction stays right when the clock wraps, and the span includes the sleep and
    // whatever the pass waited for.
    twelve_second_tick(ui_host.clock_ms() - start_ms);
}

}  // namespace

void ui_idle()
{
    if (ui_idle_callback != nullptr)
        ui_idle_callback();
}

void ui_play_sound(const char* name)
{
    play_sound(name, nullptr, nullptr, 0, ui_sound_volume, 0);
}

int ui_event_loop(int flags)
{
    Loop loop{flags};
    reset_repeat(loop);
    do
        pass(loop);
    while (!loop.done && (flags & ui_loop_single_pass) == 0);
    return loop.result;
}

int ui_wait_command()
{
    return ui_event_loop(ui_loop_screen_menu);
}

int screen_hot_key_target(int command, int row)
{
    for (const HotKey& key : hot_key_screens) {
        if (key.command != command)
            continue;
        // The active screen needs no offer from the row. Command 2 means screen 19, which row 0
        // offers and row 4 does not, so from row 4 it gives -1 unless 19 is the screen shown now.
        if (key.screen != active_screen && !screen_menu_offers(row, key.screen))
            return -1;
        return key.screen;
    }
    return -1;
}
