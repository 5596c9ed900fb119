/*
 * Reads the chosen controller as steering axes, a throttle percentage and two hat directions, and
 * turns hat movements into view and display commands. control_init must run first, because it
 * loads the settings that the throttle and the primary hat depend on. input_control carries the
 * state between calls: axis values that are repeated while the window lacks the focus, and the
 * present and previous hat directions. hat_read stores the directions and hat_commands compares
 * them with the previous ones, so a hat held in one direction acts once.
 */
#include "shell/controller_input.h"

#include <cstdint>

#include "core/config_mgr.h"
#include "core/text_table.h"
#include "draw/camera_view.h"
#include "objects/craft_control.h"
#include "objects/flight_modes.h"
#include "objects/view_selection.h"
#include "shell/frame_loop.h"
#include "shell/key_input.h"
#include "shell/window_proc.h"
#include "shell/window_size.h"
#include "ship/comm_messages.h"

InputControl input_control{};
int throttle_enabled = 0;
int primary_hat_enabled = 0;
int mouse_invert_y = 0;
int axis_centre[4] = {};
int hat1_last_preset = hat_centred;

namespace {

constexpr int mouse_axis_limit = 500;
constexpr int joystick_dead_zone = 250;
constexpr int other_dead_zone = 25;

constexpr int key_f1 = 59;
constexpr int key_f2 = 60;
constexpr int key_f3 = 61;
constexpr int key_f4 = 62;
constexpr int key_previous = 51;
constexpr int key_next = 52;
constexpr int scan_next_weapon = 14;

// Angles are in hundredths of a degree, so 9000 is a quarter turn to the right. Diagonals such as
// 4500, like a released hat, count as centred.
int hat_direction(int angle)
{
    switch (angle) {
    case 0: return hat_up;
    case 9000: return hat_right;
    case 18000: return hat_down;
    case 27000: return hat_left;
    default: return hat_centred;
    }
}

// The difference of two int readings can leave the int range, so input_axis computes it in long
// long. An axis at INT32_MIN with centre 0 negates to 2147483648 and is held at INT32_MAX.
int saturate(long long value)
{
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int>(value);
}

// The mouse steers only in mouse flight, and not on the tactical map.
bool mouse_steers()
{
    // The size tests also protect mouse_axis, which divides by the screen width and height.
    return iod_on && view_mode != view_mode_tactical_map && screen_width > 0 && screen_height > 0;
}

int mouse_axis(int i)
{
    // The screen's middle gives 0 and its edges about 500 either way: at width 800, x 800 gives
    // 400 * 1000 / 800 = 500.
    if (i == 0)
        return (mouse_x - screen_width / 2) * 1000 / screen_width;
    if (i == 1) {
        // Height is measured from the aim centre, which need not be the middle of the screen, so
        // the result can pass 500 until input_axis limits it. Below the centre is negative unless
        // inverted.
        const int value = (mouse_y - aim_center_y) * -1000 / screen_height;
        return mouse_invert_y ? -value : value;
    }
    return 0;
}

// Small deflections grow with their square, so the stick rests without drifting.
int soft_dead_zone(int value, int zone)
{
    if (value <= -zone || value >= zone)
        return value;
    // With zone 250 a value of 100 becomes 40, while 249 becomes 248, so the curve meets the
    // straight part without a jump. Squaring loses the sign, which the next line restores.
    const int squared = value * value / zone;
    return value < 0 ? -squared : squared;
}

// A cockpit view other than the forward one.
bool is_side_cockpit_view(int view)
{
    return (view >= 1 && view <= 5) || (view >= 7 && view <= 11) || (view >= 13 && view <= 17) ||
        view == 19 || (view >= 21 && view <= 23) || view == 30;
}

void show_first_display_page(int page)
{
    if (craft_control* control = craft_control_of(player_craft))
        control->mfd1_page = static_cast<uint8_t>(page);
}

void primary_hat_views(int direction)
{
    switch (direction) {
    case hat_left: push_command_key(key_f2); break;
    case hat_down: push_command_key(key_f4); break;
    case hat_right: push_command_key(key_f3); break;
    case hat_up: push_command_key(key_f1); break;
    default: break;
    }
}

void primary_hat_displays(int direction)
{
    craft_control* control = craft_control_of(player_craft);
    if (!control)
        return;
    // Any hat movement brings up page 1 first; hat down then overrides that with page 0, so this
    // line must stay ahead of the switch.
    control->mfd1_page = 1;
    if (control->mfd_focus == 2)
        control->mfd_focus = 0;
    control->mfd_toggle_b = 1;
    switch (direction) {
    case hat_left: push_command_key(key_previous); break;
    case hat_right: push_command_key(key_next); break;
    case hat_down: control->mfd1_page = 0; break;
    case hat_up:
        player_craft->arm_weapons();
        push_command_key(scan_next_weapon);
        break;
    default: break;
    }
}

void second_hat_camera(int direction)
{
    // Pressing the same direction twice toggles: left sets an external view, centring keeps it and
    // the remembered direction, and left again returns to view 1 and forgets the direction.
    if (direction != hat1_last_preset || direction == hat_centred) {
        switch (direction) {
        case hat_left: set_external_view(2, 1, 2.0f); break;
        case hat_down: set_external_view(0, 1, 2.0f); break;
        case hat_right: set_external_view(1, 1, 2.0f); break;
        case hat_up: set_external_view(3, 1, 2.0f); break;
        default: break;
        }
        if (direction != hat_centred)
            hat1_last_preset = direction;
    } else {
        select_view(1);
        hat1_last_preset = hat_centred;
    }
}

}  // namespace

