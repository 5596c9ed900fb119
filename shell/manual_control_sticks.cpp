/*
 * Turns held keys and the current controller's axes into the control words that steer a craft, an
 * ATV or a person. manual_read_keys condenses keyboard and gamepad buttons into flags, which have
 * to be in the frame before the steering steps use them. manual_steer_axes writes deflections and
 * manual_steer_keys writes key values to the same words, so the later of the two wins for a held
 * key. While the camera is outside or the tactical map is up, arrows and Insert/Delete turn the
 * view instead.
 */
#include <cstdlib>

#include "core/config_mgr.h"
#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "core/input_devices.h"
#include "core/object_types.h"
#include "draw/camera_view.h"
#include "objects/craft_control.h"
#include "objects/dynamic.h"
#include "objects/flight_modes.h"
#include "shell/controller_input.h"
#include "shell/flight_key_actions.h"
#include "shell/key_input.h"
#include "shell/manual_control_steps.h"
#include "world/region_hazards.h"

namespace {

// Bound buttons of a gamepad's thrust commands (IncreaseThrust, DecreaseThrust).
constexpr int sticks_gamepad_more_thrust = 96;
constexpr int sticks_gamepad_less_thrust = 97;
constexpr int sticks_pad_more_thrust = 112;
constexpr int sticks_pad_less_thrust = 113;
constexpr int sticks_gamepad_camera_threshold = 100;
constexpr int sticks_gamepad_steer_threshold = 50;
constexpr int16_t sticks_on_foot_turn = 250;
constexpr int sticks_ground_rate = 400;
constexpr int sticks_ground_rate_drop = 350;
constexpr int32_t sticks_wheeled = 0x20;
constexpr int sticks_ground_rate_divisor = 8;

// Narrows without clamping, so callers have to pass values that already fit 16 bits.
int16_t sticks_word(int value)
{
    return static_cast<int16_t>(value);
}

// The gamepad's thrust buttons: more thrust opens the throttle fully.
void sticks_gamepad_thrust(manual_keys& keys, dynamic& craft, craft_control& control, int more, int less)
{
    // The throttle may exceed what the craft can do now; manual_throttle cuts it to the speed
    // limit.
    if (config_mgr.isCommandButtonDown(more)) {
        control.throttle = craft.objdef->vmax;
        keys.thrust = true;
    }
    if (config_mgr.isCommandButtonDown(less))
        keys.reverse = true;
}

// One camera turn step of a held key or deflected stick: fine with Left Alt.
uint32_t sticks_camera_step(const manual_frame& frame)
{
    const int k = frame.keys.left_alt ? 1 : 10;
    // A 20 ms frame gives 200 * 65536 = 13107200, or 1310720 with Left Alt. Scaling by frame time
    // keeps the turn rate independent of the frame rate.
    return static_cast<uint32_t>(frame.frame_ms * k) * 65536u;
}

// Axes leave the control words alone on foot, in surface contact, and for an ATV in iod_mode,
// where view_turret_aim_angles can use the same axes to aim the turret.
bool sticks_axes_steer(const manual_frame& frame)
{
    return !frame.on_foot && !(frame.atv && iod_mode != 0) && !frame.on_surface_contact;
}

// Whether the horizontal axis rolls rather than yaws.
bool sticks_swap(const manual_frame& frame)
{
    if (frame.on_surface_contact || frame.craft.on_ground != 0 || frame.on_foot || frame.atv)
        return false;
    // With a twist axis sticks_joystick reads the result the other way round: unswapped x rolls
    // and swapped x yaws. Without one, holding Shift flips the setting, so a joystick set to swap
    // yaws again.
    bool swap = frame.controller == controller_joystick && config_mgr.getJoystickSwapRollYaw();
    if (frame.controller == controller_mouse || (frame.controller == controller_joystick && !has_twist_axis())) {
        if (frame.keys.shift)
            swap = !swap;
    }
    return swap;
}

// The outside camera takes the whole stick and returns before any steering word or hazard_roll is
// applied. Otherwise an axis writes its word only past the threshold, and a centred stick leaves
// the old value.
void sticks_gamepad(manual_frame& frame, int x, int y)
{
    craft_control& control = frame.control;
    if (external_view_on != 0) {
        const uint32_t step = sticks_camera_step(frame);
        if (x > sticks_gamepad_camera_threshold)
            view_yaw += step;
        if (x < -sticks_gamepad_camera_threshold)
            view_yaw -= step;
        if (y > sticks_gamepad_camera_threshold)
            view_roll += step;
        if (y < -sticks_gamepad_camera_threshold)
            view_roll -= step;
        return;
    }
    if (std::abs(x) > sticks_gamepad_steer_threshold) {
        if (gamepad_roll_mode != 0)
            control.control_word_b = sticks_word(x);
        else
            control.control_word_c = sticks_word(-x);
    }
    if (std::abs(y) > sticks_gamepad_steer_threshold)
        control.control_word_a = sticks_word(input_axis(1));
    // Added after the stick is read, so the hazard acts on top of the pilot's roll, even with the
    // stick centred.
    control.control_word_b = sticks_word(control.control_word_b + hazard_roll);
}

// Positive x gives a positive control_word_b or a negative control_word_c, the same signs the
// right arrow produces in sticks_turn_keys. Unlike the gamepad there is no threshold, so a centred
// stick writes zero.
void sticks_joystick(manual_frame& frame, int x, int r)
{
    craft_control& control = frame.control;
    const bool swap = sticks_swap(frame);
    // With one turning axis only roll or yaw is written and the other word keeps its value. An ATV
    // comes here even with a twist axis, and since sticks_swap returns false for it, x yaws.
    if (!has_twist_axis() || frame.atv) {
        if (swap)
            control.control_word_b = sticks_word(x);
        else
            control.control_word_c = sticks_word(-x);
    } else if (swap) {
        control.control_word_c = sticks_word(-x);
        control.control_word_b = sticks_word(r);
    } else {
        control.control_word_b = sticks_word(x);
        control.control_word_c = sticks_word(-r);
    }
    control.control_word_a = sticks_word(-input_axis(1));
    if (!frame.on_surface_contact)
        control.control_word_b = sticks_word(control.control_word_b + hazard_roll);
}

// The arrows and Insert/Delete turn the external camera or the tactical map's view.
void sticks_camera_keys(const manual_frame& frame)
{
    const uint32_t step = sticks_camera_step(frame);
    if (key_down(manual_scan_right))
        view_yaw += step;
    if (key_down(manual_scan_left))
        view_yaw -= step;
    if (key_down(manual_scan_insert))
        view_roll += step;
    if (key_down(manual_scan_delete))
        view_roll -= step;
}

// Writes only while held, so a released key keeps what the axes or an earlier call stored. With
// opposite keys held the later call wins, which makes the order of calls matter.
void sticks_set_if(bool held, int16_t& stick, int value)
{
    if (held)
        stick = sticks_word(value);
}

// Without DefaultRollYaw Insert and Delete roll (an ATV yaws) and the arrows yaw; with it the
// arrows roll (an ATV yaws) and Insert and Delete yaw.
void sticks_turn_keys(const manual_frame& frame)
{
    craft_control& control = frame.control;
    const manual_keys& keys = frame.keys;
    const bool left = key_down(manual_scan_left);
    const bool right = key_down(manual_scan_right);
    const bool insert = key_down(manual_scan_insert);
    const bool del = key_down(manual_scan_delete);
    if (!config_mgr.getDefaultRollYaw()) {
        if (!frame.on_surface_contact && frame.atv) {
            sticks_set_if(insert, control.control_word_c, manual_key_stick);
            sticks_set_if(del, control.control_word_c, -manual_key_stick);
        } else if (!frame.on_surface_contact && !frame.on_foot) {
            sticks_set_if(insert || keys.roll_left, control.control_word_b, -manual_key_stick);
            sticks_set_if(del || keys.roll_right, control.control_word_b, manual_key_stick);
        }
        // Outside the checks above, so the arrows, Q and E still yaw on foot and in surface
        // contact.
        sticks_set_if(left || keys.yaw_left, control.control_word_c, manual_key_stick);
        sticks_set_if(right || keys.yaw_right, control.control_word_c, -manual_key_stick);
    } else {
        if (!frame.on_surface_contact && frame.atv) {
            sticks_set_if(left || keys.yaw_left, control.control_word_c, manual_key_stick);
            sticks_set_if(right || keys.yaw_right, control.control_word_c, -manual_key_stick);
        } else if (!frame.on_surface_contact) {
            sticks_set_if(left || keys.roll_left, control.control_word_b, -manual_key_stick);
            sticks_set_if(right || keys.roll_right, control.control_word_b, manual_key_stick);
        }
        if (!frame.on_foot) {
            sticks_set_if(insert || keys.yaw_left, control.control_word_c, manual_key_stick);
            sticks_set_if(del || keys.yaw_right, control.control_word_c, -manual_key_stick);
        }
    }
    sticks_set_if(key_down(manual_scan_down) || keys.nose_up, control.control_word_a, manual_key_stick);
    sticks_set_if(key_down(manual_scan_up) || keys.nose_down, control.control_word_a, -manual_key_stick);
}

// On the ground the yaw keys steer slower the faster the vehicle rolls.
void sticks_ground_steering(const manual_frame& frame)
{
    const dynamic& craft = frame.craft;
    int rate = sticks_ground_rate;
    if ((craft.objdef->flags & sticks_wheeled) != 0) {
        const int32_t speed = static_cast<int32_t>(vec3d_length(craft.vel));
        // At rest the rate is 400, at half of vmax 400 - 175 = 225, and at vmax 50. Anything but
        // an ATV then gets an eighth, so 225 becomes 28 by integer division.
        rate = sticks_ground_rate - muldiv(sticks_ground_rate_drop, speed, craft.objdef->vmax);
    }
    if (!frame.atv)
        rate /= sticks_ground_rate_divisor;
    // Runs after sticks_turn_keys, so these rates replace the full key value that Q and E may have
    // set there.
    sticks_set_if(frame.keys.yaw_left, frame.control.control_word_c, rate);
    sticks_set_if(frame.keys.yaw_right, frame.control.control_word_c, -rate);
}

// A person turns by the arrows unless the camera is outside, and by Q and E always.
void sticks_on_foot(const manual_frame& frame)
{
    craft_control& control = frame.control;
    // The turn is added to the word, so it joins what earlier steps wrote, and left and right
    // together cancel.
    int yaw = control.control_word_c;
    // In those views sticks_camera_keys already uses the arrows, so they must not turn the person
    // as well.
    if (external_view_on == 0 && view_mode != view_mode_tactical_map) {
        if (key_down(manual_scan_left))
            yaw += sticks_on_foot_turn;
        if (key_down(manual_scan_right))
            yaw -= sticks_on_foot_turn;
    }
    if (frame.keys.yaw_left)
        yaw += sticks_on_foot_turn;
    if (frame.keys.yaw_right)
        yaw -= sticks_on_foot_turn;
    control.control_word_c = sticks_word(yaw);
}

}  // namespace

