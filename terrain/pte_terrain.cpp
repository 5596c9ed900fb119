/*
 * Owns the shared terrain state, loads and releases the textures and detail maps of the current
 * planet, and answers height queries. Loading relies on the ground names and count that the planet
 * load has put into the state, and the release goes by the same count and type, so it has to run
 * before another planet is selected. A height query goes from map position to window position,
 * then tries the fine grid around the view cell and falls back to the coarse cells. The window
 * buffers have their own pair of functions, apart from any planet.
 */
#include "terrain/pte_terrain.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "core/diagnostics.h"
#include "platform/gpu/device_types.h"
#include "platform/window/window.h"
#include "terrain/far_terrain.h"
#include "terrain/fine_grid.h"
#include "terrain/gas_layers.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_map_files.h"
#include "terrain/pte_planet_load.h"
#include "terrain/pte_textures.h"
#include "terrain/terrain_cells.h"
#include "terrain/terrain_patches.h"
#include "terrain/terrain_view.h"
#include "terrain/terrain_window.h"

pte_terrain terrain;
// Entry 0 is the detail set; entries 1 to 3 are the crater grounds, which stand right after the
// planet's own sets. pte2LoadHeightMaps fills them.
uint8_t special_ground_index[4];

namespace {

constexpr int terrain_start_view_radius = 12;
constexpr uint32_t terrain_bump_flag = 0x100;
constexpr int terrain_tile_side = 64;
constexpr const char* terrain_crater_grounds[3] = {"rock2", "rock1", "mud1"};

// Corner offsets (s, t) of the four corners in each rotation.
constexpr float terrain_corner_offsets[4][4][2] = {
    {{0, 0}, {0, 1}, {1, 1}, {1, 0}},
    {{0, 1}, {1, 1}, {1, 0}, {0, 0}},
    {{1, 1}, {1, 0}, {0, 0}, {0, 1}},
    {{1, 0}, {0, 0}, {0, 1}, {1, 1}},
};

// Places a quad in a texture: a coordinate is (column or row + corner offset) / divisor. A divisor
// of 4 picks one tile of a 4 by 4 sheet, and one below 1 repeats the texture.
struct terrain_tile_frame {
    float divisor;
    float column;
    float row;
};

terrain_tile_frame terrain_variant_frame(int variant)
{
    // Tiles are numbered row by row: variant 6 is column 2, row 1, and so covers 0.5 to 0.75
    // across and 0.25 to 0.5 down.
    if (variant < 16)
        return {4.0f, static_cast<float>(variant % 4), static_cast<float>(variant / 4)};
    switch (variant) {
    case 16:
        // Starts out as the same tile as variant 10; terrain_patch_variant_16 then changes it.
        return {4.0f, 2.0f, 2.0f};
    case 17:
        return {4.0f, 0.0f, 0.0f};
    case 18:
        return {0.0625f, 0.0f, 0.0f};  // the texture repeats 16 times across the quad
    case 19:
        return {0.005f, 0.0f, 0.0f};  // 200 repeats
    default:
        return {1.0f, 0.0f, 0.0f};
    }
}

// Variant 16 is a corner piece: some of its corners are borrowed from its own rotations and from
// variant 5.
void terrain_patch_variant_16(float (&table)[21][4][8])
{
    // Seen as a flat array, rotation r starts at 8 * r and its corner k at 2 * k beyond that. In
    // rotation 0, corner 2 takes the place of corner 0 (f[4] from f[0]); in rotation 2, corner 0
    // takes that of corner 2 (f[16] from f[20]).
    float* const f = &table[16][0][0];
    f[4] = f[0];
    f[5] = f[1];
    f[16] = f[20];
    f[17] = f[21];
    // Rotations 1 and 3 come whole from variant 5 and then have a corner folded in the same way.
    // The copies have to come first, as they would overwrite the folded corners.
    std::memcpy(f + 8, table[5][1], sizeof table[5][1]);
    std::memcpy(f + 24, table[5][3], sizeof table[5][3]);
    f[12] = f[8];
    f[13] = f[9];
    f[24] = f[28];
    f[25] = f[29];
}

void terrain_build_uv_table(float (&table)[21][4][8])
{
    for (int variant = 0; variant < 21; ++variant) {
        const terrain_tile_frame frame = terrain_variant_frame(variant);
        for (int r = 0; r < 4; ++r) {
            for (int k = 0; k < 4; ++k) {
                // Variant 5, rotation 1, corner 0 has column 1, row 1 and offsets 0 and 1, which
                // gives (1 + 0) / 4 = 0.25 and (1 + 1) / 4 = 0.5.
                table[variant][r][2 * k] = (frame.column + terrain_corner_offsets[r][k][0]) / frame.divisor;
                table[variant][r][2 * k + 1] = (frame.row + terrain_corner_offsets[r][k][1]) / frame.divisor;
            }
        }
    }
    // Runs after the loops because it borrows finished entries of variant 5.
    terrain_patch_variant_16(table);
}

// A missing detail map is shown and skipped: the set keeps its previous map.
void terrain_load_detail_map(int ground, const char* name, const char* suffix, uint8_t (&map)[32][32])
{
    const std::string file = std::string(name) + suffix;
    // Only a missing file is reported; every other result returns without a message.
    if (pte_copy_whole_file(file.c_str(), &map[0][0], sizeof map) != pte_copy_result::missing)
        return;
    char text[300];
    std::snprintf(text, sizeof text, "%i Cannot find file %s", ground, file.c_str());
    platform::message_box(fatal_report_window, text, "PTE2 Error");
}

void terrain_tile_colours(ground_set& set)
{
    // 0 means that no texture was loaded; the tile colours then keep their earlier values.
    if (set.texture == 0)
        return;
    // Averages 16 tiles of 64 by 64 pixels, numbered like texture variants 0 to 15: tile 6 starts
    // at x 128, y 64. This takes a texture of 256 by 256 pixels for granted.
    for (int k = 0; k < 16; ++k)
        set.tile_colours[k] = pte2AverageColour(set.texture, terrain_tile_side * (k % 4), terrain_tile_side * (k / 4),
            terrain_tile_side, terrain_tile_side);
}

void terrain_load_set(ground_set& set, int format)
{
    const std::string name(set.name);
    set.texture = pte2LoadTexture((name + ".dds").c_str(), format, 0);
    set.bump_texture = pte2LoadTexture((name + "_bump_DOT3.dds").c_str(), 0, terrain_bump_flag);
    // Reads the ground texture back, so it has to follow the load above.
    terrain_tile_colours(set);
}

void terrain_release(int& texture)
{
    pte2ReleaseTexture(texture);
    // 0 marks the slot as empty, the same value terrain_tile_colours tests for.
    texture = 0;
}

// Sets 128 and on hold the site textures, up to the detail set 255.
int terrain_site_sets(const pte_terrain& state)
{
    // The room is 127 sets, 128 to 254, so further site textures are left out and never reach the
    // detail set. Loading and release both take their count from here.
    const int room = pte_detail_ground - pte_site_ground;
    return state.site_texture_count < room ? state.site_texture_count : room;
}

void terrain_load_water(pte_terrain& state)
{
    // The release tests the same flag, so both handles are touched only for types with water.
    if (!pte_current_type->has_water_map)
        return;
    state.ground_sets[pte_water_ground].texture =
        pte2LoadTerrainTexture((std::string(pte_current_type->water_map) + ".tga").c_str(), 0);
    state.water_overlay_texture =
        pte2LoadTexture((std::string(pte_current_type->water_overlay) + ".tga").c_str(), platform::gpu::fmt_a8r8g8b8, 0);
}

}  // namespace

