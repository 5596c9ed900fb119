// The camera's view modes as the controls select them.
#pragma once

#include <cstdint>

#include "core/vec3d.h"

// Camera view code: 1 forward cockpit view, 24 on foot, 31 external, 32 tactical map.
extern int view_mode;
extern int external_view_on;
extern int external_view_mode;
extern float external_view_distance;
// Screen row the mouse aims through.
extern int aim_center_y;

// View key 1-6 for the player's vehicle kind (1 the forward view).
void select_view(int n);
// An external camera preset, a flag and a distance factor.
void set_external_view(int preset, int flag, float distance);

// The floating origin of 3-D drawing: positions are drawn relative to it.
extern vec3d view_origin;

// Time left of the full-screen colour flash (the frame loop counts it down) and its colour,
// red in bits 24-31, green 16-23, blue 8-15.
extern int screen_flash_ms;
extern uint32_t screen_flash_colour;

// The camera that follows a falling munition: 0 idle, -1, or stages 1-3 (falling, near the
// ground, struck). Smoke clouds and blast fragments are left out while it runs.
extern int crash_camera_state;