manual_keys manual_read_keys(dynamic& craft, craft_control& control, int controller)
{
    manual_keys keys;
    keys.left_alt = key_down(manual_scan_left_alt);
    keys.alt_ctrl = keys.left_alt || key_down(manual_scan_left_ctrl);
    keys.shift = key_down(manual_scan_left_shift);
    const bool plain = !keys.alt_ctrl;
    const bool w = key_down(manual_scan_w);
    const bool s = key_down(manual_scan_s);
    // Shift splits W and S between pitch and thrust, so one key never asks for both. Left Alt or
    // Left Ctrl disables these four flags and the yaw keys.
    keys.nose_down = plain && keys.shift && w;
    keys.nose_up = plain && keys.shift && s;
    keys.thrust = plain && !keys.shift && w;
    keys.reverse = plain && !keys.shift && s;
    keys.yaw_left = plain && key_down(manual_scan_q);
    keys.yaw_right = plain && key_down(manual_scan_e);
    // A and D roll a flying craft without Shift too.
    const bool plain_roll = keys.shift || (manual_hover_kind(control) && control.landing_state == 0);
    keys.roll_left = plain_roll && key_down(manual_scan_a);
    keys.roll_right = plain_roll && key_down(manual_scan_d);
    // Has to follow the keyboard assignments, which would otherwise overwrite the flags set by the
    // buttons.
    if (controller == controller_gamepad)
        sticks_gamepad_thrust(keys, craft, control, sticks_gamepad_more_thrust, sticks_gamepad_less_thrust);
    else if (controller == controller_pad)
        sticks_gamepad_thrust(keys, craft, control, sticks_pad_more_thrust, sticks_pad_less_thrust);
    return keys;
}

