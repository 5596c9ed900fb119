/*
 * Turns one frame of input into flight actions. flight_keys takes the Left Alt tap, the sticks,
 * the mouse and the bound commands first, then reads key codes until none is left or one ends the
 * frame. The bound commands come before the key loop because some of them act by pushing a key
 * code, and because the Hyperjump command is handed on to the loop. flight_memory keeps the last
 * frame's state, which is how taps, flicks and edges are told from input that is merely held.
 */
#include "shell/flight_keys.h"

#include <cmath>
#include <cstdlib>

#include "computers/perscan.h"
#include "computers/tacops_keys.h"
#include "core/config_mgr.h"
#include "core/input_devices.h"
#include "core/text_table.h"
#include "draw/camera_view.h"
#include "menus/popup_menu.h"
#include "objects/craft_slots.h"
#include "objects/flight_modes.h"
#include "objects/radar_selection.h"
#include "objects/region_update.h"
#include "objects/target_picks.h"
#include "objects/view_selection.h"
#include "scene/picture_viewer.h"
#include "shell/controller_input.h"
#include "shell/flight_key_actions.h"
#include "shell/flight_key_rows.h"
#include "shell/flight_key_table.h"
#include "shell/key_input.h"
#include "shell/keyboard_overlays.h"
#include "shell/window_proc.h"
#include "ship/comm_messages.h"
#include "world/command_state.h"

