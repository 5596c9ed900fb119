/*
 * Keeps and draws one coarse height grid centred on the view. pte2FarGridCreate fixes the indices
 * and the horizontal positions, and pte2FarGridUpdate later rewrites only heights, colours,
 * texture coordinates and normals. Samples are taken at view cells rounded down to multiples of
 * eight, and pte2FarGridDraw shifts the view by the remainder, so the two must use the same step.
 * pte2FarTerrainDraw ties this together: it builds on first use, updates when the window was
 * rebuilt, then sets the states and draws. The built flag in far_terrain decides whether building,
 * refreshing and reloading have anything to do.
 */
#include "terrain/far_terrain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/dv_math.h"
#include "platform/gpu/device_types.h"
#include "render/gfx.h"
#include "terrain/patch_buffers.h"
#include "terrain/pte_climate.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_planet_load.h"
#include "terrain/pte_terrain.h"
#include "terrain/pte_textures.h"
#include "terrain/terrain_cells.h"
#include "terrain/terrain_passes.h"
#include "terrain/terrain_shader_set.h"
#include "terrain/terrain_view.h"
#include "terrain/terrain_window.h"
#include "terrain/window_textures.h"
#include "terrain/zone_placement.h"

namespace gpu = platform::gpu;

pte_far_terrain far_terrain{0, 0, -1, -1};
int ground_mode = 2;

namespace {

constexpr int far_vertex_type = 7;
constexpr int far_last = pte_far_grid_side - 1;
// One grid step is eight cells of 800 units, matching far_cell_step. 32 steps from -102,400 end at
// +102,400, which puts vertex 16 at the origin.
constexpr float far_spacing = 6400.0f;
constexpr float far_start = -102400.0f;
constexpr float far_unbuilt_height = -10000.0f;
constexpr float far_below_cells = 100.0f;
constexpr int far_cell_step = 8;
constexpr double far_stamp_range = 19200.0;

// Ground below zero is raised to zero, so the grid is flat there.
float far_ground_height(int x, int y)
{
    return std::max(pte2CellHeight(x, y), 0.0f);
}

// (800, dx, 0) x (0, dy, 800) for the steps to the next cells in +x and +y, stored as (x, z, y).
void far_normal(int x, int y, float (&out)[3])
{
    const float h = far_ground_height(x, y);
    const float dx = far_ground_height(x + 1, y) - h;
    const float dy = far_ground_height(x, y + 1) - h;
    const float n[3] = {dx * pte_cell_size, -pte_cell_size * pte_cell_size, pte_cell_size * dy};
    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    out[0] = n[0] / length;
    out[1] = n[2] / length;
    out[2] = n[1] / length;
}

}  // namespace

void pte2FarGridCreate()
{
    far_terrain.index_buffer = renderer->createIndexBuffer(pte_far_grid_indices);
    far_terrain.vertex_buffer = renderer->createVertexBuffer(
        pte_far_grid_vertices, far_vertex_type, gpu::usage_writeonly, sizeof(patch_vertex));
    if (auto* const indices = static_cast<uint16_t*>(
            renderer->lockIndexBuffer(far_terrain.index_buffer, 0, pte_far_grid_indices))) {
        int n = 0;
        for (int k = 0; k < far_last; ++k) {
            for (int j = 0; j < far_last; ++j) {
                // Quad 0 uses vertices 1, 33, 0 and 1, 34, 33. The 32 x 32 quads with six indices
                // each fill the 6,144 exactly.
                const int corner = j + pte_far_grid_side * k;
                const uint16_t quad[6] = {static_cast<uint16_t>(corner + 1),
                    static_cast<uint16_t>(corner + pte_far_grid_side), static_cast<uint16_t>(corner),
                    static_cast<uint16_t>(corner + 1), static_cast<uint16_t>(corner + pte_far_grid_side + 1),
                    static_cast<uint16_t>(corner + pte_far_grid_side)};
                std::copy(quad, quad + 6, indices + n);
                n += 6;
            }
        }
        renderer->unlockIndexBuffer(far_terrain.index_buffer);
    }
    auto* const vertices = static_cast<patch_vertex*>(
        renderer->lockVertexBuffer(far_terrain.vertex_buffer, 0, pte_far_grid_vertices, 0, false));
    if (vertices == nullptr)
        return;
    for (int i = 0; i < pte_far_grid_side; ++i) {
        for (int j = 0; j < pte_far_grid_side; ++j) {
            patch_vertex& v = vertices[i * pte_far_grid_side + j];
            v = {};
            v.position[0] = static_cast<float>(i) * far_spacing + far_start;
            // A placeholder height far below the ground, replaced by the first pte2FarGridUpdate.
            v.position[1] = far_unbuilt_height;
            v.position[2] = static_cast<float>(j) * far_spacing + far_start;
            v.normal[1] = 1.0f;
            v.colour = 0xFFFFFFFF;
            v.uv0[0] = static_cast<float>(i) / far_last;
            v.uv0[1] = static_cast<float>(j) / far_last;
        }
    }
    renderer->unlockVertexBuffer(far_terrain.vertex_buffer);
}

