/*
 * Rebuilds the terrain window around the view: patch records, vertices with normals and colours,
 * and the buffers made from them. pte2UpdateTerrain drives it and stops early when the view is
 * still in the cell of the last build and neither a rebuild nor a relight is pending. Otherwise it
 * scrolls the cells, places the zone objects, uploads the maps, and fills patches and then
 * vertices. Patches refer to vertices by index, so both loops must keep the same row-by-row
 * layout.
 */
#include "terrain/terrain_window.h"

#include "core/dv_math.h"
#include "terrain/fine_grid.h"
#include "terrain/patch_buffers.h"
#include "terrain/pte_climate.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_planet_load.h"
#include "terrain/pte_terrain.h"
#include "terrain/terrain_cells.h"
#include "terrain/terrain_patches.h"
#include "terrain/terrain_view.h"
#include "terrain/window_textures.h"
#include "terrain/zone_placement.h"

// No cell inside a block has the number -200, so the first update cannot pass for unchanged.
int last_built_cell_u = -200;
int last_built_cell_v = -200;
int window_vertex_rows = 0;
int window_vertex_columns = 0;
// Cleared on each update of an enabled terrain and set only when the whole build has run, so the
// early returns leave it at 0.
uint8_t window_rebuilt = 0;
int neighbour_patches[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};

namespace {

constexpr double window_near_range = 19200.0;
constexpr double window_stamp_range = 102400.0;
// Horizontal run between neighbouring heights for the normals: a rise of 128 from one cell to the
// next counts as a 45 degree slope.
constexpr float window_normal_run = 128.0f;
constexpr int window_colour_bias = 200;

// Holds indices at the edge instead of wrapping, so a normal at the rim repeats the outermost
// height and does not read the opposite side.
int window_clamp_index(int k)
{
    return k < 0 ? 0 : k > 255 ? 255 : k;
}

float window_clamped_height(int u, int v)
{
    return terrain_cells[window_clamp_index(u)][window_clamp_index(v)].height;
}

int window_clamp_channel(int value)
{
    return value < 0 ? 0 : value > 255 ? 255 : value;
}

int window_planet_index()
{
    return pte_planet != nullptr ? pte_planet->index : 0;
}

void window_copy_uv(float (&to)[8], const float (&table)[8])
{
    // Slots 0..3 take the table's corners 2, 3, 1 and 0.
    constexpr int corner_of_slot[4] = {2, 3, 1, 0};
    for (int slot = 0; slot < 4; ++slot) {
        to[2 * slot] = table[2 * corner_of_slot[slot]];
        to[2 * slot + 1] = table[2 * corner_of_slot[slot] + 1];
    }
}

// A coast tile turns its base texture. Other grounds stay unturned and only the mask of a layer
// carries the rotation; & 3 keeps the index inside the four rotations.
void window_patch_uv(const pte_terrain& state, TerrainPatch& patch)
{
    if (patch.base_ground == pte_coast_ground)
        window_copy_uv(patch.base_uv, state.uv_table[patch.base_variant][patch.coast_rotation & 3]);
    else
        window_copy_uv(patch.base_uv, state.uv_table[patch.base_variant][0]);
    for (int t = 0; t < patch.layer_count; ++t) {
        window_copy_uv(patch.layer_uv[t], state.uv_table[patch.layer_variants[t]][0]);
        window_copy_uv(patch.mask_uv[t], state.uv_table[patch.layer_types[t]][patch.layer_rotations[t] & 3]);
    }
}

// A window rebuilt before all patch records were allocated leaves the missing ones out.
void window_set_patches(pte_terrain& state, int n)
{
    terrain_window_buffers& buffers = *state.window_buffers;
    const int side = 2 * n;
    // Index of the patch's top-left vertex. A row has one more vertex than patches, so the outer
    // loop adds an extra 1. With n = 2, the patch at a = 1, b = 1 has q = 6 and corners 7, 12, 6
    // and 11. The count also advances past missing records.
    int q = 0;
    for (int a = 0; a < side; ++a, ++q) {
        for (int b = 0; b < side; ++b, ++q) {
            TerrainPatch* const patch = buffers.patches[a * side + b];
            if (patch == nullptr)
                continue;
            patch->drawn = 1;
            patch->flattened = 0;
            patch->corners[0] = q + 1;
            patch->corners[1] = q + side + 2;
            patch->corners[2] = q;
            patch->corners[3] = q + side + 1;
            pte2PatchLayers(window_origin[0] - n + b, window_origin[1] - n + a, *patch);
            window_patch_uv(state, *patch);
        }
    }
}

// The normals of the four triangles fans around the corner, weighted towards the middle.
void window_vertex_normal(int u, int v, float (&normal)[3])
{
    // The products weigh the middle 4, its direct neighbours 2 and the diagonal ones 1.
    constexpr float weights[3] = {1.0f, 2.0f, 1.0f};
    dvVector sum(0.0f, 0.0f, 0.0f);
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            const int x0 = u + i;
            const int y0 = v + j;
            const float h = window_clamped_height(x0, y0);
            const dvVector a(window_normal_run, window_clamped_height(x0 + 1, y0) - h, 0.0f);
            const dvVector b(0.0f, window_clamped_height(x0, y0 + 1) - h, window_normal_run);
            // In this order the cross product points up: flat ground gives +y. Each normal is
            // scaled to length 1 first, so that only the weights decide its share.
            dvVector n = b.cross(a);
            n.normalize();
            sum += n * (weights[i + 1] * weights[j + 1]);
        }
    }
    sum.normalize();
    // Stored in the order z, x, y, so flat ground comes out as (0, 0, 1).
    normal[0] = sum.z;
    normal[1] = sum.x;
    normal[2] = sum.y;
}

