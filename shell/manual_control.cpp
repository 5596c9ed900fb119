/*
 * Runs one frame of manual steering for a craft. Keys and axes are gathered into a manual_frame,
 * the steps turn them into stick, throttle and aim values, and manual_move then hands the craft to
 * the ground, on-foot or flight mover. The order matters: sticks left from the last frame are
 * halved before new input is laid over them, and movement comes after steering. The hover state is
 * settled first because the flight step branches on it.
 */
#include "shell/manual_control.h"

#include <climits>

#include "ai/fp_services.h"
#include "core/config_mgr.h"
#include "core/input_devices.h"
#include "core/vec3d.h"
#include "draw/camera_view.h"
#include "objects/craft_control.h"
#include "objects/dynamic.h"
#include "render/host_services.h"
#include "shell/controller_input.h"
#include "shell/flight_key_actions.h"
#include "shell/key_input.h"
#include "shell/manual_control_steps.h"
#include "shell/window_proc.h"

int cheat_boost = 0;
uint8_t thrust_key_active = 0;
float hover_floor = hover_floor_start;
float aim_pitch = 0.0f;
float aim_yaw = 0.0f;
uint8_t gun_sight_on = 0;

namespace {

constexpr uint8_t manual_normal_flight = 0;
constexpr uint8_t manual_hover = 1;
constexpr uint8_t manual_taxi = 2;
constexpr float manual_hover_enter_speed = 40.0f;
constexpr float manual_hover_leave_speed = 50.0f;

// Slow flight hovers; faster flight leaves the hover again, with a margin between the two.
void manual_hover_switch(const dynamic& craft, craft_control& control)
{
    vec3d forward;
    const float v = vec3d_dot(craft.vel, frame3d_get_column(forward, craft.orient, 0));
    // At a forward speed of 45 either state is kept. The taxi state matches neither branch and is
    // left alone.
    if (control.landing_state == manual_hover) {
        if (v < -manual_hover_leave_speed || v > manual_hover_leave_speed)
            control.landing_state = manual_normal_flight;
    } else if (control.landing_state == manual_normal_flight) {
        if (v > -manual_hover_enter_speed && v < manual_hover_enter_speed)
            control.landing_state = manual_hover;
    }
}

void manual_read_devices(manual_frame& frame)
{
    hat_poll();
    const int percent = throttle_percent();
    // A percentage that later scales the commanded speed and the hover push; INT_MIN or a pad
    // gives 100, which leaves the commanded speed unscaled.
    frame.control.control_word_d =
        (percent == INT_MIN || frame.controller == controller_gamepad || frame.controller == controller_pad)
            ? 100
            : percent;
    hat_commands();
}

// Value minus half of it, rounding the half toward minus infinity: a released stick decays.
int16_t manual_halve(int16_t value)
{
    // 500 goes to 250, 125, 63 and so on; a negative value ends at 0, a positive one at 1.
    return static_cast<int16_t>(value - (value >> 1));
}

void manual_halve_sticks(craft_control& control)
{
    control.control_word_a = manual_halve(control.control_word_a);
    control.control_word_b = manual_halve(control.control_word_b);
    control.control_word_c = manual_halve(control.control_word_c);
}

// Keypad 5 levels a craft off the ground; an ATV also brings the cursor back to the centre.
bool manual_level_key(manual_frame& frame)
{
    if (!key_down(manual_scan_keypad_5) || external_view_on != 0 || frame.craft.on_ground != 0)
        return false;
    frame.craft.level_out(frame.frame_ms);
    if (frame.atv) {
        mouse_x = screen_width / 2;
        mouse_y = screen_height / 2;
        sync_system_cursor();
    }
    // True makes the caller skip manual_move, so levelling replaces the flight step for this
    // frame; a person still moves.
    return !frame.on_foot;
}

void manual_move(manual_frame& frame)
{
    dynamic& craft = frame.craft;
    // Surface contact is tested before flight, so a hovering kind that has landed or floats is
    // driven, not flown. ground_drive takes seconds, the other two movers milliseconds.
    if (frame.on_surface_contact || frame.atv ||
        (frame.control.landing_state == manual_taxi && !craft.is_afloat())) {
        ground_drive(&craft, static_cast<float>(frame.frame_ms) * 0.001f);
    } else if (frame.on_foot) {
        fp_move(&craft, frame.frame_ms);
    } else {
        craft_flight_step(&craft, frame.frame_ms);
    }
}

void manual_count_down_holdoffs(int frame_ms)
{
    const float seconds = static_cast<float>(frame_ms) * 0.001f;
    for (float& holdoff : command_holdoff) {
        // Counting stops once a timer is below zero, so an expired one does not run on.
        if (holdoff >= 0.0f)
            holdoff -= seconds;
    }
}

}  // namespace

bool manual_hover_kind(const craft_control& control)
{
    return control.is_command_craft != 0 || control.is_fighter != 0 || control.is_shuttle != 0;
}

void manual_control(dynamic* craft, int frame_ms)
{
    craft_control* const control = craft_control_of(craft);
    // A slot not yet given its type has nothing to steer.
    if (control == nullptr || craft->objdef == nullptr)
        return;
    const bool hover_kind = manual_hover_kind(*control);
    if (hover_kind)
        manual_hover_switch(*craft, *control);
    const int controller = config_mgr.getController();
    // Braced initialisers run from left to right, so throttle_at_entry is copied after
    // manual_read_keys and includes a throttle that a gamepad button has just set.
    manual_frame frame{*craft, *control, frame_ms, controller, manual_read_keys(*craft, *control, controller),
                       hover_kind, hover_kind && (craft->on_ground != 0 || craft->is_afloat()),
                       control->is_atv != 0, control->is_person != 0, control->throttle};
    manual_read_devices(frame);
    manual_halve_sticks(*control);
    manual_steer_axes(frame);
    manual_steer_keys(frame);
    if (!frame.on_foot) {
        manual_throttle(frame);
        manual_camera_keys(frame);
    }
    const bool skip_move = manual_level_key(frame);
    manual_aim(frame);
    // Bit 0 of autopilot blocks only the move; the sticks, throttle and aim have been processed by
    // then.
    if ((!craft->is_stranded() || craft->is_person()) && !skip_move && (control->autopilot & 1) == 0)
        manual_move(frame);
    manual_count_down_holdoffs(frame_ms);
}