// Relies on pte2FarGridCreate having written x and z, which are not touched here. If the lock
// fails the grid keeps its earlier contents.
void pte2FarGridUpdate()
{
    auto* const vertices = static_cast<patch_vertex*>(
        renderer->lockVertexBuffer(far_terrain.vertex_buffer, 0, pte_far_grid_vertices, 0, false));
    if (vertices == nullptr)
        return;
    const int cx = view_cell_u;
    const int cy = view_cell_v;
    // Integer division rounds to the step: view cell 21 gives 16, so the samples lie 5 cells back,
    // and pte2FarGridDraw shifts the grid by -5 * 800 = -4,000 in x to match.
    const int sx = cx / far_cell_step * far_cell_step;
    const int sy = cy / far_cell_step * far_cell_step;
    // The light colour is baked into the vertices, so a change in it shows only after the next
    // update. The top byte is cleared to make room for the alpha set below.
    const uint32_t colour = sky_light_colour & 0x00FFFFFF;
    for (int i = 0; i < pte_far_grid_side; ++i) {
        for (int j = 0; j < pte_far_grid_side; ++j) {
            patch_vertex& v = vertices[i * pte_far_grid_side + j];
            const int x = pte_wrap_cell(window_origin[0] + far_cell_step * i + (sx - cx) - 128);
            // Cell y falls as j rises, because world z runs against the cell's v axis.
            const int y = pte_wrap_cell(window_origin[1] - far_cell_step * j + (sy - cy) - 128);
            // Sunk 100 units so that the coarse surface stays beneath the near terrain where both
            // cover the same ground.
            v.position[1] = far_ground_height(x, y) - far_below_cells;
            // The outermost ring gets alpha 0 and the rest 255, for the source-alpha blending set
            // in pte2FarGridDraw.
            const bool edge = i == 0 || j == 0 || i == far_last || j == far_last;
            v.colour = colour | (edge ? 0u : 0xFF000000u);
            v.uv0[0] = static_cast<float>(far_cell_step * i + sx - cx) / pte_window_cells;
            v.uv0[1] = static_cast<float>(-far_cell_step * j + sy - cy) / pte_window_cells;
            v.uv1[0] = 2.0f * static_cast<float>(i);
            v.uv1[1] = 2.0f * static_cast<float>(j);
            far_normal(x, y, v.normal);
        }
    }
    renderer->unlockVertexBuffer(far_terrain.vertex_buffer);
}

