// The tactical map's camera: the zoom range, the planet level a zoom belongs to, and the
// binary-angle camera that orbits the cursor.
#pragma once

#include <cstdint>

#include "core/vec3d.h"

// The zoom held inside tacops_zoom_near .. tacops_zoom_far.
float tacops_clamp_zoom(float zoom);

// The planet level a zoom shows and the zoom it is held at there.
struct tacops_level {
    int32_t mode;
    float zoom;
};
// Above 819200 the planet map, down to just above 25600 the zone map (held at 204800), else the
// local map; a planet smaller than the planet map's reach shows it from its radius out, where the
// zoom is held.
tacops_level tacops_surface_level(float zoom, float radius);

// The camera's turn from yaw, pitch and roll (binary angles, a full turn wrapping at 2^32).
void tacops_rotation(frame3d& out, uint32_t yaw, uint32_t pitch, uint32_t roll);
// Builds `camera` around the cursor at the zoom distance; moves the floating origin to the cursor
// once it is far away.
void tacops_build_camera();
// The map point under a screen pixel at the given depth in front of the camera.
vec3d tacops_point_under(int sx, int sy, double depth);
// Projects a map point; false when it lies behind the eye or off the screen.
bool tacops_project(const vec3d& p, int& sx, int& sy);
// Sets the map's perspective view for the region (near plane by surface or space).
void tacops_set_view(bool surface);
