// Collision services the object code calls: probe rays against objects and the height of the
// surface under a point.
#pragma once

#include "core/vec3d.h"

struct dynamic;
struct dynamic_motion;
struct region;

// The probe's path (previous to current position, widened by its radius) meets the object, which
// moved from `object_prev`.
bool object_sweep_hit(const dynamic& object, const dynamic_motion& probe, const vec3d& object_prev);

// Height of the surface the vertical segment from -> to crosses: on the object's model when one
// is given, else of the terrain.
float surface_height_at(region* where, const vec3d& from, const vec3d& to, const dynamic* object);
