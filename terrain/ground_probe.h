// What the object code asks the terrain engine about the ground under a point.
#pragma once

#include <cstdint>

#include "core/vec3d.h"

struct dynamic;
struct region;

// Left by the last height query: the terrain's height map was hit, the answer came from the fine
// grid, and the surface normal there.
extern uint8_t terrain_hit;
extern uint8_t terrain_fine_grid;
extern vec3d ground_normal;

// Terrain height at the position (x and y used); 0 without a planet. Sets terrain_hit,
// terrain_fine_grid and ground_normal.
float pte_height_at(const vec3d& position);

// The position lies in the terrain engine's fine grid.
bool pte_in_fine_grid_at(const vec3d& position);

// The object of the region hit by a vertical ray at the position, searched within `distance`;
// null when none.
dynamic* pte_find_ground_object(region* where, const vec3d& position, double distance);

// What the terrain answers at one map point.
struct terrain_sample {
    float height = 0.0f;
    bool on_map = false;       // inside the height map
    bool fine_grid = false;
    vec3d normal{0.0, 0.0, 1.0};
};

// TODO(stand-in): no planet terrain is loaded yet. Without a script the ground is flat at
// flat_terrain_height (m) and no height map is hit; a script (tests) answers every query instead.
extern float flat_terrain_height;
using terrain_script_fn = terrain_sample (*)(double x, double y);
extern terrain_script_fn terrain_script;
