// Collision services the object code calls: probe rays against objects and the height of the
// surface under a point.
#pragma once

#include "core/vec3d.h"

struct dynamic;
struct dynamic_motion;
struct region;

// Cleared by every surface_height_at call; set when the given object's geometry was hit.
extern int support_surface_hit;

// The probe's path (previous to current position, widened by its radius) meets the object, which
// moved from `object_prev`.
bool object_sweep_hit(const dynamic& object, const dynamic_motion& probe, const vec3d& object_prev);

// Height of the surface the vertical segment from -> to crosses: on the object's model when one
// is given, else of the terrain. Sets terrain_hit or support_surface_hit when a surface was hit
// and leaves the contact normal in ground_normal.
float surface_height_at(region* where, const vec3d& from, const vec3d& to, const dynamic* object);

// TODO(stand-in): models carry no contact rectangle yet; a script (tests) may give one.
using contact_box_fn = bool (*)(const dynamic& object, vec3d& corner_a, vec3d& corner_b);
extern contact_box_fn contact_box_script;