pte_terrain::pte_terrain()
{
    // The table depends on no planet, so it is built once here and stays valid across loads.
    terrain_build_uv_table(uv_table);
    rebuild = 1;
    relight = 1;
    view_radius = terrain_start_view_radius;
    enabled = 1;
}

void pte2AllocWindowBuffers(pte_terrain& state)
{
    // Plain new would throw; the nothrow form returns null, so that a failure goes through
    // alloc_failed. The code after each check uses the pointer at once and so relies on that call
    // not returning.
    auto* const buffers = new (std::nothrow) terrain_window_buffers{};
    if (buffers == nullptr)
        alloc_failed("pte_terrain", __LINE__);
    buffers->patch_capacity = pte_patch_capacity;
    // The empty parentheses set the pointers to null before the loop below fills them.
    buffers->patches = new (std::nothrow) TerrainPatch*[pte_patch_capacity]();
    buffers->vertex_count = pte_grid_vertex_count;
    buffers->vertices = new (std::nothrow) terrain_grid_vertex[pte_grid_vertex_count]();
    if (buffers->patches == nullptr || buffers->vertices == nullptr)
        alloc_failed("pte_terrain", __LINE__);
    for (int k = 0; k < pte_patch_capacity; ++k) {
        buffers->patches[k] = new (std::nothrow) TerrainPatch{};
        if (buffers->patches[k] == nullptr)
            alloc_failed("pte_terrain", __LINE__);
    }
    // Replaces the pointer without freeing what it held, so pte2FreeWindowBuffers has to come
    // between two calls.
    state.window_buffers = buffers;
    pte2FineGridInit();
}