void manual_steer_axes(manual_frame& frame)
{
    const int raw_x = input_axis(0);
    // The axes are stored before the check below because view_turret_aim_angles reads axis_x and
    // axis_r even when they do not steer.
    frame.axis_x = frame.controller == controller_mouse ? raw_x : -raw_x;
    frame.axis_y = input_axis(1);
    frame.axis_r = -input_axis(3);
    if (!sticks_axes_steer(frame))
        return;
    if (frame.controller == controller_gamepad || frame.controller == controller_pad)
        sticks_gamepad(frame, frame.axis_x, frame.axis_y);
    else if (frame.controller == controller_joystick || frame.controller == controller_mouse)
        sticks_joystick(frame, frame.axis_x, frame.axis_r);
}

// With the camera outside or the map up, sticks_turn_keys is skipped entirely, so its Q, E and
// pitch keys do nothing in flight. Ground and on-foot steering still follow and answer to Q and E.
void manual_steer_keys(manual_frame& frame)
{
    if (external_view_on != 0 || view_mode == view_mode_tactical_map)
        sticks_camera_keys(frame);
    else
        sticks_turn_keys(frame);
    if (frame.atv || frame.on_surface_contact)
        sticks_ground_steering(frame);
    if (frame.on_foot)
        sticks_on_foot(frame);
}
