/*
 * Draws a region item's planet as a scaled, turning sphere in several passes over one mesh:
 * surface, optional clouds, glow when the shader quality is not 0, then the ring. planet_draw
 * picks mesh and texture, saves the render states and sets the world matrix, and draw_passes runs
 * the passes in an order that matters, since each builds on the colour and depth left by those
 * before. planet_ring_depth uses the same matrix to measure how near the ring comes to the view.
 * Both refresh the shared ring data for the item at hand before using it.
 */
#include "scene/planet_draw.h"

#include <algorithm>
#include <strings.h>

#include "core/config_mgr.h"
#include "core/frame_clock.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "draw/frame_conversions.h"
#include "draw/texture_tree.h"
#include "model/mesh.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "platform/gpu/device_types.h"
#include "render/gfx.h"
#include "render/shader_mgr.h"
#include "scene/body_lights.h"
#include "scene/region_scene.h"
#include "terrain/planet_sphere.h"
#include "terrain/planet_textures.h"

namespace gpu = platform::gpu;

int planet_target_lod = 0;

namespace {

// 24 hours of 60 minutes; planet_matrix uses it for an item whose day_length is 0 or negative.
constexpr uint32_t planet_default_day = 1440;
// 2^32 / 60000: binary-angle units per millisecond of a one-minute turn.
constexpr double planet_turn_per_ms = 71582.7890625;
constexpr float ring_nearest_depth = 100.0f;
constexpr float ring_no_depth = 1.0e10f;

// Binds a bitmap's texture to stage 0, trying once more after the texture tree was dropped.
void bind_planet_bitmap(Bitmap* bitmap)
{
    bitmap_touch(bitmap);
    if (bitmap_bind(bitmap, &default_material) == 0)
        bitmap_bind(bitmap, &default_material);
}

// The batch must be a valid index into drawRanges, which is not checked here. A batch without
// triangles is skipped, so callers need not know which materials a mesh uses.
void draw_batch(const dvMesh& mesh, int batch)
{
    const DrawRange& range = mesh.drawRanges[static_cast<size_t>(batch)];
    if (range.triangleCount == 0)
        return;
    renderer->drawIndexed(mesh.vertexBuffer, range.lowestVertex, range.vertexSpan, mesh.indexBuffer, range.firstIndex,
        range.triangleCount, gpu::pt_trianglelist, 0);
}

// Batches 0..7 (the sphere's materials), each between its pass's set-up and end.
template <typename Begin, typename End>
void draw_sphere_pass(const dvMesh& mesh, Begin begin, End end)
{
    // begin and end run for every batch, even an empty one, so each begin must set up all its pass
    // needs and each end must leave things ready for the next begin.
    for (int batch = 0; batch < planet_ring_material; ++batch) {
        begin();
        draw_batch(mesh, batch);
        end();
    }
}

void set_address(int sampler, uint32_t u, uint32_t v)
{
    renderer->setSamplerState(sampler, gpu::samp_addressu, u);
    renderer->setSamplerState(sampler, gpu::samp_addressv, v);
}

void surface_pass(const dvMesh& mesh, const ShaderMgr& shaders)
{
    draw_sphere_pass(
        mesh,
        [&] {
            shaders.beginPlanetProgram();
            renderer->setState(RS_ALPHABLENDENABLE, 0);
            renderer->setState(RS_CULLMODE, gpu::cull_cw);
        },
        [&] { shaders.endPlanetProgram(); });
}

void cloud_pass(const dvMesh& mesh, const ShaderMgr& shaders, bool ring)
{
    draw_sphere_pass(
        mesh,
        [&] {
            renderer->setState(RS_ZENABLE, 1);
            // Clouds write depth only when a ring follows, since the ring is the one later pass
            // that is tested against it.
            renderer->setState(RS_ZWRITEENABLE, ring ? 1 : 0);
            renderer->setState(RS_ZFUNC, gpu::cmp_less_equal);
            renderer->setState(RS_CULLMODE, gpu::cull_cw);
            renderer->setState(RS_ALPHABLENDENABLE, 1);
            renderer->setState(RS_SRCBLEND, gpu::blend_src_alpha);
            renderer->setState(RS_DESTBLEND, gpu::blend_inv_src_alpha);
            shaders.beginCloudProgram();
            // Sampler 0 is set to wrap in u alone; v is not touched here, planet_draw having set
            // it to clamp.
            renderer->setSamplerState(0, gpu::samp_addressu, gpu::taddress_wrap);
            set_address(1, gpu::taddress_wrap, gpu::taddress_wrap);
        },
        [&] {
            shaders.endGlowProgram();
            renderer->setState(RS_ZFUNC, gpu::cmp_less_equal);
        });
}

// With pixel shaders the glow draws the triangles the surface pass culled, added on.
void glow_pass(const dvMesh& mesh, ShaderMgr& shaders)
{
    draw_sphere_pass(
        mesh,
        [&] {
            renderer->setState(RS_ZENABLE, 0);
            renderer->setState(RS_CULLMODE, gpu::cull_none);
            // The ambient bytes become fractions of 1: 51 gives 0.2 and 255 gives 1.0.
            shaders.setRimColour(static_cast<float>(ambient_rgb[0]) / 255.0f, static_cast<float>(ambient_rgb[1]) / 255.0f,
                static_cast<float>(ambient_rgb[2]) / 255.0f);
            shaders.beginGlowProgram();
        },
        [&] {
            shaders.endGlowProgram();
            renderer->setState(RS_ZFUNC, gpu::cmp_less_equal);
        });
}

void ring_pass(const dvMesh& mesh, const ShaderMgr& shaders)
{
    renderer->setState(RS_LIGHTING, 0);
    renderer->setState(RS_ALPHABLENDENABLE, 1);
    // Source alpha with a destination factor of one adds the ring to what is behind it and never
    // darkens it: a ring value of 0.4 at alpha 0.5 over 0.3 gives 0.5. Culling is off so that the
    // ring shows from above and below.
    renderer->pushState(RS_SRCBLEND, gpu::blend_src_alpha);
    renderer->pushState(RS_DESTBLEND, gpu::blend_one);
    renderer->pushState(RS_CULLMODE, gpu::cull_none);
    bind_planet_bitmap(planet_ring_bitmap);
    shaders.beginPosProgram();
    draw_batch(mesh, planet_ring_material);
    renderer->popState(RS_CULLMODE);
    renderer->popState(RS_SRCBLEND);
    renderer->popState(RS_DESTBLEND);
    // Nothing drawn later may be hidden by the planet or its ring.
    renderer->clear(gpu::clear_zbuffer);
}

// The level is stored as passed in, before planet_draw clamps it to a mesh. Without a player
// craft, or with one that has no control, the old value stays.
void note_target_level(const dynamic* object, int level)
{
    const craft_control* const control = player_craft != nullptr ? craft_control_of(player_craft) : nullptr;
    if (control != nullptr && control->target == object)
        planet_target_lod = level;
}

void draw_passes(const dvMesh& mesh, Bitmap* texture, bool earth, bool ring)
{
    ShaderMgr& shaders = *ShaderMgr::instance();
    const bool cloud_map = config_mgr.getExtPlanetCloudMap();
    // Stage 1 before stage 0: without its picture the cloud texture is -1, which unbinds every stage.
    renderer->setTexture(shaders.cloudTexture, 1);
    // With no texture, whether unwanted or not found, the sphere gets the flat bitmap on stage 0
    // instead.
    if (texture == nullptr)
        bind_planet_bitmap(flat_planet_bitmap);
    // The sphere needs depth only for a ring to be tested against. Without a ring the surface is
    // drawn with depth testing and writing off.
    renderer->setState(RS_ZENABLE, ring ? 1 : 0);
    renderer->setState(RS_ZWRITEENABLE, ring && !cloud_map ? 1 : 0);
    if (texture != nullptr)
        renderer->setTexture(texture->texture, 0);
    surface_pass(mesh, shaders);
    if (cloud_map && earth)
        cloud_pass(mesh, shaders, ring);
    renderer->setState(RS_ZENABLE, ring ? 1 : 0);
    renderer->setState(RS_ZWRITEENABLE, ring ? 1 : 0);
    if (shaders.quality() != 0)
        glow_pass(mesh, shaders);
    // Takes back the push planet_draw makes just before calling this function; the two must stay
    // paired.
    renderer->popState(RS_NORMALIZENORMALS);
    // The ring is tested against the sphere's depth, so testing goes on here, and stage 1 goes off
    // so that only the ring's own bitmap is used.
    renderer->setState(RS_ZENABLE, 1);
    renderer->setState(RS_ZWRITEENABLE, 1);
    renderer->setTextureStageState(1, gpu::tss_colorop, gpu::top_disable);
    renderer->setTextureStageState(1, gpu::tss_alphaop, gpu::top_disable);
    renderer->setSamplerState(0, gpu::samp_magfilter, gpu::texf_linear);
    set_address(0, gpu::taddress_wrap, gpu::taddress_wrap);
    if (ring)
        ring_pass(mesh, shaders);
}

}  // namespace

