// The window rebuild: the cells scroll with the view, the patches around the view cell get their
// layers and texture coordinates, the grid vertices their heights, normals and colours, then the
// patch buffers and the fine grid are built from them.
#pragma once

#include <cstdint>

struct pte_terrain;

// One vertex of the window grid, relative to the view cell's corner: x = 800 c, z = -800 r.
struct terrain_grid_vertex {
    float position[3];  // x, height, z
    uint32_t colour;    // 0xAARRGGBB; alpha 0 on the window's border
    float uv[2];
    float normal[3];  // stored as (z, x, y)
};

inline constexpr int pte_max_view_radius = 25;

extern int last_built_cell_u;
extern int last_built_cell_v;
// Vertex rows and vertices per row of the last rebuild, both 2n + 1 with n = view_radius + 1.
extern int window_vertex_rows;
extern int window_vertex_columns;
// 1 when the last update rebuilt the window.
extern uint8_t window_rebuilt;
// Patch indices of the 3 x 3 cells around the view cell, rows from low v, each from low u; -1
// when unset.
extern int neighbour_patches[9];

// The per-frame update: the climate, and a window rebuild when the view cell changed or a rebuild
// or relight is asked for. With `full` the object placements near the view are listed too.
void pte2UpdateTerrain(pte_terrain& state, bool full);
