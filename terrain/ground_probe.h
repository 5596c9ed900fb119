// What the object code asks the terrain engine about the ground under a point.
#pragma once

#include "core/vec3d.h"

struct dynamic;
struct region;

// Terrain height at the position (x and y used); 0 without a planet.
float pte_height_at(const vec3d& position);

// The object of the region hit by a vertical ray at the position, searched within `distance`;
// null when none.
dynamic* pte_find_ground_object(region* where, const vec3d& position, double distance);

// TODO(stand-in): no planet terrain is loaded yet; the ground is flat at this height (m).
extern float flat_terrain_height;
