/*
 * Collects the muzzle flashes from the effect lists of a region's objects, places them before the
 * eye and draws them picture by picture. muzzle_flash_place turns each record into a
 * MuzzleFlashDraw or rejects it, and sorting the results by kind and frame brings equal pictures
 * together, so a picture is loaded and set once per run. effect_quad, which emits the triangles,
 * also serves the projectile quads of the laser bolts.
 */
#include "scene/muzzle_flashes.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "draw/bitmap_cache.h"
#include "draw/g2d_batch.h"
#include "objects/dynamic.h"
#include "platform/gpu/device_types.h"
#include "render/gfx_d3d.h"
#include "scene/scene_space.h"
#include "core/region_table.h"

namespace gpu = platform::gpu;

// The index is the flash kind, so the order must agree with numbered_flash and streak_flash, which
// split the kinds at 3 and 10.
const char* const MUZZLE_FLASH_NAMES[muzzle_flash_kinds] = {"", "", "", "", "muzzle1", "muzzle2", "muzzle3",
    "muzzle4", "muzzle5", "muzzle6", "muzzle1b", "muzzle2b", "muzzle3b", "muzzle4b", "muzzle5b", "muzzle6b"};

namespace {

constexpr int32_t numbered_flash_life_ms = 1500;
// The "b" flashes (kinds 10 to 15) reach their full length here and vanish at the flash's life.
constexpr float streak_full_ms = 117.1875f;
constexpr float flash_grow_ms = 125.0f;
constexpr float flash_texture_edge = 0.998f;
constexpr uint32_t flash_white = 0xFFFFFFFF;

bool numbered_flash(int kind)
{
    // Negative kinds would pass as well, so muzzle_flash_frame checks the range before it asks.
    return kind <= 3;
}

bool streak_flash(int kind)
{
    return kind >= 10;
}

// Camera rotation x object rotation x v.
vec3d eye_direction(const frame3d& camera, const dynamic& object, const vec3d& v)
{
    vec3d world;
    frame3d_rotate(world, object.orient, v);
    vec3d eye;
    return frame3d_rotate(eye, camera, world);
}

vec3d scaled(const vec3d& v, float s)
{
    vec3d out;
    return vec3d_scale(out, v, s);
}

GfxVertex1 flash_vertex(const vec3d& p, float u, float v)
{
    return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z), flash_white, u, v};
}

void draw_flash(g2d_poly3d_mapped& batch, const MuzzleFlashDraw& f)
{
    const vec3d& p = f.centre;
    if (streak_flash(f.kind)) {
        // The streak is a rectangle from P - A to P + A, with B as its half-width; the picture's v
        // coordinate runs from back to front.
        const vec3d back = vec3d_minus(p, f.a);
        const vec3d front = vec3d_plus(p, f.a);
        effect_quad(batch, vec3d_minus(back, f.b), vec3d_plus(back, f.b), vec3d_plus(front, f.b), vec3d_minus(front, f.b));
        return;
    }
    // A diamond: the second triangle's corners are (P + A, P - A, P - B).
    effect_quad(batch, vec3d_plus(p, f.a), vec3d_plus(p, f.b), vec3d_minus(p, f.a), vec3d_minus(p, f.b));
}

Bitmap* flash_bitmap(int kind, int frame)
{
    char name[32];
    if (numbered_flash(kind))
        std::snprintf(name, sizeof name, "%s%02d.tga", MUZZLE_FLASH_NAMES[kind], frame);
    else
        std::snprintf(name, sizeof name, "%s.tga", MUZZLE_FLASH_NAMES[kind]);
    return bitmap_load(name, BITMAP_TYPE_TGA, PIXELS_8888, BITMAP_PURGEABLE);
}

int bucket_of(const MuzzleFlashDraw& f)
{
    // Frames stay below 16, so each pair of kind and frame has its own number: kind 3, frame 5
    // gives 53.
    return f.kind * muzzle_flash_frames + f.frame;
}

void push_flash_states()
{
    renderer->pushState(RS_ZWRITEENABLE, 0);
    renderer->pushState(RS_ALPHABLENDENABLE, 1);
    renderer->pushState(RS_SRCBLEND, gpu::blend_src_alpha);
    renderer->pushState(RS_DESTBLEND, gpu::blend_inv_src_alpha);
    if (renderer->isDirect3D())
        static_cast<GfxD3D*>(renderer)->device->set_render_state(gpu::rs_alphatestenable, 0);
    // The picture's alpha is multiplied by the vertex alpha, which is full in flash_white, so the
    // picture alone decides the transparency.
    renderer->setTextureStageState(0, gpu::tss_alphaop, gpu::top_modulate);
    renderer->setTextureStageState(0, gpu::tss_alphaarg1, gpu::ta_texture);
    renderer->setTextureStageState(0, gpu::tss_alphaarg2, gpu::ta_diffuse);
}

void pop_flash_states()
{
    for (const int state : {RS_DESTBLEND, RS_SRCBLEND, RS_ALPHABLENDENABLE, RS_ZWRITEENABLE})
        renderer->popState(state);
}

}  // namespace