int control_open()
{
    control_init();
    return 1;
}

void control_init()
{
    primary_hat_enabled = config_mgr.getPrimaryHatMode();
    throttle_enabled = config_mgr.getThrottle();
    mouse_invert_y = config_mgr.getMouseInvertY();
    // Without a controller the throttle setting is overruled, so throttle_percent reports 100
    // instead of reading an axis.
    if (config_mgr.getController() == controller_none)
        throttle_enabled = 0;
    input_control.hat_mode = primary_hat_enabled ? 1 : 0;
    config_mgr.pollDevices();
    for (int& centre : axis_centre)
        centre = 0;
}

int input_axis(int i)
{
    // The index reaches axis_cache and axis_centre, which have four entries each.
    if (i < 0 || i > 3)
        return 0;
    const int controller = config_mgr.getController();
    if (controller == controller_none)
        return 0;
    int value;
    if (controller == controller_mouse) {
        if (!mouse_steers())
            return 0;
        value = mouse_axis(i);
    } else {
        // Too few axes means the stick is gone or unusable. The setting itself changes to none, so
        // later calls return 0 until a controller is set again.
        if (config_mgr.joystickAxisCount() < 2) {
            config_mgr.setController(controller_none);
            return 0;
        }
        // The deflection from the stored centre is reversed: a reading of 300 with centre 100
        // gives -200.
        value = saturate(-(static_cast<long long>(config_mgr.getAxis(i)) - axis_centre[i]));
    }
    // Without the focus the last returned value is repeated, so steering holds. A mouse that does
    // not steer has already returned 0 above.
    if (window_unfocused)
        return input_control.axis_cache[i];
    // Only the joystick keeps its full range; the other devices stop at 500 either way.
    if (controller != controller_joystick) {
        if (value > mouse_axis_limit)
            value = mouse_axis_limit;
        if (value < -mouse_axis_limit)
            value = -mouse_axis_limit;
    }
    value = soft_dead_zone(value, controller == controller_joystick ? joystick_dead_zone : other_dead_zone);
    input_control.axis_cache[i] = value;
    return value;
}

int throttle_percent()
{
    if (!throttle_enabled)
        return 100;
    if (window_unfocused)
        return input_control.axis_cache[2];
    int axis = config_mgr.getAxis(2);
    // A reading of exactly 0 on axis 2 is taken as no reading, and axis 6 is tried instead.
    if (axis == 0)
        axis = config_mgr.getAxis(6);
    // The axis runs backwards: 1000 gives 0 percent, 0 gives 50 and -1000 gives 100.
    input_control.axis_cache[2] = (1000 - axis) / 20;
    return input_control.axis_cache[2];
}

void joystick_centre()
{
    if (config_mgr.getController() != controller_joystick)
        return;
    // Raw readings are stored for input_axis to subtract; throttle_percent does not use them.
    for (int i = 0; i < 4; ++i)
        axis_centre[i] = config_mgr.getAxis(i);
    comm_message(0, text_lookup("SYS_JOYSTICK_CENTERED"), "BEEP07.WAV", 500, 15, 4);
}

void hat_poll()
{
    if (config_mgr.getController() != controller_none)
        hat_read();
}

void hat_read()
{
    input_control.hat0_dir = hat_direction(config_mgr.povAngle(0));
    input_control.hat1_dir = hat_direction(config_mgr.povAngle(1));
}

bool has_joystick_throttle()
{
    return config_mgr.getController() == controller_joystick && throttle_enabled &&
        config_mgr.joystickAxisCount() > 2;
}

bool has_twist_axis()
{
    return config_mgr.joystickAxisCount() > 3;
}

bool has_primary_hat()
{
    return config_mgr.joystickPovCount() >= 1;
}

bool has_second_hat()
{
    return config_mgr.joystickPovCount() > 1;
}

const char* input_device_name()
{
    return "Windows DirectInput";
}

void hat_toggle()
{
    if (!has_primary_hat() || external_view_on)
        return;
    input_control.hat_mode = input_control.hat_mode == 0 ? 1 : 0;
    show_first_display_page(input_control.hat_mode);
    // In display mode the primary hat no longer changes views, so a side view is left by pushing
    // the key that hat up sends in view mode.
    if (input_control.hat_mode != 0 && is_side_cockpit_view(view_mode))
        push_command_key(key_f1);
}

void hat_commands()
{
    // Returning here leaves the previous directions unchanged, so a hat still held when the comm
    // panel closes counts as a new movement.
    if (config_mgr.getController() != controller_joystick || comm_panel_mode != 0)
        return;
    // Mode -1 matches neither branch below, which turns the primary hat off until hat_toggle or
    // control_init sets a mode again.
    if (!has_primary_hat())
        input_control.hat_mode = -1;
    const int hat0 = input_control.hat0_dir;
    if (hat0 != hat_centred && hat0 != input_control.hat0_prev && !external_view_on) {
        if (input_control.hat_mode == 0)
            primary_hat_views(hat0);
        else if (input_control.hat_mode == 1)
            primary_hat_displays(hat0);
    }
    // Stored even if an external view ignored the movement, so a direction held while that view
    // ends does not fire late.
    input_control.hat0_prev = hat0;
    if (input_control.hat1_dir != input_control.hat1_prev)
        second_hat_camera(input_control.hat1_dir);
    input_control.hat1_prev = input_control.hat1_dir;
}