// Averages the cell's shade, the planet light and the band colour, then applies weather and
// darkness. With 150, 240 and 210 the mean is 200; a shift of 220 and a darkness of 20 give 200 +
// 220 - 20 - 200 = 200, or 100 below the zero level. Border vertices get alpha 0, the others 255.
uint32_t window_vertex_colour(const pte_terrain& state, uint32_t shade, bool border, bool below_zero)
{
    const uint8_t shifts[3] = {current_weather.shift_r, current_weather.shift_g, current_weather.shift_b};
    uint32_t colour = border ? 0u : 0xFF000000u;
    for (int c = 0; c < 3; ++c) {
        const int cell = static_cast<int>((shade >> (16 - 8 * c)) & 0xFF);
        int value = window_clamp_channel((cell + planet_light[c] + state.band_colour[c]) / 3 + shifts[c] -
                                         state.darkness - window_colour_bias);
        if (below_zero)
            value /= 2;
        colour |= static_cast<uint32_t>(value) << (16 - 8 * c);
    }
    return colour;
}

void window_set_vertices(pte_terrain& state, int n)
{
    terrain_grid_vertex* vertex = state.window_buffers->vertices;
    // A cell spans a quarter of the texture, so the start depends on the view's cell modulo 4.
    // Going from cell 6 to 7 moves the start from 0.5 to 0.75 while the same ground lies one
    // column earlier, so the texture stays fixed to the ground.
    const float u0 = pte2FloatRemainder(static_cast<float>(view_cell_u), 4.0f) / 4.0f;
    const float v0 = pte2FloatRemainder(static_cast<float>(view_cell_v), 4.0f) / 4.0f;
    for (int r = -n; r <= n; ++r) {
        for (int c = -n; c <= n; ++c, ++vertex) {
            // The origin plus an offset can leave the cell array, so it is wrapped before use.
            const int u = pte_wrap_cell(window_origin[0] + c);
            const int v = pte_wrap_cell(window_origin[1] + r);
            TerrainCell& cell = terrain_cells[u][v];
            float h = cell.height;
            if (h < 0.0f && cell.material != 0)
                h = cell.height = 0.0f;  // land is never below the zero level
            vertex->position[0] = pte_cell_size * c;
            vertex->position[1] = h;
            vertex->position[2] = -pte_cell_size * r;
            window_vertex_normal(u, v, vertex->normal);
            const bool border = c == -n || c == n || r == -n || r == n;
            vertex->colour = window_vertex_colour(state, cell.shade, border, h < 0.0f);
            vertex->uv[0] = u0 + 0.25f * (c + n);
            vertex->uv[1] = v0 + 0.25f * (r + n);
        }
    }
}