region* planet_surface(const region_item& item)
{
    return item.link_count > 0 && item.links != nullptr ? item.links[0] : nullptr;
}

bool planet_has_ring(const region_item& item)
{
    return item.value_a != item.value_b;
}

dvMatrix planet_matrix(const dynamic& object, const region_item& item)
{
    // A day of 0 minutes would never turn; it counts as an Earth day.
    const uint32_t day = item.day_length > 0 ? static_cast<uint32_t>(item.day_length) : planet_default_day;
    // Milliseconds since the planet's day began: the whole minutes of the day plus the elapsed
    // part of the current one, which is what keeps the turn smooth between minutes.
    const float ms = static_cast<float>(int64_t{static_cast<uint32_t>(game_minute) % day} * ms_per_game_minute +
                                        (ms_per_game_minute - minute_ms_left));
    // With 60000 ms to a game minute and a day of 1440, minute 720 gives 43200000 ms and an angle
    // of about 2^31, half a turn. The step through int64_t lets a product just past 2^32 wrap to a
    // small angle, where a direct conversion from double would be undefined.
    const auto angle = static_cast<uint32_t>(static_cast<int64_t>(static_cast<double>(ms) * planet_turn_per_ms / day));
    // All planets share the same meshes, so size comes from the matrix alone: a radius of twice
    // planet_mesh_radius scales by 2.
    const float scale = object.radius / planet_mesh_radius;
    frame3d frame{{{scale, 0.0f, 0.0f}, {0.0f, scale, 0.0f}, {0.0f, 0.0f, scale}}, {}, 0};
    frame3d_rotate_z(frame, angle);
    vec3d_sub(frame.origin, object.orient.origin, view_origin);
    dvMatrix m;
    frame3d_to_view_matrix(m, frame);
    return m;
}