void pte2FreeWindowBuffers(pte_terrain& state)
{
    terrain_window_buffers* const buffers = state.window_buffers;
    if (buffers != nullptr) {
        // The patches are single allocations, so they go one by one before the array that points
        // to them. The capacity stored at allocation sets the count.
        for (int k = 0; k < buffers->patch_capacity; ++k)
            delete buffers->patches[k];
        delete[] buffers->patches;
        delete[] buffers->vertices;
        delete buffers;
    }
    state.window_buffers = nullptr;
    pte2FineGridFree();
}

void pte2LoadHeightMaps(pte_terrain& state)
{
    if (pte_current_type->gaseous == 1)
        return;
    const int count = state.ground_count;
    // The crater grounds go right behind the planet's own: with 5 ground sets they become sets 5,
    // 6 and 7, and special_ground_index[1] to [3] hold the same numbers.
    for (int k = 0; k < 3; ++k)
        std::strcpy(state.ground_sets[count + k].name, terrain_crater_grounds[k]);
    special_ground_index[0] = pte_detail_ground;
    for (int k = 1; k < 4; ++k)
        special_ground_index[k] = static_cast<uint8_t>(count + k - 1);
    // The height and weight maps are read for the planet's own grounds only; the crater sets get
    // just their textures in the loop to count + 3.
    for (int k = 0; k < count; ++k)
        terrain_load_detail_map(k, state.ground_sets[k].name, "_ht.raw", state.ground_sets[k].detail_heights);
    for (int k = 0; k < count; ++k)
        terrain_load_detail_map(k, state.ground_sets[k].name, "_fm.raw", state.ground_sets[k].detail_weights);
    for (int k = 0; k < count + 3; ++k)
        terrain_load_set(state.ground_sets[k], 0);
    state.far_ground_texture =
        pte2LoadTerrainTexture((std::string(pte_current_type->transition_mask) + ".tga").c_str(), 0);
    for (int k = 0; k < terrain_site_sets(state); ++k)
        terrain_load_set(state.ground_sets[pte_site_ground + k], platform::gpu::fmt_a8r8g8b8);
    terrain_load_water(state);
    state.ground_sets[pte_detail_ground].texture = pte2LoadTexture("detail.tga", platform::gpu::fmt_a8r8g8b8, 0);
    pte2FarTerrainReload();
}

void pte2InvertMaps()
{
    const auto negate = [](uint8_t* map, std::size_t size) {
        // Negates within a byte: 1 becomes 255, 128 stays 128, and 0 stays 0 because 256 wraps
        // round. Running it twice gives the first map back.
        for (std::size_t k = 0; k < size; ++k)
            map[k] = static_cast<uint8_t>(256 - map[k]);
    };
    if (pte_planet->global_map_negated == 1)
        negate(terrain.ghm_map, sizeof terrain.ghm_map);
    if (pte_planet->height_map_negated == 1)
        negate(terrain.pte_map, sizeof terrain.pte_map);
}

