// The tile of grass, trees or animals that travels with the view: positions are kept relative to
// the view's cell, shift by a cell when the view steps into the next one, and wrap round the tile.
#pragma once

#include <cmath>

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
// stays); true when it moved. A position tiles away, where a float's step may be wider than the
// tile, is first brought within a tile of the view in one step; one that is no number, to the view.
inline bool vegetation_wrap(float& at, float view, float tile)
{
    const float reach = tile / 2.0f;
    bool moved = false;
    if (!(std::fabs(at - view) <= 2.0f * tile)) {
        const float off = at - view;
        at = view + (std::isfinite(off) ? std::fmod(off, tile) : 0.0f);
        moved = true;
    }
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
