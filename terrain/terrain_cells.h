// The window of 256 x 256 coarse cells around the view: a ring buffer in which each map cell lives
// in the slot of its map coordinates modulo 256, so a move refills only the strip that enters.
#pragma once

#include <cstdint>

inline constexpr int pte_window_cells = 256;
inline constexpr float pte_cell_size = 800.0f;
inline constexpr float pte_block_size = 204800.0f;

// One window cell.
struct TerrainCell {
    uint32_t shade;    // 0x00RRGGBB
    uint8_t material;  // ground number; 0 under water
    uint8_t variant;   // tile colour 0..15; the coast type in a coast cell; 20 stamped by a scene
    int8_t roughness;  // the map value minus the mean of four map samples
    float height;      // corner height in engine units
    uint8_t flattened;
    uint8_t coast;
    uint8_t special;  // a transition layer has a ground of 128 or more
    uint8_t random;   // the coast rotation in a coast cell
};

// Indexed [u][v].
extern TerrainCell terrain_cells[pte_window_cells][pte_window_cells];
// Indexed [v][u]: the colour of each cell, and 0xFFFFFFFF where its height is 0 or more.
extern uint32_t terrain_colour_map[pte_window_cells][pte_window_cells];
extern uint32_t terrain_land_mask[pte_window_cells][pte_window_cells];
// The ring-buffer slot of the view's cell.
extern int window_origin[2];
// The centre of the last scroll (view cell in its block) and the view's map cell (0..1023).
extern int window_last_centre[2];
extern int window_map_cell[2];
// Cells filled since the last scroll, and the v shift of the last step (0 after a refill).
extern int window_fill_count;
extern float window_v_shift;

// Wraps a cell index into 0..255.
inline int pte_wrap_cell(int index)
{
    return index & (pte_window_cells - 1);
}

// Lets the cell window follow the view: a full refill when `rebuild` is set, else the strips of
// the step along u and v (a step over 128 cells is taken as its wrapped distance).
void pte2ScrollWindow(int ring_u, int ring_v, int map_u, int map_v);
// Fills window cell (wu, wv), wrapped, from map cell (mu, mv) at the latitude row given.
void pte2FillCell(int wu, int wv, int mu, int mv, int latitude);
// The shade 0x00RRGGBB of a cell from its two shade samples; sea floor of a planet with water
// darkens with depth instead.
uint32_t pte2CellShade(int first_sample, int second_sample, int scale, float height);
// The ".pte" byte at map cell (x, y), the map repeating every 1024 cells.
int pte2MapHeightAt(int x, int y);
// The ".ghm" byte at (x, y), repeating every 512 x 256.
int pte2ReliefAt(int x, int y);
// The global relief at terrain point (u, v), interpolated over two triangles.
float pte2ReliefHeight(double u, double v);
