/*
 * Draws a spinning, textured globe for an object's region item at a fixed distance ahead of the
 * eye, with a ring around it if the item has one. The vertices are worked out once, on the first
 * draw, and every later draw reuses them; only the world matrix changes. Each draw looks up the
 * texture, sets matrix and states, flushes the surface, then flushes the ring over it. The spin
 * angle is kept between calls and moves on by one step per draw, so the speed follows the frame
 * rate.
 */
#include <cstdint>

#include "core/dv_math.h"
#include "core/region_table.h"
#include "draw/frame_conversions.h"
#include "draw/g2d_batch.h"
#include "draw/g2d_frame.h"
#include "objects/dynamic.h"
#include "platform/gpu/device_types.h"
#include "render/gfx.h"
#include "scene/planet_draw.h"
#include "terrain/planet_sphere.h"
#include "terrain/planet_textures.h"

namespace gpu = platform::gpu;

namespace {

// Grid cells around the globe and from pole to pole; ring segments around it.
constexpr int globe_cells = 32;
// 32 cells of 11.25 degrees make 360, so this must change together with globe_cells.
constexpr float globe_cell_degrees = 11.25f;
// 32 steps of 5.625 degrees make the 180 from pole to pole.
constexpr float globe_latitude_step = 5.625f;
constexpr float globe_radius = 1400.0f;
constexpr float globe_ring_inner = 1700.0f;
constexpr float globe_ring_outer = 2700.0f;
// Greater than the ring's outer radius: 4000 - 2700 leaves 1300 units before the eye however the
// ring is tilted.
constexpr float globe_distance = 4000.0f;
constexpr float globe_spin_step = 0.1f;
constexpr uint32_t globe_white = 0xFFFFFFFF;
// The ring's outer edge fades to nothing.
constexpr uint32_t globe_clear_white = 0x00FFFFFF;

struct GlobeTables {
    // The extra column repeats the first meridian with u = 1 instead of 0, so the picture closes
    // without running backwards across the last cell.
    GfxVertex1 grid[globe_cells + 1][globe_cells + 1];  // [longitude][latitude]
    dvVector ring_inner[globe_cells + 1];
    dvVector ring_outer[globe_cells + 1];
};

// (distance, 0, 0) turned about y by the latitude, then about z by the longitude.
dvVector globe_point(float distance, float latitude, float longitude)
{
    dvMatrix turn;
    turn.rotateWorldY(latitude);
    turn.rotateWorldZ(longitude);
    return turn.transform(dvVector(distance, 0.0f, 0.0f));
}

GlobeTables build_globe_tables()
{
    GlobeTables tables{};
    for (int i = 0; i <= globe_cells; ++i) {
        const float longitude = static_cast<float>(i) * globe_cell_degrees;
        for (int j = 0; j <= globe_cells; ++j) {
            const float latitude = -90.0f + static_cast<float>(j) * globe_latitude_step;
            const dvVector p = globe_point(globe_radius, latitude, longitude);
            // For i = 8 and j = 16 the longitude is 90 and the latitude 0, giving u = 0.25 and v =
            // 0.5; the pole at latitude -90 gets v = 1.
            tables.grid[i][j] = {p.x, p.y, p.z, globe_white, longitude / 360.0f, 1.0f - (latitude + 90.0f) / 180.0f};
        }
        tables.ring_inner[i] = globe_point(globe_ring_inner, 0.0f, longitude);
        tables.ring_outer[i] = globe_point(globe_ring_outer, 0.0f, longitude);
    }
    return tables;
}

const GlobeTables& globe_tables()
{
    static const GlobeTables tables = build_globe_tables();
    return tables;
}

float globe_spin = 0.0f;

void globe_surface(g2d_poly3d_mapped& batch, const GlobeTables& t)
{
    for (int i = 0; i < globe_cells; ++i) {
        for (int j = 0; j < globe_cells; ++j) {
            // Both triangles share the diagonal from [i][j] to [i + 1][j + 1]. In the rows at the
            // poles one of the two shrinks to nothing, because the pole's points coincide.
            batch.triangle(t.grid[i][j], t.grid[i][j + 1], t.grid[i + 1][j + 1]);
            batch.triangle(t.grid[i + 1][j + 1], t.grid[i + 1][j], t.grid[i][j]);
        }
    }
}

GfxVertex1 ring_vertex(const dvVector& p, uint32_t colour, float u, float v)
{
    return {p.x, p.y, p.z, colour, u, v};
}

void globe_ring(g2d_poly3d_mapped& batch, const GlobeTables& t)
{
    for (int k = 0; k < globe_cells; ++k) {
        const float u0 = static_cast<float>(k) / (globe_cells + 1);
        const float u1 = static_cast<float>(k + 1) / (globe_cells + 1);
        const GfxVertex1 inner0 = ring_vertex(t.ring_inner[k], globe_white, u0, 0.0f);
        const GfxVertex1 inner1 = ring_vertex(t.ring_inner[k + 1], globe_white, u1, 0.0f);
        const GfxVertex1 outer0 = ring_vertex(t.ring_outer[k], globe_clear_white, u0, 1.0f);
        const GfxVertex1 outer1 = ring_vertex(t.ring_outer[k + 1], globe_clear_white, u1, 1.0f);
        batch.triangle(inner0, outer0, outer1);
        batch.triangle(outer1, inner1, inner0);
    }
}

void set_clamped(bool clamped)
{
    const uint32_t mode = clamped ? gpu::taddress_clamp : gpu::taddress_wrap;
    // Clamping keeps texture filtering at the picture's edges from mixing in the opposite edge,
    // which would show at the seam and the poles.
    renderer->setSamplerState(0, gpu::samp_addressu, mode);
    renderer->setSamplerState(0, gpu::samp_addressv, mode);
}

// The view's turn with the globe's spin, a fixed distance ahead of the eye.
dvMatrix globe_world(const frame3d& view_frame)
{
    dvMatrix world;
    frame3d_to_view_matrix(world, view_frame);
    world.rotateX(globe_spin);
    world.rotateY(globe_spin);
    // Set after the turns, so the spin rolls the globe in place instead of swinging it around the
    // eye.
    world.setTranslation(dvVector(0.0f, 0.0f, globe_distance));
    return world;
}

}  // namespace

