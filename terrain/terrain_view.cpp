/*
 * Keeps the view's place on a map that wraps around, as a block and an offset inside it, and
 * derives the cell indices from these. pte2SetViewPosition turns a nearby target into a step for
 * pte2MoveView and treats a distant one as a jump through view_recentre. Both routes update the
 * block and offset first, then the derived indices, then the terrain window, which reads those
 * indices, and finally lift the view off the ground. The state is global and shared with the
 * window code.
 */
#include "terrain/terrain_view.h"

#include <cmath>

#include "terrain/far_terrain.h"
#include "terrain/pte_terrain.h"
#include "terrain/terrain_cells.h"
#include "terrain/terrain_window.h"

double view_u = 100000.0;
double view_v = 100000.0;
float view_offset_u = 100.0f;
float view_offset_v = 100.0f;
float view_height = 10.0f;
int view_block_u = 0;
int view_block_v = 0;
int view_cell_u = 0;
int view_cell_v = 0;
int view_abs_cell_u = 0;
int view_abs_cell_v = 0;
float view_in_cell_u = 0.0f;
float view_in_cell_v = 0.0f;
int view_coarse_u = 0;
int view_coarse_v = 0;
float view_move[3] = {};
float view_ground = 0.0f;
uint8_t vegetation_reset = 0;

namespace {

// 24 cells, as a block of 204800 units has 256 cells of 800.
constexpr float view_step_limit = 19200.0f;
constexpr int view_coarse_side = 1024;
constexpr float view_least_clearance = 0.5f;

// References to the globals of one axis, so the same code serves u and v. Writing through a const
// view_axis& still changes the globals.
struct view_axis {
    float& offset;
    int& block;
    int& cell;
    int& abs_cell;
    float& in_cell;
    int& coarse;
};

view_axis view_u_axis()
{
    return {view_offset_u, view_block_u, view_cell_u, view_abs_cell_u, view_in_cell_u, view_coarse_u};
}

view_axis view_v_axis()
{
    return {view_offset_v, view_block_v, view_cell_v, view_abs_cell_v, view_in_cell_v, view_coarse_v};
}

// Block 5 with offset 1000 gives cell 1, absolute cell 1281, 200 units into the cell, and coarse
// cell (5 % 4) * 256 + 1 = 257.
void view_derive(const view_axis& a)
{
    a.cell = static_cast<int>(std::floor(a.offset / pte_cell_size));
    a.abs_cell = a.block * pte_window_cells + a.cell;
    a.in_cell = a.offset - pte_cell_size * a.cell;
    int coarse = (a.block % 4) * pte_window_cells + a.cell;
    // The remainder of a negative block is negative in C++, so the index is brought back into
    // 0..1023.
    if (coarse < 0)
        coarse += view_coarse_side;
    if (coarse >= view_coarse_side)
        coarse -= view_coarse_side;
    a.coarse = coarse;
}

// On a map 819200 wide with 4 blocks, position 307200 gives g = 1.5: block 1, offset 102400. The
// map width must not be 0, which pte2SetViewPosition checks first.
void view_place_in_block(const view_axis& a, double position)
{
    const float g = static_cast<float>(position / terrain.map_width * terrain.map_blocks);
    a.block = static_cast<int>(std::trunc(g));
    a.offset = (g - std::trunc(g)) * pte_block_size;
}

// An offset past either end of its block moves into the next block; the map wraps around.
void view_step_axis(const view_axis& a, float step)
{
    // Crosses at most one block, so a step has to be shorter than a block. Offset 204700 plus 300
    // becomes 200 in the next block, or in block 0 after the last one.
    a.offset += step;
    if (a.offset < 0.0f) {
        a.offset += pte_block_size;
        a.block = a.block == 0 ? terrain.map_blocks - 1 : a.block - 1;
    } else if (a.offset >= pte_block_size) {
        a.offset -= pte_block_size;
        a.block = a.block == terrain.map_blocks - 1 ? 0 : a.block + 1;
    }
}

// Only ever raises the view: over ground at 12, a height of 12.2 becomes 12.5 and a height of 20
// stays.
void view_keep_above_ground()
{
    view_ground = pte2HeightAt(view_offset_u, view_offset_v);
    if (view_height < view_ground + view_least_clearance)
        view_height = view_ground + view_least_clearance;
}

void view_recentre(double u, double height, double v)
{
    view_u = u;
    view_v = v;
    view_place_in_block(view_u_axis(), u);
    view_place_in_block(view_v_axis(), v);
    view_height = static_cast<float>(height);
    view_move[0] = view_move[1] = view_move[2] = 0.0f;
    view_derive(view_u_axis());
    view_derive(view_v_axis());
    // Forces the window to be built even if the new place has the same cell numbers as the last
    // build.
    terrain.rebuild = 1;
    pte2UpdateTerrain(terrain, true);
    pte2FarTerrainRefresh();
    view_keep_above_ground();
    vegetation_reset = 1;
}

}  // namespace

void pte2SetViewPosition(double u, double height, double v)
{
    if (terrain.map_width <= 0) {
        // No planet: there is no map to place the view on.
        view_u = u;
        view_v = v;
        view_height = static_cast<float>(height);
        return;
    }
    if (!terrain.rebuild) {
        const float du = static_cast<float>(u - view_u);
        const float dv = static_cast<float>(v - view_v);
        // Both axes must be within the limit; the height difference is not tested.
        if (du > -view_step_limit && du < view_step_limit && dv > -view_step_limit && dv < view_step_limit) {
            pte2MoveView(du, static_cast<float>(height - view_height), dv);
            return;
        }
    }
    view_recentre(u, height, v);
}

void pte2MoveView(float du, float dh, float dv)
{
    const int was_u = view_abs_cell_u;
    const int was_v = view_abs_cell_v;
    view_height += dh;
    view_step_axis(view_u_axis(), du);
    view_step_axis(view_v_axis(), dv);
    view_move[0] = du;
    view_move[1] = dh;
    view_move[2] = dv;
    // Taken from the block and offset after the step, so the position wraps together with them.
    view_u = view_block_u * static_cast<double>(pte_block_size) + view_offset_u;
    view_v = view_block_v * static_cast<double>(pte_block_size) + view_offset_v;
    view_derive(view_u_axis());
    view_derive(view_v_axis());
    // Steps inside one cell skip the costly rebuild and only adjust the position and height.
    if (view_abs_cell_u != was_u || view_abs_cell_v != was_v) {
        pte2UpdateTerrain(terrain, true);
        pte2FarTerrainRefresh();
    }
    view_keep_above_ground();
}

// The result has the sign of a: 6 and 4 give 2, -5 and 4 give -1.
float pte2FloatRemainder(float a, float b)
{
    return std::fmod(a, b);
}
