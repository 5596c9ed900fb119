// The fine grid's rebuild: points from the patches around the view, their normals, and the tile
// vertices the tiles are drawn with.
#include <cmath>
#include <cstring>

#include "render/gfx.h"
#include "terrain/fine_grid.h"
#include "terrain/pte_climate.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_planet_load.h"
#include "terrain/pte_terrain.h"
#include "terrain/terrain_cells.h"
#include "terrain/terrain_patches.h"
#include "terrain/terrain_window.h"

namespace {

// Three tiles of 32 points fill the 96 points of a side. A tile has 33 vertices a side, so its
// last row and column read the first points of the next tile.
constexpr int build_tile_points = 32;
constexpr float build_step = 25.0f;
constexpr int build_colour_bias = 200;

bool build_has_water()
{
    return pte_current_type != nullptr && pte_current_type->has_water_map;
}

// The patches of the 3 x 3 cells around the view; false while any of them is unset.
bool build_neighbours(const TerrainPatch* (&patches)[9])
{
    // On false the array may be partly filled, so the caller must not use any entry of it. One
    // unset patch holds back the whole rebuild, and the grid keeps its earlier contents.
    const terrain_window_buffers* const buffers = terrain.window_buffers;
    if (buffers == nullptr)
        return false;
    for (int k = 0; k < 9; ++k) {
        const int index = neighbour_patches[k];
        if (index < 0 || index >= buffers->patch_count || buffers->patches[index] == nullptr)
            return false;
        patches[k] = buffers->patches[index];
    }
    return true;
}

const ground_set& build_set(int ground)
{
    return terrain.ground_sets[ground];
}

// First of three steps per tile. It overwrites height, weight and colour from the base ground's
// detail maps, so nothing from the last rebuild leaks into the blends and sums that follow. Here i
// is the tile row and j the column; k runs along y and l along x, while the points are indexed
// [x][y].
void build_base_points(fine_tile& tile, const TerrainPatch& patch, int i, int j)
{
    const int g = patch.base_ground;
    const ground_set& set = build_set(g);
    tile.base_texture = set.texture;
    tile.base_bump = set.bump_texture;
    // The test compares textures, not ground numbers, so a ground sharing the texture of set 0
    // counts as sea floor too. The flag later decides in which pass the tile is drawn.
    tile.water = set.texture == build_set(0).texture && build_has_water() ? 1 : 0;
    tile.layer_count = patch.layer_count < pte_max_layers ? patch.layer_count : pte_max_layers;
    const bool full_weight = g == pte_coast_ground || g >= 128;
    for (int k = 0; k < build_tile_points; ++k) {
        for (int l = 0; l < build_tile_points; ++l) {
            fine_point& p = fine_grid.points[j * build_tile_points + l][i * build_tile_points + k];
            // Detail heights count half: a value of 80 gives 40. Values below 2 and flattened
            // patches give the floor of 1.
            const float d1 = set.detail_heights[k][l] / 2.0f;
            p.height = d1 < 1.0f || patch.flattened ? 1.0f : d1;
            p.base_weight = full_weight ? 255 : set.detail_weights[k][l];
            p.colour = 0xFF000000u;
        }
    }
}

// Second step: each layer is blended over the result of the ones before it, so the layer order
// matters. It needs the base heights and weights to be in place and must run before the corner
// heights are added, because the blend would scale those too.
void build_layer_points(fine_tile& tile, const TerrainPatch& patch, int i, int j)
{
    for (int n = 0; n < tile.layer_count; ++n) {
        const int ground = patch.layer_grounds[n];
        const ground_set& set = build_set(ground);
        tile.layer_textures[n] = set.texture;
        tile.layer_bumps[n] = set.bump_texture;
        for (int l = 0; l < build_tile_points; ++l) {
            for (int m = 0; m < build_tile_points; ++m) {
                fine_point& p = fine_grid.points[j * build_tile_points + m][i * build_tile_points + l];
                const int a = pte2TransitionMask(patch.layer_types[n], patch.layer_rotations[n], m, l);
                const int w = pte2CoastMask(patch.layer_types[n], patch.layer_rotations[n], m, l);
                // The mask a shares the weight out in 256ths. With base weight 200, a = 128 and a
                // detail weight of 100 the sum is 100 + 50 = 150. Grounds above 127 count as full
                // weight, as they do for the base.
                const int added = ground > 127 ? a * 255 / 256 : set.detail_weights[l][m] * a / 256;
                p.base_weight = p.base_weight * (256 - a) / 256 + added;
                // The height is doubled back to the scale of the detail map, blended there and
                // halved again. For height 10, a = 128 and detail 40 this is (10 + 20) / 2 = 15.
                p.height = (p.height * 2.0f * (256 - a) / 256.0f + set.detail_heights[l][m] * a / 256.0f) / 2.0f;
                // Slots from layer_count upwards keep values of an earlier rebuild, so readers
                // must stop at the tile's layer_count.
                p.layer_masks[n] = static_cast<uint8_t>(a);
                p.coast_mask = static_cast<uint8_t>(w);
                // Special grounds lie flat: where their mask is above 3 the blended detail is
                // replaced by the floor of 1. Fainter mask values keep the blend.
                if (ground > 127 && a > 3)
                    p.height = 1.0f;
            }
        }
    }
}

// The patch's corner heights laid under the detail, split along the cell's diagonal.
void build_ground_points(const fine_tile& tile, const TerrainPatch& patch, int i, int j)
{
    // Third step, which turns the detail height into the final ground height and then classifies
    // the point by it.
    const terrain_grid_vertex* const grid = terrain.window_buffers->vertices;
    const float top_right = grid[patch.corners[0]].position[1];
    const float bottom_right = grid[patch.corners[1]].position[1];
    const float top_left = grid[patch.corners[2]].position[1];
    const float bottom_left = grid[patch.corners[3]].position[1];
    const int shore_texture = build_set(pte_coast_ground).texture;
    constexpr float steps = static_cast<float>(build_tile_points);
    for (int k = 0; k < build_tile_points; ++k) {
        for (int l = 0; l < build_tile_points; ++l) {
            fine_point& p = fine_grid.points[j * build_tile_points + l][i * build_tile_points + k];
            // Row k counts from the bottom edge and l from the left, and the split runs from top
            // left to bottom right. Both formulas agree on k + l = 32, so there is no step there:
            // with top right 100, bottom right 20, top left 30 and bottom left 0, k = l = 16 gives
            // 100 - 40 - 35 = 25, the same as 15 + 10.
            const float d = k + l > 31 ? top_right + (bottom_right - top_right) * (32 - k) / steps +
                                             (top_left - top_right) * (32 - l) / steps
                                       : bottom_left + (top_left - bottom_left) * k / steps +
                                             (bottom_right - bottom_left) * l / steps;
            p.height += d;
            // The order of the tests counts: sea floor wins over shore, and a point at exactly 0
            // becomes shore even on special ground.
            if (tile.base_texture == build_set(0).texture)
                p.kind = pte_fine_sea_floor;
            else if (tile.base_texture == shore_texture || p.height == 0.0f)
                p.kind = pte_fine_shore;
            else if (patch.base_ground > 127)
                p.kind = pte_fine_special;
            else
                p.kind = pte_fine_land;
        }
    }
}

void build_set_alpha(fine_point& p, uint32_t alpha)
{
    p.colour = (p.colour & 0x00FFFFFFu) | alpha << 24;
}

// Runs once all nine tiles have heights, since a point's shade reads a neighbour that may lie in
// another tile. It also settles the final heights near sea level and the alpha codes.
void build_shade_points()
{
    for (int x = 0; x < pte_fine_side; ++x) {
        for (int y = 0; y < pte_fine_side; ++y) {
            fine_point& p = fine_grid.points[x][y];
            const int first = static_cast<int>(pte2FineHeight(x, y));
            // Column x + 1 is visited after x, so the neighbour still has the height this pass has
            // not yet changed. In the last column the index clamps to 95 and the neighbour is a
            // point already settled.
            const int second = static_cast<int>(pte2FineHeight(x + 1, y - 1));
            p.colour = 0xFF000000u | pte2CellShade(first, second, 50, 1.0f);
            // Sea floor at -1 or higher is pressed down to -1, below the shore's 0. Deeper floor
            // keeps its height and the alpha 0xFF.
            if (p.kind == pte_fine_sea_floor && build_has_water() && p.height >= -1.0f) {
                p.height = -1.0f;
                build_set_alpha(p, 0);
            } else if (p.kind == pte_fine_shore && p.height <= 1.5f) {
                // Shore below 0 is raised to 0 as well, not only lowered: both 1.2 and -20 end at
                // 0.
                p.height = 0.0f;
                build_set_alpha(p, 0);
            } else if (p.kind == pte_fine_special) {
                build_set_alpha(p, 1);
            }
            if (p.height == 0.0f)
                build_set_alpha(p, 0);
        }
    }
}

// Next to raised ground the alpha code goes down by one: land 0xFF becomes 0xFE, water or flat
// ground 0 becomes 0xFF, special ground 1 becomes 0.
void build_mark_raised()
{
    // Border points are skipped because they lack a full ring of neighbours. Heights do not change
    // here, so the order of visits has no effect.
    for (int x = 1; x < pte_fine_side - 1; ++x) {
        for (int y = 1; y < pte_fine_side - 1; ++y) {
            float sum = 0.0f;
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy)
                    sum += fine_grid.points[x + dx][y + dy].height;
            }
            // The sum is signed and includes the point itself, so low neighbours offset high ones:
            // eight points at -1 and one at 10 give 2, which still counts as raised.
            if (sum > 0.0f) {
                fine_point& p = fine_grid.points[x][y];
                build_set_alpha(p, ((p.colour >> 24) - 1) & 0xFF);
            }
        }
    }
}