void pte2ReleasePlanetTextures(pte_terrain& state)
{
    // Null before the first load, when there is no type to go by either.
    if (pte_planet == nullptr)
        return;
    if (pte_current_type->gaseous == 1 || pte_planet->sky_layer)
        pte2ReleaseLayerTexture();
    terrain_release(state.far_ground_texture);
    // The 3 extra sets are the crater grounds. ground_count has to be still the one the textures
    // were loaded with.
    for (int k = 0; k < state.ground_count + 3; ++k)
        terrain_release(state.ground_sets[k].texture);
    for (int k = 0; k < terrain_site_sets(state); ++k)
        terrain_release(state.ground_sets[pte_site_ground + k].texture);
    terrain_release(state.ground_sets[pte_detail_ground].texture);
    if (pte_current_type->has_water_map) {
        terrain_release(state.ground_sets[pte_water_ground].texture);
        terrain_release(state.water_overlay_texture);
    }
    // pte2LoadPlanet makes these two for gas giants as well, so they are released whatever the
    // type.
    terrain_release(planet_map_texture);
    terrain_release(land_mask_texture);
    pte2FarTerrainRelease();
}

namespace {

// 256 cells of 800 units make one block of 204800, so the window spans exactly one block. With 32
// fine steps to a cell, one step is 25 units.
constexpr float terrain_cell_size = 800.0f;
constexpr int terrain_window_cells = 256;
constexpr float terrain_block_size = 204800.0f;
constexpr float terrain_fine_steps = 32.0f;

int terrain_wrap_cell(int index)
{
    // The remainder keeps the sign of a negative index, so it is lifted by 256 and reduced again:
    // -1 gives 255 and 256 gives 0.
    return ((index % terrain_window_cells) + terrain_window_cells) % terrain_window_cells;
}

// The cell-unit coordinate brought back once into the window when it lies just outside it.
float terrain_wrap_once(float x)
{
    if (x < 0.0f)
        return x + terrain_window_cells;
    if (x >= terrain_window_cells)
        return x - terrain_window_cells;
    return x;
}

// -1, 0 or +1 cells from the view cell; false further away.
bool terrain_near_view_cell(int cell, int view_cell, int& offset)
{
    // A plain difference without wrapping: cells 255 and 0 count as far apart though they meet at
    // the window's edge, and such a point gets its height from the coarse cells.
    offset = cell - view_cell;
    return offset >= -1 && offset <= 1;
}

float terrain_view_offset_in_block(float offset)
{
    // Moves by one block at most, so the offset must not be further out than that.
    if (offset < 0.0f)
        return offset + terrain_block_size;
    if (offset >= terrain_block_size)
        return offset - terrain_block_size;
    return offset;
}

}  // namespace

float pte2CellHeight(int i, int j)
{
    // Wrapped fully, not just once: an index from a far point never leaves the window.
    return terrain_cells[terrain_wrap_cell(i)][terrain_wrap_cell(j)].height;
}

// Height from the fine grid of 3 by 3 cells around the view cell. Returns -1 with *col and *row
// set to 1 for a point the grid does not cover; otherwise they receive the grid square used.
float pte2FineHeightAt(float u, float v, int* col, int* row)
{
    const int ci = static_cast<int>(std::floor(u / terrain_cell_size));
    const int cj = static_cast<int>(std::floor(v / terrain_cell_size));
    int du = 0;
    int dv = 0;
    const bool near = terrain_near_view_cell(ci, view_cell_u, du) && terrain_near_view_cell(cj, view_cell_v, dv);
    // Position within the cell in fine steps: u = 1000 lies in cell 1, 200 units in, which makes 8
    // steps.
    const float gx = (u - terrain_cell_size * ci) / terrain_cell_size * terrain_fine_steps;
    const float gz = (v - terrain_cell_size * cj) / terrain_cell_size * terrain_fine_steps;
    const int i = static_cast<int>(std::floor(gx));
    const int j = static_cast<int>(std::floor(gz));
    const int column = i + 32 * du + 32;
    const int line = 63 - j - 32 * dv;
    // The upper limit is 95 because the corners at column + 1 and line + 1 are read too, up to
    // index 96.
    if (!near || column < 1 || column > 95 || line < 1 || line > 95) {
        *col = 1;
        *row = 1;
        return -1.0f;
    }
    *col = column;
    *row = line;
    const float tx = gx - i;
    // Turned round because lines run against v: a point on the low v edge of its square has ty = 1
    // and lies on line + 1.
    const float ty = 1.0f - (gz - j);
    const float h00 = pte2FineHeight(column, line);
    const float h01 = pte2FineHeight(column, line + 1);
    const float h11 = pte2FineHeight(column + 1, line + 1);
    const float h10 = pte2FineHeight(column + 1, line);
    // Each square is two flat triangles that meet on the diagonal from h10 to h01. With tx 0.25,
    // ty 0.5, h00 10, h10 14 and h01 12 the first one gives 10 + 1 + 1 = 12. Since lines run
    // against v, this is the same diagonal on the ground as in the coarse cells.
    if (tx + ty <= 1.0f)
        return h00 + (h10 - h00) * tx + (h01 - h00) * ty;
    return h11 + (h01 - h11) * (1.0f - tx) + (h10 - h11) * (1.0f - ty);
}

