// What the steps of the manual control share within one call: the keys read once, the kind of
// vehicle, and the scan codes they poll.
#pragma once

#include <cstdint>

struct craft_control;
struct dynamic;

inline constexpr int manual_scan_q = 16;
inline constexpr int manual_scan_w = 17;
inline constexpr int manual_scan_e = 18;
inline constexpr int manual_scan_left_ctrl = 29;
inline constexpr int manual_scan_a = 30;
inline constexpr int manual_scan_s = 31;
inline constexpr int manual_scan_d = 32;
inline constexpr int manual_scan_f = 33;
inline constexpr int manual_scan_left_shift = 42;
inline constexpr int manual_scan_z = 44;
inline constexpr int manual_scan_left_alt = 56;
inline constexpr int manual_scan_home = 71;
inline constexpr int manual_scan_up = 72;
inline constexpr int manual_scan_page_up = 73;
inline constexpr int manual_scan_left = 75;
inline constexpr int manual_scan_keypad_5 = 76;
inline constexpr int manual_scan_right = 77;
inline constexpr int manual_scan_end = 79;
inline constexpr int manual_scan_down = 80;
inline constexpr int manual_scan_page_down = 81;
inline constexpr int manual_scan_insert = 82;
inline constexpr int manual_scan_delete = 83;

// Stick deflection of a steering key.
inline constexpr int16_t manual_key_stick = 500;
// Binary-angle units per degree.
inline constexpr float manual_units_per_degree = 11930464.0f;

// The steering and thrust keys of the frame.
struct manual_keys {
    bool left_alt = false;
    bool alt_ctrl = false;
    bool shift = false;
    bool nose_down = false;
    bool nose_up = false;
    bool thrust = false;
    bool reverse = false;
    bool yaw_left = false;
    bool yaw_right = false;
    bool roll_left = false;
    bool roll_right = false;
};

struct manual_frame {
    dynamic& craft;
    craft_control& control;
    int frame_ms;
    int controller;
    manual_keys keys;
    bool hover_kind;          // the command craft, a fighter or a shuttle
    bool on_surface_contact;  // such a craft on the ground or afloat
    bool atv;
    bool on_foot;
    int32_t throttle_at_entry;
    // The axes as the steering reads them: x (negated but for the mouse), y, and the twist r.
    int axis_x = 0;
    int axis_y = 0;
    int axis_r = 0;
};

// The command craft, fighters and shuttles: the craft that hover and roll on A and D.
bool manual_hover_kind(const craft_control& control);
// Turns held into the frame's keys; a gamepad's thrust buttons may set the throttle.
manual_keys manual_read_keys(dynamic& craft, craft_control& control, int controller);
// Reads the axes into the frame, then sets the sticks from them and from the keys.
void manual_steer_axes(manual_frame& frame);
void manual_steer_keys(manual_frame& frame);
// The throttle, the thrust flags and the auto-brake of a vehicle.
void manual_throttle(manual_frame& frame);
// The external camera's pitch and distance keys.
void manual_camera_keys(const manual_frame& frame);
// The gun sight, or an ATV's turret aim.
void manual_aim(manual_frame& frame);
// The speed along the forward column, signed by the forward component of the velocity.
float manual_signed_speed(const dynamic& craft);
// A float turned into a binary angle, truncated toward zero.
uint32_t manual_angle(float value);
// The top speed at the present engine and tow shares.
int32_t manual_speed_limit(dynamic& craft);