void planet_draw(dynamic* object, int level, int textured)
{
    note_target_level(object, level);
    // Must come before planet_lod_meshes is read below.
    planet_init();
    planet_texture_clear_empty_owners();
    region_item* const item = object != nullptr ? object->region_item() : nullptr;
    // A level outside the table takes the nearest end. The early return below also covers a null
    // mesh, and it stands ahead of the first push, so leaving there keeps the saved states
    // balanced.
    const dvMesh* const mesh = planet_lod_meshes[std::clamp(level, 0, planet_lod_count - 1)];
    if (item == nullptr || mesh == nullptr || renderer == nullptr)
        return;
    region* const surface = planet_surface(*item);
    Bitmap* const texture = textured != 0 ? planet_texture_lookup(surface) : nullptr;
    // The name is compared without regard to case; only this planet gets the cloud pass.
    const bool earth = surface != nullptr && surface->name != nullptr && strcasecmp(surface->name, "EARTH") == 0;
    const bool ring = planet_has_ring(*item);
    if (ring)
        planet_ring_update(item->value_a, item->value_b);
    renderer->pushWorld();
    renderer->identityWorld();
    renderer->setWorldMatrix(planet_matrix(*object, *item));
    renderer->pushState(RS_LIGHTING, 1);
    renderer->pushState(RS_ALPHABLENDENABLE, 0);
    renderer->pushState(RS_ZENABLE, 0);
    renderer->pushState(RS_ZWRITEENABLE, 0);
    renderer->pushState(RS_CULLMODE, gpu::cull_cw);
    set_address(0, gpu::taddress_clamp, gpu::taddress_clamp);
    // The world matrix scales the sphere and its normals with it, so they are brought back to unit
    // length for correct lighting. draw_passes pops this one; the other states are popped below.
    renderer->pushState(RS_NORMALIZENORMALS, 1);
    draw_passes(*mesh, texture, earth, ring);
    renderer->setTextureStageState(0, gpu::tss_colorop, gpu::top_modulate);
    renderer->popState(RS_CULLMODE);
    renderer->popState(RS_LIGHTING);
    renderer->popState(RS_ALPHABLENDENABLE);
    renderer->popState(RS_ZENABLE);
    renderer->popState(RS_ZWRITEENABLE);
    renderer->popWorld();
}

float planet_ring_depth(dynamic* object, int load_texture, const frame3d& view_frame)
{
    region_item* const item = object != nullptr ? object->region_item() : nullptr;
    if (item == nullptr)
        return -1.0f;
    // The result is dropped: the call is made only for the lookup itself, the same one planet_draw
    // does when textured.
    if (load_texture != 0)
        planet_texture_lookup(planet_surface(*item));
    if (planet_has_ring(*item))
        planet_ring_update(item->value_a, item->value_b);
    dvMatrix view;
    // The planet's turn and place first, then the view's.
    const dvMatrix m = frame3d_to_matrix(view, view_frame) * planet_matrix(*object, *item);
    float nearest = ring_no_depth;
    // Each point's depth is raised to at least 100 before the smallest is taken, so points close
    // to or behind the view count as 100: depths of 2500, 40 and -300 give 100, while 2500 and 900
    // give 900.
    for (const dvVector& point : planet_ring_points)
        nearest = std::min(nearest, std::max(point.transformNormal(m).z, ring_nearest_depth));
    return nearest;
}