fine_vector build_normalised(fine_vector v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero vector is returned as it is, which avoids a division by zero.
    if (length == 0.0f)
        return v;
    return {v.x / length, v.y / length, v.z / length};
}

fine_vector build_cross(const fine_vector& a, const fine_vector& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

int build_clamp_channel(int value)
{
    return value < 0 ? 0 : value > 255 ? 255 : value;
}

// The point's shade, the planet light and the band colour are averaged, then shifted by the
// weather. A weather shift of 200 cancels the bias; with an average of 250, a shift of 230 and no
// darkness the result is 280, clamped to 255. The alpha code passes through unchanged.
uint32_t build_vertex_colour(uint32_t point)
{
    const uint8_t shifts[3] = {current_weather.shift_r, current_weather.shift_g, current_weather.shift_b};
    uint32_t colour = point & 0xFF000000u;
    for (int c = 0; c < 3; ++c) {
        const int shift = 16 - 8 * c;
        const int channel = static_cast<int>((point >> shift) & 0xFF);
        const int value = (channel + planet_light[c] + terrain.band_colour[c]) / 3 + shifts[c] - terrain.darkness -
                          build_colour_bias;
        colour |= static_cast<uint32_t>(build_clamp_channel(value)) << shift;
    }
    return colour;
}

void build_upload(int buffer, const fine_vertex (&vertices)[pte_fine_tile_vertices])
{
    // The parameter is a reference to an array, so sizeof below covers all 1089 vertices. If the
    // lock fails, the buffer keeps its old contents.
    void* const locked = renderer->lockVertexBuffer(buffer, 0, pte_fine_tile_vertices, 0, true);
    if (locked == nullptr)
        return;
    std::memcpy(locked, vertices, sizeof vertices);
    renderer->unlockVertexBuffer(buffer);
}

// Vertices on a tile's last row or column take the normals of the points before them.
void build_tile_vertices(int p, int s)
{
    // Here p and s run from -1 to 1: p = 0, s = 1 is tile 5, covering x from 64 to 96 and y from
    // 32 to 64. Only height, colour and the three direction vectors are written; the other vertex
    // fields stay as they were.
    const int k = (p + 1) * 3 + s + 1;
    fine_tile& tile = fine_grid.tiles[k];
    for (int q = 0; q < pte_fine_tile_side; ++q) {
        for (int r = 0; r < pte_fine_tile_side; ++r) {
            fine_vertex& v = fine_grid.vertices[k][q * pte_fine_tile_side + r];
            const int x = r + s * 32 + 32;
            const int y = q + p * 32 + 32;
            // Index 96 exists only on the outer edge, where the last point is repeated. Between
            // tiles the 33rd vertex reads the neighbour's first point, so the heights meet without
            // a gap.
            const fine_point& point = fine_grid.points[x > 95 ? 95 : x][y > 95 ? 95 : y];
            v.position[1] = point.height;
            v.colour = build_vertex_colour(point.colour);
            const int nx = r < 32 ? x : x - 1;
            const int ny = q < 32 ? y : y - 1;
            // Normals and tangents are indexed [y][x], the reverse of the points.
            const fine_vector& normal = fine_grid.normals[ny][nx];
            const fine_vector& tangent = fine_grid.tangents[ny][nx];
            const fine_vector binormal = build_normalised(build_cross(tangent, normal));
            std::memcpy(v.normal, &normal, sizeof v.normal);
            std::memcpy(v.tangent, &tangent, sizeof v.tangent);
            std::memcpy(v.binormal, &binormal, sizeof v.binormal);
        }
    }
    const bool shore_base = tile.base_texture == build_set(pte_coast_ground).texture;
    for (int n = 0; n < tile.layer_count; ++n) {
        fine_vertex(&copy)[pte_fine_tile_vertices] = fine_grid.layer_vertices[k][n];
        std::memcpy(copy, fine_grid.vertices[k], sizeof copy);
        // Over a shore base the first layer keeps the plain vertex alpha, so its mask does not
        // limit it.
        if (!(shore_base && n == 0)) {
            for (int q = 0; q < pte_fine_tile_side; ++q) {
                for (int r = 0; r < pte_fine_tile_side; ++r) {
                    // Slot n belongs to this tile's own layer list, and the next tile may hold
                    // another layer in the same slot. The last row and column therefore repeat
                    // mask 31 instead of reading across the edge.
                    const int x = (r == 32 ? 31 : r) + s * 32 + 32;
                    const int y = (q == 32 ? 31 : q) + p * 32 + 32;
                    const uint32_t a = fine_grid.points[x][y].layer_masks[n];
                    uint32_t& colour = copy[q * pte_fine_tile_side + r].colour;
                    // The mask is combined with the alpha code bit by bit: mask 0x81 stays 0x81
                    // under 0xFF, becomes 0x80 under 0xFE and 0 under 0.
                    colour = (colour & 0x00FFFFFFu) | (colour & (a << 24));
                }
            }
        }
        build_upload(tile.layer_buffers[n], copy);
    }
    build_upload(tile.vertex_buffer, fine_grid.vertices[k]);
}

}  // namespace