void pte2FarGridDraw()
{
    renderer->pushView();
    dvMatrix shift;
    // Makes up for the rounding in pte2FarGridUpdate. The z shift has the opposite sign because z
    // runs against v.
    shift.setTranslation(dvVector(-static_cast<float>(view_cell_u % far_cell_step) * pte_cell_size, 0.0f,
        static_cast<float>(view_cell_v % far_cell_step) * pte_cell_size));
    renderer->multiplyView(shift);
    TerrainShaderSet::instance()->pte4SetupGpmeshShader(1.0f);
    // Depth test and depth writes are on for the grid itself, although pte2FarTerrainDraw has just
    // turned them off; the pops bring the caller's settings back.
    renderer->pushState(RS_ZWRITEENABLE, 1);
    renderer->pushState(RS_ZENABLE, 1);
    renderer->pushState(RS_ALPHABLENDENABLE, 1);
    renderer->pushState(RS_SRCBLEND, gpu::blend_src_alpha);
    renderer->pushState(RS_DESTBLEND, gpu::blend_inv_src_alpha);
    renderer->drawIndexed(far_terrain.vertex_buffer, 0, pte_far_grid_vertices, far_terrain.index_buffer, 0,
        pte_far_grid_indices / 3, gpu::pt_trianglelist, 0);
    renderer->popState(RS_DESTBLEND);
    renderer->popState(RS_SRCBLEND);
    renderer->popState(RS_ALPHABLENDENABLE);
    renderer->popState(RS_ZENABLE);
    renderer->popState(RS_ZWRITEENABLE);
    renderer->popView();
}

// Without a renderer the handles are simply forgotten. Clearing built makes the next
// pte2FarTerrainDraw create the grid again; the detail texture is left to pte2FarTerrainRelease.
void pte2FarGridRelease()
{
    if (renderer != nullptr) {
        if (far_terrain.vertex_buffer != -1)
            renderer->releaseVertexBuffer(far_terrain.vertex_buffer);
        if (far_terrain.index_buffer != -1)
            renderer->releaseIndexBuffer(far_terrain.index_buffer);
    }
    far_terrain.vertex_buffer = -1;
    far_terrain.index_buffer = -1;
    far_terrain.built = 0;
}

void pte2FarTerrainBuild()
{
    far_terrain.detail_texture = pte2LoadTexture("mapDet.tga", gpu::fmt_a8r8g8b8, 0);
    pte2FarGridCreate();
    far_terrain.built = 1;
}

void pte2FarTerrainRefresh()
{
    if (far_terrain.built != 0)
        pte2FarGridUpdate();
}

// Drops only the texture and leaves built set, which lets pte2FarTerrainReload load it again
// without remaking the grid.
void pte2FarTerrainRelease()
{
    pte2ReleaseTexture(far_terrain.detail_texture);
    far_terrain.detail_texture = 0;
}

void pte2FarTerrainReload()
{
    if (far_terrain.built != 0 && far_terrain.detail_texture == 0)
        far_terrain.detail_texture = pte2LoadTexture("mapDet.tga", gpu::fmt_a8r8g8b8, 0);
}

void pte2FarTerrainDraw()
{
    // Remembered before the build, which sets the flag, because the first draw must also fill the
    // grid and upload the maps even if the window was not rebuilt.
    const bool first = far_terrain.built == 0;
    if (first)
        pte2FarTerrainBuild();
    if (window_rebuilt != 0 || first) {
        pte2FarGridUpdate();
        if (first) {
            // With no planet loaded, index 0 is used.
            pte2PlaceZoneObjects(
                pte_planet != nullptr ? pte_planet->index : 0, view_u, view_v, far_stamp_range, pte_placement_stamp);
            pte2UploadWindowMap(planet_map_texture, terrain_colour_map);
            pte2UploadWindowMap(land_mask_texture, terrain_land_mask);
        }
    }
    pte2SetPassStates(9);
    renderer->setState(RS_CULLMODE, gpu::cull_ccw);
    renderer->setState(RS_ZENABLE, 0);
    renderer->setState(RS_ZWRITEENABLE, 0);
    pte2SetTexture(planet_map_texture, 0);
    pte2SetTexture(land_mask_texture, 1);
    pte2FarGridDraw();
}

void pte2GroundDraw()
{
    if (pte_full_load == 0 || renderer == nullptr)
        return;
    if (ground_mode == 2)
        pte2FarTerrainDraw();
}
