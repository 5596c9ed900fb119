// The tile of grass, trees or animals that travels with the view: positions are kept relative to
// the view's cell, shift by a cell when the view steps into the next one, and wrap round the tile.
#pragma once

#include "terrain/terrain_cells.h"

// A cell index at most one window off, brought back into the window.
inline int vegetation_wrap_cell_once(int cell)
{
    if (cell < 0)
        return cell + pte_window_cells;
    return cell > pte_window_cells - 1 ? cell - pte_window_cells : cell;
}

// What keeps a position at its ground place when the view's cell changed from `last_cell`.
inline float vegetation_cell_shift(int last_cell, int cell)
{
    if (last_cell > cell)
        return pte_cell_size;
    return last_cell < cell ? -pte_cell_size : 0.0f;
}

// Wraps `at` round the tile of side `tile` centred on `view` (a position exactly `tile` / 2 away
// stays); true when it moved.
inline bool vegetation_wrap(float& at, float view, float tile)
{
    const float reach = tile / 2.0f;
    bool moved = false;
    while (at > view + reach) {
        at -= tile;
        moved = true;
    }
    while (at < view - reach) {
        at += tile;
        moved = true;
    }
    return moved;
}