float pte2HeightAtEx(float u, float v, int* col, int* row)
{
    // A gas giant has no ground, so its height is 0 throughout; a null type, before any load, goes
    // on to the grids.
    if (pte_current_type != nullptr && pte_current_type->gaseous == 1) {
        *col = 1;
        *row = 1;
        return 0.0f;
    }
    const float fine = pte2FineHeightAt(u, v, col, row);
    // An exact comparison works because the miss value is returned unchanged.
    if (fine != -1.0f)
        return fine;
    const float x = terrain_wrap_once(u / terrain_cell_size);
    const float z = terrain_wrap_once(v / terrain_cell_size);
    // Truncation equals rounding down here as long as the wrap has made the coordinate positive,
    // which holds for points up to one window outside.
    const int i = static_cast<int>(x);
    const int j = static_cast<int>(z);
    const float fx = x - i;
    const float fz = z - j;
    const float h00 = pte2CellHeight(i, j);
    const float h01 = pte2CellHeight(i, j + 1);
    const float h11 = pte2CellHeight(i + 1, j + 1);
    const float h10 = pte2CellHeight(i + 1, j);
    // The cell is split along the diagonal from h00 to h11; this test is fz <= fx, the triangle
    // that holds h10. With fx 0.75, fz 0.25, h10 20, h00 12 and h11 24 the height is 20 - 2 + 1 =
    // 19.
    if ((1.0f - fx) + fz <= 1.0f)
        return h10 + (h00 - h10) * (1.0f - fx) + (h11 - h10) * fz;
    return h01 + (h11 - h01) * fx + (h00 - h01) * (1.0f - fz);
}

float pte2HeightAt(float u, float v)
{
    int col = 0;
    int row = 0;
    return pte2HeightAtEx(u, v, &col, &row);
}

float pte2HeightAtTerrain(double u, double v)
{
    // The width is 0 until a planet has been selected, and it is a divisor below.
    if (terrain.map_width == 0)
        return 0.0f;
    // Position in blocks: on a map 819200 units wide, u = 512000 gives 2.5. Only the fraction
    // matters to the window, so 0.5 becomes 102400 units.
    const double gu = u / terrain.map_width * terrain.map_blocks;
    const double gv = v / terrain.map_width * terrain.map_blocks;
    const double block = static_cast<double>(terrain_window_cells) * terrain_cell_size;
    // The query also changes shared state: it brings the global view offsets back into one block,
    // although the height below does not use them directly.
    view_offset_u = terrain_view_offset_in_block(view_offset_u);
    view_offset_v = terrain_view_offset_in_block(view_offset_v);
    // trunc keeps the sign, so a place a quarter block below zero becomes -51200, or cell -64,
    // which terrain_wrap_once turns into cell 192.
    return pte2HeightAt(static_cast<float>((gu - std::trunc(gu)) * block), static_cast<float>((gv - std::trunc(gv)) * block));
}

void pte2ClampOrWrap(int low, int high, int* value, bool clamp)
{
    if (clamp) {
        *value = *value < low ? low : *value > high ? high : *value;
        return;
    }
    // Shifts once by high, which equals the length of the range when low is 0. With 0 and 256, -3
    // becomes 253 and 260 becomes 4, while 256 itself stays.
    if (*value < low)
        *value += high;
    else if (*value > high)
        *value -= high;
}
