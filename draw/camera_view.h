// The camera's view codes and records: which picture the frame shows, and where from.
#pragma once

#include <cstdint>

#include "core/vec3d.h"

// View code: the player's vehicle base (0 command craft, 6 fighter, 12 shuttle, 18 ground
// vehicle, 24 on foot) plus the look offset (forward, rear, left, right, up, down; the ground
// vehicle's left is 30); 31 the external camera, 32 the tactical map. -1 until the first choice.
extern int view_mode;
inline constexpr int view_mode_external = 31;
inline constexpr int view_mode_tactical_map = 32;
inline constexpr int view_mode_on_foot = 24;
extern int external_view_on;
// External camera: 1 locked, 2 floating, 3 static, 4 spectator, 5 tactical, 6 inverse tactical.
extern int external_view_mode;
inline constexpr int external_locked = 1;
inline constexpr int external_floating = 2;
inline constexpr int external_static = 3;
inline constexpr int external_spectator = 4;
inline constexpr int external_tactical = 5;
inline constexpr int external_itactical = 6;
// set_external_view_mode's request to step to the next mode of the cycle.
inline constexpr int external_cycle = 8;
extern float external_view_distance;
// The external camera's turn about the viewed point, binary angles (wrapping).
extern uint32_t view_yaw;
extern uint32_t view_pitch;
extern uint32_t view_roll;
// How far the falling-munition camera pulls back, in m.
extern float camera_far_distance;
// The ground point that camera circles.
extern vec3d impact_point;
// Screen row the mouse aims through.
extern int aim_center_y;
// Field of view of the 3-D view in degrees, set by each frame.
extern float view_fov;

// 8 steps the external mode on through locked, tactical, floating, inverse tactical; any other
// value is stored.
void set_external_view_mode(int mode);

// The floating origin of 3-D drawing: positions are drawn relative to it.
extern vec3d view_origin;
// The frame's camera: the rotation into view axes and the eye offset as its origin.
extern frame3d camera;
// The world point the camera hangs on; the eye sits at camera_base - eye_position.
extern vec3d camera_base;
extern vec3d eye_position;
// The external camera's anchor (the static camera's own point) and what the static camera
// looks at.
extern vec3d external_view_offset;
extern vec3d static_view_target;
// Debug offset added to the eye on foot while the statistics line shows, and the eye it gave.
extern vec3d offset_add;
extern vec3d lgvo;

// Time left of the full-screen colour flash (the frame loop counts it down) and its colour,
// red in bits 24-31, green 16-23, blue 8-15.
extern int screen_flash_ms;
extern uint32_t screen_flash_colour;
// Starts a 500 ms flash: kind 0 red, 1 white, 2 cyan, 3 brown; other kinds nothing.
void screen_flash(int kind);

// The camera that follows a falling munition: 0 idle, -1, or stages 1-3 (falling, near the
// ground, struck). Smoke clouds and blast fragments are left out while it runs.
extern int crash_camera_state;
