/*
 * Sets up the fine terrain around the view, a 3 x 3 block of tiles, and answers point queries on
 * its heights and blend masks. pte2FineGridInit builds the vertices and indices in fine_grid,
 * copies them to each tile's device buffers and loads the two mask atlases; pte2FineGridFree gives
 * the buffers back. The query functions read only memory in fine_grid, so they need no device.
 * fine_buffers_made records whether there are buffers to release.
 */
#include "terrain/fine_grid.h"

#include <cstring>
#include <string>

#include "core/file_layer.h"
#include "platform/gpu/device_types.h"
#include "render/gfx.h"
#include "terrain/pte_map_files.h"
#include "terrain/pte_tokenizer.h"
#include "terrain/terrain_shader_set.h"

fine_grid_state fine_grid;
uint8_t coastal_heights[pte_coast_height_bytes];

namespace {

constexpr int fine_declared_vertex_type = 9;
constexpr uint32_t fine_buffer_usage = platform::gpu::usage_dynamic | platform::gpu::usage_writeonly;
constexpr int fine_mask_side = 32;
constexpr int fine_atlas_side = 128;

// Set while the tiles hold device buffers.
bool fine_buffers_made = false;

int fine_clamp(int k, int high)
{
    return k < 0 ? 0 : k > high ? high : k;
}

void fine_init_vertices(fine_vertex (&vertices)[pte_fine_tile_vertices], int row, int column)
{
    for (int n = 0; n < pte_fine_tile_side; ++n) {
        for (int c = 0; c < pte_fine_tile_side; ++c) {
            fine_vertex& v = vertices[n * pte_fine_tile_side + c];
            v = {};
            // Tiles are 32 steps of 25 units, so the last column of one tile lies exactly on the
            // first of the next. Row 0 covers z from -800 to 0.
            v.position[0] = c * 25.0f + column * 800.0f;
            v.position[1] = -0.1f;
            v.position[2] = n * 25.0f - 800.0f + row * 800.0f;
            v.colour = 0x11FFFFFFu;
            // Runs from 4 to 8 across a tile, and uv1 from 64 to 128. Both span whole numbers, so
            // a repeating texture meets itself at the tile edges.
            v.uv0[0] = (c / 32.0f + 1.0f) * 4.0f;
            v.uv0[1] = (n / 32.0f + 1.0f) * 4.0f;
            v.uv1[0] = (c / 32.0f + 1.0f) * 64.0f;
            v.uv1[1] = (n / 32.0f + 1.0f) * 64.0f;
        }
    }
}

void fine_init_indices(uint16_t (&indices)[pte_fine_tile_indices])
{
    int k = 0;
    for (int f = 0; f < 32; ++f) {
        for (int g = 0; g < 32; ++g) {
            // The first quad is 1, 33, 0 and 1, 34, 33. The constant 33 is the tile's vertex count
            // per side and must agree with the layout in fine_init_vertices.
            const int quad[6] = {g + 33 * f + 1, 33 * f + g + 33, 33 * f + g, g + 33 * f + 1, g + 33 * f + 34,
                33 * f + g + 33};
            for (const int index : quad)
                indices[k++] = static_cast<uint16_t>(index);
        }
    }
}

int fine_make_vertex_buffer()
{
    return renderer->createVertexBuffer(pte_fine_tile_vertices, fine_declared_vertex_type, fine_buffer_usage, 0);
}

// A missing or refused mask leaves every layer transparent; the terrain is still drawn.
void fine_load_mask(const char* name, uint8_t (&mask)[pte_mask_bytes])
{
    if (pte_copy_whole_file(name, mask, sizeof mask) == pte_copy_result::missing)
        pte_log_line(std::string("Cannot find file ") + name);
}

int fine_mask_value(const uint8_t (&mask)[pte_mask_bytes], int type, int rotation, int x, int y)
{
    // Clamped to the mask's own 32 x 32 square; a coordinate outside it would read a neighbouring
    // mask of the atlas.
    x = fine_clamp(x, fine_mask_side - 1);
    y = fine_clamp(y, fine_mask_side - 1);
    // Masks lie four to a row. Type 6 starts at column 64, row 32; with rotation 1, x = 3 and y =
    // 5 it reads column 69, row 60, which is byte 60 * 128 + 69 = 7,749.
    const int c = (type % 4) * fine_mask_side;
    const int r = (type / 4) * fine_mask_side;
    constexpr int last = fine_mask_side - 1;
    int column = c + x;
    int row = r + y;
    // Only the low two bits count, so rotation 5 acts as 1. Each case is a further quarter turn
    // inside the same square.
    switch (rotation & 3) {
    case 1:
        column = c + y;
        row = r + last - x;
        break;
    case 2:
        column = c + last - x;
        row = r + last - y;
        break;
    case 3:
        column = c + last - y;
        row = r + x;
        break;
    default:
        break;
    }
    return mask[row * fine_atlas_side + column];
}

}  // namespace

