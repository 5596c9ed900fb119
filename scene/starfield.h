// The starfield around the camera and the direction of the local sun.
#pragma once

#include <cstdint>

#include "core/vec3d.h"

struct region;

// The clock of the star updates, in ms (the system's; tests put their own).
extern uint32_t (*star_clock)();

// The frame's star step: keeps the sun direction, moves the stars with the camera at most every
// 25 ms and hands them to the streak pass (in space only). The flag is not used.
void draw_stars(region* r, const frame3d& camera, int flag);
// Sets sun_position for the region: one fixed direction in space, by the time of day on a planet
// surface, where out (a copy of the camera) is turned with the sun.
void update_sun(const region* r, int surface_kind, frame3d& out, const frame3d& camera);
// The eye in region coordinates.
vec3d camera_eye_point();
