// What the game asks the terrain engine about the ground under a point: height, normal and the
// fine grid. Positions are region space (x, y level, z up).
#pragma once

#include <cstdint>

#include "core/vec3d.h"

// Left by the last height query: ground was found, the fine grid answered, and the unit surface
// normal there.
extern uint8_t terrain_hit;
extern uint8_t terrain_fine_hit;
extern vec3d ground_normal;
// Half the map width, rewritten by each query that needs it.
extern double pte_half_map;

// Terrain height at the position (x and y used); 0 without a planet, on a gas giant and more than
// 102400 units from the view. Sets terrain_hit, terrain_fine_hit and ground_normal.
float pte_height_at(const vec3d& position);

// The height at terrain point (u, v) near the view, with the height changes across one step
// (25 units in the fine grid, 800 on the coarse cells) along +u and +v.
struct pte_height_sample {
    float height = 0.0f;
    float slope_u = 0.0f;
    float slope_v = 0.0f;
    float step = 1.0f;
    uint8_t hit = 0;
    uint8_t fine = 0;
};
pte_height_sample pte_sample_height(double u, double v);

// The terrain point lies in the fine grid around the view.
bool pte_in_fine_grid(double u, double v);
// The same for a region position; false without a planet.
bool pte_in_fine_grid_at(const vec3d& position);

// Tests answer the queries with a script in place of a loaded planet; without a script and a
// planet the ground is flat at flat_terrain_height and nothing is hit.
struct terrain_sample {
    float height = 0.0f;
    bool on_map = false;
    bool fine_grid = false;
    vec3d normal{0.0, 0.0, 1.0};
};
extern float flat_terrain_height;
using terrain_script_fn = terrain_sample (*)(double x, double y);
extern terrain_script_fn terrain_script;