void planet_globe_draw(const frame3d& view_frame, dynamic* object)
{
    // An object without a region item draws nothing, and the spin does not advance either.
    region_item* const item = object != nullptr ? object->region_item() : nullptr;
    if (item == nullptr || renderer == nullptr)
        return;
    planet_init();
    planet_texture_clear_empty_owners();
    Bitmap* const texture = planet_texture_lookup(planet_surface(*item));
    const bool ring = planet_has_ring(*item);
    const GlobeTables& tables = globe_tables();
    texture_mode_on();
    renderer->pushWorld();
    renderer->identityWorld();
    renderer->setWorldMatrix(globe_world(view_frame));
    // The matrix above already holds the old angle, so this step shows at the next draw.
    // Subtracting 360 keeps the angle small enough for steps of 0.1 to stay exact enough.
    globe_spin += globe_spin_step;
    if (globe_spin >= 360.0f)
        globe_spin -= 360.0f;
    renderer->setState(RS_ALPHABLENDENABLE, 0);
    renderer->setState(RS_ZENABLE, 1);
    // With depth written by the surface first, the half of the ring that passes behind the globe
    // is hidden.
    renderer->setState(RS_ZWRITEENABLE, 1);
    set_clamped(true);
    {
        g2d_poly3d_mapped batch;
        // The batch always blends: the globe covers what lies behind it.
        const int src_blend = batch.srcBlend;
        const int dest_blend = batch.destBlend;
        batch.srcBlend = gpu::blend_src_alpha;
        batch.destBlend = gpu::blend_inv_src_alpha;
        batch.setBitmap(texture != nullptr ? texture : flat_planet_bitmap);
        globe_surface(batch, tables);
        // The surface must go out before the blend factors and the bitmap change for the ring.
        batch.flush();
        batch.srcBlend = src_blend;
        batch.destBlend = dest_blend;
        renderer->setState(RS_ALPHABLENDENABLE, 1);
        if (ring) {
            batch.setBitmap(planet_ring_bitmap);
            globe_ring(batch, tables);
            batch.flush();
        }
    }
    // From here the states get fixed values, not the ones found on entry; only the world matrix is
    // restored.
    set_clamped(false);
    renderer->setState(RS_ZENABLE, 0);
    renderer->setState(RS_ZWRITEENABLE, 0);
    renderer->setState(RS_ALPHABLENDENABLE, 1);
    renderer->popWorld();
    texture_mode_on();
}
