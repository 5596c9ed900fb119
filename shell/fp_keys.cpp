/*
 * Handles one frame of input for the player on foot, in a fixed order: a busy action or lockout
 * first, then queued key presses, then keys held down, then the bound commands. An earlier stage
 * can end the frame for the later ones, as when an overlay takes a key or a menu is open. The
 * lockout, the digit flag and the menu click flag carry the result of one stage or frame to the
 * next.
 */
#include "shell/fp_keys.h"

#include "ai/fp_services.h"
#include "ai/on_foot_actions.h"
#include "computers/perscan.h"
#include "computers/tacops_keys.h"
#include "core/config_mgr.h"
#include "core/frame_clock.h"
#include "draw/camera_view.h"
#include "menus/popup_menu.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "shell/flight_key_actions.h"
#include "shell/flight_key_table.h"
#include "shell/fp_commands.h"
#include "shell/fp_key_table.h"
#include "shell/key_input.h"
#include "shell/keyboard_overlays.h"
#include "shell/window_proc.h"
#include "world/command_state.h"

int fp_key_lockout_ms = 0;
int mouse_wheel_delta = 0;

namespace {

constexpr int fp_keys_busy_lockout_ms = 2000;
constexpr int fp_keys_overlay_orders = 1;
constexpr int fp_keys_screenshot = 434;
constexpr int fp_keys_scan_enter = 28;
constexpr int fp_keys_first_digit_scan = 2;   // key 1
constexpr int fp_keys_last_digit_scan = 10;   // key 9
constexpr int fp_keys_last_digit_code = 11;   // key 0
constexpr int fp_keys_view_on_foot = 24;
constexpr int fp_keys_mouse_left = 1;
constexpr int fp_keys_mouse_right = 2;
constexpr int fp_keys_mouse_middle = 4;

// Modifier keys alone leave the personnel screen open.
bool fp_keys_keep_perscan(int code)
{
    // Code 0, no key, is in the list as well; without it the screen would close on the first frame
    // without a press.
    switch (code) {
    case 0:
    case 56:
    case 29:
    case 42:
    case 54:
    case 120:
    case 125:
        return true;
    default:
        return false;
    }
}

void fp_keys_close_screens(int code)
{
    if (fp_keys_keep_perscan(code))
        return;
    perscan_open = 0;
    // Menus stay open under an overlay, for the screenshot key, and when the open menu takes the
    // keyboard itself.
    if (overlay_state == 0 && code != fp_keys_screenshot && open_menus != nullptr && !open_menus->takes_keyboard)
        menu_close_all();
}

// The frame's key presses; false when an overlay took one, which ends the handler.
bool fp_keys_read(flight_key_context& keys, bool& menu_clicked)
{
    for (;;) {
        int code = read_command_key();
        const int ch = read_char_key();
        fp_keys_close_screens(code);
        // Read before menu_redraw may be cleared below, so the last pass still reports the click
        // to the fire command.
        menu_clicked = menu_redraw != 0;
        if (overlay_key(code, ch))
            return false;
        // With a map region open, the code that tacops_key returns is the one handled from here
        // on; a returned 0 ends the reading.
        if (map_region != nullptr)
            code = tacops_key(code);
        if (menu_redraw != 0 && (mouse_buttons & (fp_keys_mouse_left | fp_keys_mouse_right)) == 0)
            menu_redraw = 0;
        // Codes 2 to 11 become digit indexes 0 to 9, so key 1 is 0 and key 0 is 9. A digit that
        // digit_key refuses falls through to the table.
        if (code >= fp_keys_first_digit_scan && code <= fp_keys_last_digit_code &&
            digit_key(code - fp_keys_first_digit_scan)) {
            digit_key_taken = 1;
            continue;
        }
        if (code == 0)
            return true;
        if (const flight_key_row* row = fp_key_find(code)) {
            row->action(keys, code);
            if (row->ends || keys.stop)
                return true;
        } else if (!fp_key_consumed(code)) {
            return true;
        }
    }
}

bool fp_keys_digit_held()
{
    for (int scan = fp_keys_first_digit_scan; scan <= fp_keys_last_digit_scan; ++scan) {
        if (key_down(scan))
            return true;
    }
    return false;
}

// While a digit taken by the overlays is held, the commands its key is bound to are dropped.
bool fp_keys_digit_hold()
{
    if (digit_key_taken == 0)
        return false;
    // Cleared first and set again only while a digit is still down. The frame that finds it
    // released still returns true, so commands resume one frame later.
    digit_key_taken = 0;
    if (fp_keys_digit_held()) {
        digit_key_taken = 1;
        for (int id = config_mgr.pollCommand(); id != 0; id = config_mgr.nextCommand()) {
        }
    }
    return true;
}

void fp_keys_held(dynamic& person)
{
    // Runs before the digit hold is checked, so a held digit does not stop Enter from firing.
    if (key_down(fp_keys_scan_enter) && fp_fires_with_enter(person))
        fp_fire(&person, 0);
    if (view_mode == fp_keys_view_on_foot && person.on_ground != 0)
        fp_stance_keys(person);
}

void fp_keys_commands(dynamic& person, craft_control& control, bool menu_clicked)
{
    fp_command_frame frame{person, control, menu_clicked};
    if (window_unfocused == 0) {
        for (int id = config_mgr.pollCommand(); id != 0; id = config_mgr.nextCommand()) {
            // A hold-off skips the grenade release too: the remaining ids are unread, so it is not
            // yet known whether the grenade key is held.
            if (!fp_command(frame, id))
                return;
        }
    }
    // Must follow the loop, since the commands set grenade_held; any earlier, a held grenade would
    // fly.
    fp_grenade_release(person, frame.grenade_held);
}

}  // namespace

void fp_keys()
{
    dynamic* const person = player_craft;
    craft_control* const control = craft_control_of(person);
    if (control == nullptr)
        return;
    // A busy person has its action advanced here and the lockout refilled each frame. The orders
    // overlay with a menu open just returns, leaving the lockout as it is.
    if ((open_menus != nullptr && overlay_state == fp_keys_overlay_orders) || person->fp_busy != 0) {
        if (person->fp_busy != 0) {
            fp_actions(person, frame_ms);
            fp_key_lockout_ms = fp_keys_busy_lockout_ms;
        }
        return;
    }
    // Clamped at 0: with 10 ms left, a 16 ms frame gives 0 and keys are read in the same call.
    fp_key_lockout_ms = fp_key_lockout_ms > frame_ms ? fp_key_lockout_ms - frame_ms : 0;
    if (fp_key_lockout_ms > 0)
        return;
    flight_key_context keys{*person, *control, false};
    bool menu_clicked = false;
    if (!fp_keys_read(keys, menu_clicked))
        return;
    // Tested after the key presses, because an action just run may have opened a menu or changed
    // the view.
    if (window_unfocused != 0 || view_mode == view_mode_tactical_map || open_menus != nullptr)
        return;
    fp_keys_held(*person);
    if (fp_keys_digit_hold())
        return;
    mouse_wheel_delta =
        (mouse_buttons & (fp_keys_mouse_right | fp_keys_mouse_middle)) != 0 ? 0 : config_mgr.mouseWheel();
    fp_keys_commands(*person, *control, menu_clicked);
}