void pte2InitCoastalHeights()
{
    VfsFile file("coastheight.ref");
    if (!file.isOpen())
        pte_file_error("Cannot find file coastheight.ref");
    const std::int64_t length = file.length();
    // Checked before reading, since a longer file would run past the end of coastal_heights. A
    // shorter one fills only the beginning and leaves the other bytes as they were.
    if (length > pte_coast_height_bytes) {
        pte_log_line("coastheight.ref: " + std::to_string(length) + " bytes where at most " +
                     std::to_string(pte_coast_height_bytes) + " belong; the file is refused");
        return;
    }
    if (length > 0 && !file.read(coastal_heights, static_cast<std::size_t>(length), 0))
        pte_log_line("coastheight.ref: the file cannot be read");
}

// pte2FineGridFree must come before a second call, because resetting a tile forgets the handles it
// held.
void pte2FineGridInit()
{
    TerrainShaderSet::instance()->pte4CreateShaders();
    fine_init_indices(fine_grid.indices);
    for (int row = -1; row <= 1; ++row) {
        for (int column = -1; column <= 1; ++column) {
            // Numbers the tiles row by row from 0 to 8; row 0, column 0 is tile 4, the middle one.
            const int k = (row + 1) * 3 + column + 1;
            fine_init_vertices(fine_grid.vertices[k], row, column);
            fine_tile& tile = fine_grid.tiles[k];
            tile = {};
            for (int& buffer : tile.layer_buffers)
                buffer = fine_make_vertex_buffer();
            tile.index_buffer = renderer->createIndexBuffer(pte_fine_tile_indices);
            tile.vertex_buffer = fine_make_vertex_buffer();
        }
    }
    // Each tile has its own index buffer, but all nine receive the same indices. The layer buffers
    // are only created here, not filled.
    for (int k = 0; k < 9; ++k) {
        void* const indices = renderer->lockIndexBuffer(fine_grid.tiles[k].index_buffer, 0, pte_fine_tile_indices);
        if (indices != nullptr) {
            std::memcpy(indices, fine_grid.indices, sizeof fine_grid.indices);
            renderer->unlockIndexBuffer(fine_grid.tiles[k].index_buffer);
        }
        void* const vertices =
            renderer->lockVertexBuffer(fine_grid.tiles[k].vertex_buffer, 0, pte_fine_tile_vertices, 0, true);
        if (vertices != nullptr) {
            std::memcpy(vertices, fine_grid.vertices[k], sizeof fine_grid.vertices[k]);
            renderer->unlockVertexBuffer(fine_grid.tiles[k].vertex_buffer);
        }
    }
    fine_buffers_made = true;
    fine_load_mask("trans.raw", fine_grid.masks);
    fine_load_mask("transcoast.raw", fine_grid.coast_masks);
}

void pte2FineGridFree()
{
    if (!fine_buffers_made || renderer == nullptr)
        return;
    // Cleared first, so another call returns at once. When there is no renderer the flag stays set
    // and the tiles keep their handles.
    fine_buffers_made = false;
    for (fine_tile& tile : fine_grid.tiles) {
        for (int& buffer : tile.layer_buffers)
            renderer->releaseVertexBuffer(buffer);
        renderer->releaseIndexBuffer(tile.index_buffer);
        renderer->releaseVertexBuffer(tile.vertex_buffer);
        tile = {};
    }
}

// Coordinates beyond the grid take the height of the nearest edge point, so callers may ask for
// neighbours of a border point.
float pte2FineHeight(int x, int y)
{
    return fine_grid.points[fine_clamp(x, pte_fine_side - 1)][fine_clamp(y, pte_fine_side - 1)].height;
}

int pte2TransitionMask(int type, int rotation, int x, int y)
{
    // The atlas holds 16 masks, and a type outside 0 to 15 would index beyond them. Such a type
    // gives the fixed value 4 here and 5 in pte2CoastMask.
    if (type < 0 || type > 15)
        return 4;
    return fine_mask_value(fine_grid.masks, type, rotation, x, y);
}

int pte2CoastMask(int type, int rotation, int x, int y)
{
    if (type < 0 || type > 15)
        return 5;
    return fine_mask_value(fine_grid.coast_masks, type, rotation, x, y);
}