void effect_quad(g2d_poly3d_mapped& batch, const vec3d& c0, const vec3d& c1, const vec3d& c2, const vec3d& c3)
{
    constexpr float e = flash_texture_edge;
    // The corners must go round the outline in order, because both triangles share the diagonal
    // from c0 to c2; another order would fold the quad.
    batch.triangle(flash_vertex(c0, 0, 0), flash_vertex(c1, e, 0), flash_vertex(c2, e, e));
    batch.triangle(flash_vertex(c0, 0, 0), flash_vertex(c2, e, e), flash_vertex(c3, 0, e));
}

int muzzle_flash_frame(int kind, int32_t age_ms)
{
    // The kind comes from a class variable: one outside the picture table has no flash.
    if (kind < 0 || kind >= muzzle_flash_kinds)
        return -1;
    if (!numbered_flash(kind))
        return 0;
    // Age 0 gives 15, age 750 gives 15 - 8 = 7, and age 1500 gives 15 - 16 = -1, which is not
    // drawn. The product is taken in 64 bits so that a large age cannot overflow it.
    const int64_t frame = muzzle_flash_frames - 1 - int64_t{muzzle_flash_frames} * age_ms / numbered_flash_life_ms;
    return frame >= 0 && frame < muzzle_flash_frames ? static_cast<int>(frame) : -1;
}

bool muzzle_flash_place(const dynamic& object, const timed_effect& flash, const frame3d& camera,
    MuzzleFlashDraw& out)
{
    const int kind = flash.visual_kind;
    // The record stores the life left, so the age is what has been used up of the full life.
    const int32_t age = muzzle_flash_life_ms - flash.life_ms;
    out.kind = kind;
    out.frame = muzzle_flash_frame(kind, age);
    if (out.frame < 0)
        return false;
    vec3d offset;
    // The flash's position is in the object's own axes and has to be turned by its orientation
    // before the object's position is added.
    frame3d_rotate(offset, object.orient, flash.pos);
    out.centre = eye_relative(vec3d_plus(object.pos, offset));
    const float ageMs = static_cast<float>(age);
    if (kind == 2 || kind == 3) {
        // Fixed in eye space.
        out.a = {0.0, flash.size, 0.0};
        out.b = {flash.size, 0.0, 0.0};
    } else if (!streak_flash(kind)) {
        // The half-axes grow in step with age and have no cap here: half of axis_a and axis_b at
        // 62.5 ms, the full axes at 125 ms.
        const float s = ageMs / flash_grow_ms;
        out.a = scaled(eye_direction(camera, object, flash.axis_a), s);
        out.b = scaled(eye_direction(camera, object, flash.axis_b), s);
    } else {
        // Rises evenly to 1 at 117.1875 ms, then falls by 16 / 125 = 0.128 for each millisecond
        // and reaches 0 at the end of the flash's life.
        const float grow = ageMs <= streak_full_ms
                               ? ageMs / streak_full_ms
                               : (static_cast<float>(muzzle_flash_life_ms) - ageMs) * 16.0f / flash_grow_ms;
        const float h = flash.size * 0.5f * grow;
        const vec3d d = eye_direction(camera, object, flash.axis_a);
        vec3d across;
        // Crossing with the eye's z axis keeps the width in the eye's x-y plane, whichever way the
        // gun points.
        vec3d_cross(across, d, vec3d{0.0, 0.0, 1.0});
        vec3d_normalize(across, across);
        out.a = scaled(d, h);
        out.b = scaled(across, h);
        // Moves the centre forward by the half-length, so the back end stays at the muzzle while
        // the streak grows ahead of it.
        vec3d_add_assign(out.centre, out.a);
    }
    return true;
}

void draw_muzzle_flashes(region* r, const frame3d& camera)
{
    // Kept from frame to frame, so that a warm frame allocates nothing.
    static std::vector<MuzzleFlashDraw> draws;
    draws.clear();
    for (const dynamic* object = r->objects; object != nullptr; object = object->next) {
        for (const timed_effect* flash = object->aux_list; flash != nullptr; flash = flash->next) {
            MuzzleFlashDraw placed{};
            // The effect lists can hold records of other kinds, so the record kind is tested
            // before the flash is placed.
            if (flash->kind == muzzle_flash_record_kind && muzzle_flash_place(*object, *flash, camera, placed))
                draws.push_back(placed);
        }
    }
    if (draws.empty())
        return;
    std::sort(draws.begin(), draws.end(),
        [](const MuzzleFlashDraw& a, const MuzzleFlashDraw& b) { return bucket_of(a) < bucket_of(b); });
    push_flash_states();
    {
        g2d_poly3d_mapped batch;
        for (auto first = draws.begin(); first != draws.end();) {
            // Finds the end of the run that shares one picture; this relies on the sort above
            // having put equal buckets side by side.
            const auto last = std::find_if(
                first, draws.end(), [first](const MuzzleFlashDraw& f) { return bucket_of(f) != bucket_of(*first); });
            // A picture that does not load drops its whole run, and the loop still moves on to the
            // next.
            if (Bitmap* const bitmap = flash_bitmap(first->kind, first->frame)) {
                batch.setBitmap(bitmap);
                for (auto f = first; f != last; ++f)
                    draw_flash(batch, *f);
            }
            first = last;
        }
        // The batch must go out while the flash states are still in force, so it is flushed before
        // they are popped.
        batch.flush();
    }
    pop_flash_states();
}