// The 3 x 3 patches around patch (n, n), row by row. With n = 2 a row has 4 patches, and the
// entries run from 5 over the middle one, 10, to 15.
void window_set_neighbours(int n)
{
    for (int dr = -1; dr <= 1; ++dr) {
        for (int dc = -1; dc <= 1; ++dc)
            neighbour_patches[3 * (dr + 1) + (dc + 1)] = (n + dr) * 2 * n + (n + dc);
    }
}

bool window_cell_unchanged(const pte_terrain& state)
{
    return view_cell_u == last_built_cell_u && view_cell_v == last_built_cell_v && !state.rebuild && !state.relight;
}

}  // namespace

void pte2UpdateTerrain(pte_terrain& state, bool full)
{
    if (!state.enabled)
        return;
    window_rebuilt = 0;
    if (state.view_radius > pte_max_view_radius)
        state.view_radius = pte_max_view_radius;
    if (state.view_radius < 0)
        state.view_radius = 0;
    // Half the window's side in cells: a radius of 3 gives n = 4, 8 x 8 patches and 9 x 9
    // vertices.
    const int n = state.view_radius + 1;
    if (!state.neighbours_ready) {
        for (int& index : neighbour_patches)
            index = -1;
    }
    // Comes before the unchanged test, so the climate goes on while the view rests in one cell.
    pte2UpdateClimate(state);
    if (window_cell_unchanged(state))
        return;
    last_built_cell_u = view_cell_u;
    last_built_cell_v = view_cell_v;
    pte2ScrollWindow(view_cell_u, view_cell_v, view_coarse_u, view_coarse_v);
    // A gaseous planet gets no ground: only the nearby zone objects are placed, and the flags are
    // cleared so that the next call can stop early.
    if (pte_current_type != nullptr && pte_current_type->gaseous == 1) {
        state.relight = 0;
        state.rebuild = 0;
        pte2PlaceZoneObjects(window_planet_index(), view_u, view_v, window_near_range, pte_placement_list);
        return;
    }
    pte2PlaceZoneObjects(window_planet_index(), view_u, view_v, window_stamp_range, pte_placement_stamp);
    pte2UploadWindowMap(planet_map_texture, terrain_colour_map);
    pte2UploadWindowMap(land_mask_texture, terrain_land_mask);
    if (state.window_buffers == nullptr) {
        // The engine is not started: the cells follow the view, there is nothing to draw from.
        state.rebuild = 0;
        state.relight = 0;
        return;
    }
    window_vertex_rows = window_vertex_columns = 2 * n + 1;
    state.window_buffers->vertex_count = window_vertex_rows * window_vertex_columns;
    state.window_buffers->patch_count = 4 * n * n;
    if (state.neighbours_ready)
        window_set_neighbours(n);
    // Patches go before vertices: pte2PatchLayers sets the heights around coast tiles to 0, and
    // the vertices must pick up those heights.
    window_set_patches(state, n);
    window_set_vertices(state, n);
    state.rebuild = 0;
    state.relight = 0;
    pte2BuildPatchBuffers();
    pte2FineGridBuild();
    // `full` governs only this list of nearby objects; the ground is built either way.
    if (full)
        pte2PlaceZoneObjects(window_planet_index(), view_u, view_v, window_near_range, pte_placement_list);
    window_rebuilt = 1;
}
