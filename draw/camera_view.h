// The camera's view modes as the controls select them.
#pragma once

#include <cstdint>

#include "core/vec3d.h"

// Camera view code: 1 forward cockpit view, 24 on foot, 31 external, 32 tactical map.
extern int view_mode;
inline constexpr int view_mode_tactical_map = 32;
extern int external_view_on;
extern int external_view_mode;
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

// View key 1-6 for the player's vehicle kind (1 the forward view).
void select_view(int n);
// An external camera preset, a flag and a distance factor.
void set_external_view(int preset, int flag, float distance);

// The floating origin of 3-D drawing: positions are drawn relative to it.
extern vec3d view_origin;
// The frame's camera: the rotation into view axes and the eye offset as its origin.
extern frame3d camera;

// Time left of the full-screen colour flash (the frame loop counts it down) and its colour,
// red in bits 24-31, green 16-23, blue 8-15.
extern int screen_flash_ms;
extern uint32_t screen_flash_colour;
// Starts a 500 ms flash: kind 0 red, 1 white, 2 cyan, 3 brown; other kinds nothing.
void screen_flash(int kind);

// The camera that follows a falling munition: 0 idle, -1, or stages 1-3 (falling, near the
// ground, struck). Smoke clouds and blast fragments are left out while it runs.
extern int crash_camera_state;