namespace {

constexpr int scan_left_alt = 56;
constexpr int stick_flick = 100;
constexpr int cursor_step = 6;
constexpr float hat_component_floor = 0.000001f;
constexpr float full_turn = 6.2831853f;

// Bound commands whose press or release edge acts.
enum FlightEdge : uint32_t {
    edge_next_target = 1u << 0,
    edge_prev_target = 1u << 1,
    edge_make_selection = 1u << 2,
    edge_missile_jammer = 1u << 3,
    edge_target_mode = 1u << 4,
    edge_move_mode = 1u << 5,
    edge_cycle_weapon = 1u << 6,
    edge_fire_missile = 1u << 7,
};

// What the handler remembers from frame to frame.
struct FlightKeyMemory {
    bool left_alt_down = false;
    bool key_while_alt = false;
    // -1 stands for no sample yet, and no flick is judged while either entry holds it.
    int stick_prev[2] = {-1, -1};
    uint32_t edges_prev = 0;
    // Set when the key loop reads code 57, then used and cleared by bound_commands in the next
    // frame.
    bool space_seen = false;
};
FlightKeyMemory flight_memory;

// Modifier scan codes and the keys that leave the personnel screen open.
bool keeps_perscan(int code)
{
    switch (code) {
    case 56:
    case 29:
    case 42:
    case 54:
    case 120:
    case 125:
    case 429:
    case 434:
        return true;
    default:
        return false;
    }
}

void flight_next_weapon(dynamic& craft, const craft_control& control, int direction)
{
    // Armed before the choice moves, so changing weapon also readies the weapons.
    if (control.weapons_armed == 0)
        craft.arm_weapons();
    hud_cycle_weapon(direction);
}

// A tap of Left Alt alone switches mouse flight; Alt used with a key does not.
void left_alt_tap()
{
    const bool down = key_down(scan_left_alt);
    // Cleared on the press edge because flight_key_loop sets the flag for any key read, with Alt
    // down or not.
    if (down && !flight_memory.left_alt_down)
        flight_memory.key_while_alt = false;
    if (!down && flight_memory.left_alt_down && !flight_memory.key_while_alt) {
        // Both switches flip here, but flight_keys then clears iod_mode unless the controller is
        // the joystick, and mouse_flight clears iod_on unless it is the mouse.
        iod_on ^= 1;
        iod_mode ^= 1;
    }
    flight_memory.left_alt_down = down;
}

// A flick of the right stick, judged when it comes back to the centre by the axis that moved more.
void right_stick_flick(int axis2, int axis3)
{
    int* const prev = flight_memory.stick_prev;
    const bool centred = std::abs(axis2) <= stick_flick && std::abs(axis3) <= stick_flick;
    if (!centred || prev[0] == -1 || prev[1] == -1)
        return;
    const bool horizontal = std::abs(axis3) < std::abs(axis2);
    // The stick is already back within 100, so the size and sign of the flick come from the last
    // frame's sample.
    const int value = horizontal ? prev[0] : prev[1];
    // A resting stick stops here because its last sample was centred too, which makes one flick
    // act once.
    if (std::abs(value) <= stick_flick)
        return;
    if (gamepad_target_mode != 0) {
        external_view_on = 1;
        select_view(horizontal ? (value < 0 ? 2 : 3) : (value < 0 ? 6 : 4));
    } else if (horizontal) {
        radar_select_target(value < 0 ? 1 : 2);
    } else if (value < 0) {
        select_closest_attacker();
    } else {
        radar_get_nearest_target(64);
    }
}

void move_cursor(int dx, int dy)
{
    mouse_x += dx;
    mouse_y += dy;
    sync_system_cursor();
}

void gamepad_cursor(int controller)
{
    if (controller == controller_gamepad) {
        // The hat gives a fraction of a full turn, negative when there is no direction to follow.
        // 0.25 moves the cursor 6 right, 0.5 moves it 6 down, and 0.125 gives 4.24 on each axis,
        // cut to 4 right and 4 up.
        const float turn = config_mgr.hatTurn();
        if (turn < 0.0f)
            return;
        float x = std::sin(turn * full_turn);
        float y = std::cos(turn * full_turn);
        // Sine and cosine of a quarter or half turn come out as tiny remainders in float, and
        // these are set to exactly 0.
        if (std::fabs(x) < hat_component_floor)
            x = 0.0f;
        if (std::fabs(y) < hat_component_floor)
            y = 0.0f;
        move_cursor(static_cast<int>(cursor_step * x), -static_cast<int>(cursor_step * y));
        return;
    }
    const int dx[4] = {0, 0, -cursor_step, cursor_step};
    const int dy[4] = {-cursor_step, cursor_step, 0, 0};
    // The buttons are taken one by one, so two held together add up to a diagonal step.
    for (int button = 0; button < 4; ++button) {
        if (config_mgr.isButtonDown(button))
            move_cursor(dx[button], dy[button]);
    }
}

void gamepad_sticks(int controller)
{
    if (controller != controller_gamepad && controller != controller_pad)
        return;
    const int axis2 = config_mgr.getAxis(2);
    const int axis3 = config_mgr.getAxis(3);
    right_stick_flick(axis2, axis3);
    // Stored only after the flick is judged, since right_stick_flick compares the new sample with
    // the last one.
    flight_memory.stick_prev[0] = axis2;
    flight_memory.stick_prev[1] = axis3;
    gamepad_cursor(controller);
}

void mouse_flight(flight_key_context& keys, int controller)
{
    if (controller != controller_mouse) {
        iod_on = 0;
        return;
    }
    if (iod_on == 0 || view_mode == view_mode_tactical_map)
        return;
    const int wheel = config_mgr.mouseWheel();
    if (wheel != 0)
        flight_next_weapon(keys.craft, keys.control, wheel > 0 ? 0 : 1);
    if ((mouse_buttons & 1) != 0 && overlay_state == overlay_none)
        fire_gun_request = 1;
    if ((mouse_buttons & 4) != 0)
        select_closest_attacker();
}

// Commands that act every frame they are reported; the edge commands only mark themselves.
// Returns the edges seen; sets hyperjump when the Hyperjump command came.
uint32_t bound_command(flight_key_context& keys, int command, bool& hyperjump)
{
    switch (command) {
    case 16:
        // The command is reported every frame while held, so the hold-off keeps the hat mode from
        // flipping back and forth.
        if (command_holdoff[holdoff_hat_mode] <= 0.0f) {
            command_holdoff[holdoff_hat_mode] = 0.25f;
            hat_toggle();
        }
        return 0;
    // Commands 98 to 107 and 114 to 123 are pairs 16 apart with the same action, so a change to
    // one belongs to its partner too.
    case 17:
    case 98:
    case 114:
        fire_gun_request = 1;
        return 0;
    case 18:
    case 99:
    case 115:
        return edge_fire_missile;
    case 19:
        radar_select_target(1);
        return 0;
    case 20:
        radar_select_target(2);
        return 0;
    case 21:
        if (keys.control.is_atv != 0)
            radar_get_ahead_target();
        else
            radar_get_nearest_target(64);
        return 0;
    case 22:
        select_closest_attacker();
        return 0;
    case 23:
        // The filters are tried in order and the first hit ends the search, so the nearest contact
        // of any kind is the last resort.
        if (radar_get_nearest_target(contact_filter_attacking_target) == nullptr &&
            radar_get_nearest_target(3) == nullptr)
            radar_get_nearest_target(64);
        return 0;
    case 24:
        radar_get_ahead_target();
        return 0;
    case 25:
        flight_next_weapon(keys.craft, keys.control, 0);
        return 0;
    case 100:
    case 116:
        return edge_cycle_weapon;
    case 101:
    case 117:
        // Only noted here. The jump goes through flight_transit_key in the key loop, because its
        // result may end the frame's key handling.
        hyperjump = true;
        return 0;
    case 102:
    case 118:
        return edge_next_target;
    case 103:
    case 119:
        return edge_prev_target;
    case 104:
    case 120:
        return edge_target_mode;
    case 105:
    case 121:
        return edge_missile_jammer;
    case 106:
    case 122:
        return edge_make_selection;
    case 107:
    case 123:
        return edge_move_mode;
    default:
        return 0;
    }
}

// The ranges have gaps: modes 6, 12, 18 and 20 are among those that give false.
bool is_side_or_external_view(int mode)
{
    return (mode >= 1 && mode <= 5) || (mode >= 7 && mode <= 11) || (mode >= 13 && mode <= 17) || mode == 19 ||
           (mode >= 21 && mode <= 23) || mode == 30 || mode == 31;
}

// MakeSelection released: back to the forward view.
void cockpit_select()
{
    if (is_side_or_external_view(view_mode))
        push_command_key(59);
}

void gamepad_mode_message(const char* key)
{
    comm_message(0, text_lookup(key), "beep08.wav", 500, 15, 4);
}

void apply_edges(flight_key_context& keys, uint32_t now)
{
    // A command held over both frames is in both words and so in neither result. With next target
    // (1) before and previous target (2) now, released is 1 and pressed is 2. Target steps and
    // MakeSelection act on release, the rest on press.
    const uint32_t released = flight_memory.edges_prev & ~now;
    const uint32_t pressed = now & ~flight_memory.edges_prev;
    // Must follow both lines above, which still need the old value.
    flight_memory.edges_prev = now;
    if ((released & edge_next_target) != 0)
        push_command_key(52);
    if ((released & edge_prev_target) != 0)
        push_command_key(51);
    if ((released & edge_make_selection) != 0)
        cockpit_select();
    if ((pressed & edge_missile_jammer) != 0 && open_menus == nullptr)
        push_command_key(36);
    if ((pressed & edge_fire_missile) != 0)
        fire_missile_request = 1;
    if ((pressed & edge_cycle_weapon) != 0)
        flight_next_weapon(keys.craft, keys.control, 0);
    if ((pressed & edge_target_mode) != 0) {
        gamepad_target_mode ^= 1;
        gamepad_mode_message("SYS_GAMEPAD_TARGET_CHANGE");
    }
    if ((pressed & edge_move_mode) != 0) {
        gamepad_roll_mode ^= 1;
        gamepad_mode_message(gamepad_roll_mode != 0 ? "SYS_GAMEPAD_ROLL_CHANGE" : "SYS_GAMEPAD_YAW_CHANGE");
    }
}

// Returns whether the Hyperjump command came.
bool bound_commands(flight_key_context& keys)
{
    bool hyperjump = false;
    uint32_t now = 0;
    // Without focus nothing is polled and now stays 0, so commands held in the frame before count
    // as released.
    if (window_unfocused == 0) {
        for (int command = config_mgr.pollCommand(); command != 0; command = config_mgr.nextCommand())
            now |= bound_command(keys, command, hyperjump);
    }
    apply_edges(keys, now);
    // space_seen still speaks of the last frame's key loop, as this frame's has not run.
    // apply_edges has run, so a missile command pressed just now keeps missile_key_held from being
    // cleared.
    if (!flight_memory.space_seen && fire_missile_request == 0)
        missile_key_held = 0;
    flight_memory.space_seen = false;
    return hyperjump;
}

// A key read: the personnel screen takes it, and a mouse-only menu closes.
bool key_closes_screens(int code)
{
    if (code == 0 || keeps_perscan(code))
        return false;
    if (perscan_open != 0) {
        perscan_open = 0;
        // True uses the key up. Closing a menu below returns false, so that key still goes on to
        // its normal action.
        return true;
    }
    if (overlay_state == overlay_none && open_menus != nullptr && !open_menus->takes_keyboard)
        menu_close_all();
    return false;
}

// Handles one code; false when the frame's key handling ends.
bool flight_key(flight_key_context& keys, int code)
{
    // Codes 2 to 11 become 0 to 9, so code 2 passes 0 and code 11 passes 9.
    if (code >= 2 && code <= 11) {
        digit_key(code - 2);
        return true;
    }
    if (code == 110)
        return !flight_transit_key(keys);
    if (code == 57)
        flight_memory.space_seen = true;
    if (const flight_key_row* const row = flight_key_find(code)) {
        row->action(keys, code);
        // Handling goes on only when neither the row's fixed ends flag nor the action itself,
        // through keys.stop, has ended it.
        return !row->ends && !keys.stop;
    }
    return flight_key_consumed(code);
}

void flight_key_loop(flight_key_context& keys, bool hyperjump)
{
    for (;;) {
        // A code and a character are taken on every pass, even if only the code is used.
        int code = read_command_key();
        const int ch = read_char_key();
        if (code != 0)
            flight_memory.key_while_alt = true;
        // An open picture viewer takes every code until none is left, so nothing below runs in
        // that frame.
        if (picture_viewer_open != 0) {
            if (code == 0)
                return;
            picture_viewer_key(code);
            continue;
        }
        if (key_closes_screens(code))
            continue;
        if (overlay_key(code, ch))
            return;
        // Comes after the screens and overlays but before the test for no key, so the command
        // works in a frame without key presses. Clearing the flag limits it to one try, and a
        // frame that ended earlier drops it.
        if (hyperjump) {
            hyperjump = false;
            if (flight_transit_key(keys))
                return;
        }
        if (code == 0) {
            // The map's mouse poll runs once per frame even when no key came.
            if (map_region != nullptr)
                tacops_key(0);
            return;
        }
        if (map_region != nullptr) {
            // The map may use the code up, giving 0, or return one for the flight keys to handle.
            code = tacops_key(code);
            if (code == 0)
                continue;
        }
        if (!flight_key(keys, code))
            return;
    }
}

}  // namespace

void flight_keys()
{
    craft_control* const control = craft_control_of(player_craft);
    // A player craft without a control gets no key handling at all, and the references below rely
    // on this test.
    if (control == nullptr)
        return;
    flight_key_context keys{*player_craft, *control, false};
    left_alt_tap();
    const int controller = config_mgr.getController();
    if (controller != controller_joystick)
        iod_mode = 0;
    gamepad_sticks(controller);
    mouse_flight(keys, controller);
    const bool hyperjump = bound_commands(keys);
    flight_key_loop(keys, hyperjump);
}