void pte2FineGridBuild()
{
    const TerrainPatch* patches[9];
    if (!build_neighbours(patches))
        return;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // The patch rows run opposite to the tile rows: tile row 0 takes patches 6 to 8.
            const TerrainPatch& patch = *patches[(2 - i) * 3 + j];
            fine_tile& tile = fine_grid.tiles[i * 3 + j];
            build_base_points(tile, patch, i, j);
            build_layer_points(tile, patch, i, j);
            build_ground_points(tile, patch, i, j);
        }
    }
    // The order from here on is fixed: the raised marks need the settled heights and alpha codes,
    // the normals need the final heights, and the vertices need all of these from neighbouring
    // tiles too.
    build_shade_points();
    build_mark_raised();
    pte2FineNormals();
    // Without a renderer the points and normals are still complete, so height queries work.
    if (renderer == nullptr)
        return;
    for (int p = -1; p <= 1; ++p) {
        for (int s = -1; s <= 1; ++s)
            build_tile_vertices(p, s);
    }
}

void pte2FineNormals()
{
    for (int x = 0; x < pte_fine_side; ++x) {
        for (int y = 0; y < pte_fine_side; ++y) {
            const float h = pte2FineHeight(x, y);
            // At the last row or column the clamped neighbour is the point itself, so the slope
            // there is 0.
            const fine_vector along_u{build_step, pte2FineHeight(x + 1, y) - h, 0.0f};
            const fine_vector along_v{0.0f, pte2FineHeight(x, y + 1) - h, build_step};
            fine_grid.tangents[y][x] = build_normalised(along_u);
            // The order of the operands sets the sign: flat ground gives (0, -1, 0), and the
            // binormal built from it is (0, 0, -1).
            fine_grid.normals[y][x] = build_normalised(build_cross(along_u, along_v));
        }
    }
}
