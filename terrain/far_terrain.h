// The far terrain: one coarse 33 x 33 grid over the whole cell window, textured with the window's
// colour map and land mask and drawn under the near terrain out to the horizon.
#pragma once

#include <cstdint>

inline constexpr int pte_far_grid_side = 33;
inline constexpr int pte_far_grid_vertices = pte_far_grid_side * pte_far_grid_side;
inline constexpr int pte_far_grid_indices = 6144;

struct pte_far_terrain {
    int detail_texture;  // "mapDet.tga"; none of the passes binds it
    uint8_t built;
    int vertex_buffer;  // -1 when none
    int index_buffer;
};
extern pte_far_terrain far_terrain;

// The ground object's drawing mode: 2 draws the far terrain, 0 nothing.
extern int ground_mode;

void pte2FarGridCreate();
// Heights, colours, texture coordinates and normals of the grid around the view cell.
void pte2FarGridUpdate();
void pte2FarGridDraw();
void pte2FarGridRelease();
void pte2FarTerrainBuild();
void pte2FarTerrainRefresh();
void pte2FarTerrainRelease();
void pte2FarTerrainReload();
// Builds on first use, follows a window rebuild, then draws.
void pte2FarTerrainDraw();
// The planet scene's per-frame entry: the far terrain, once the display resources exist.
void pte2GroundDraw();
