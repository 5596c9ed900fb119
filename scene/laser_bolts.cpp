/*
 * Draws the projectiles in a region's statics list in two passes. The first sends plain streaks as
 * head and tail pairs through BoltBatch to the laser program, which expands them; the second draws
 * the remaining projectiles as textured quads. is_plain_streak divides the list between them, so
 * both passes must keep using the same test or a projectile would be drawn twice or not at all.
 */
#include "scene/laser_bolts.h"

#include <algorithm>
#include <cmath>

#include "core/fixed_math.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "draw/bitmap_cache.h"
#include "draw/frame_conversions.h"
#include "draw/g2d_batch.h"
#include "effects/effect_params.h"
#include "effects/effects_manager.h"
#include "objects/dynamic.h"
#include "objects/muzzle_flash_types.h"
#include "platform/gpu/device_types.h"
#include "render/gfx_d3d.h"
#include "render/shader_program.h"
#include "scene/muzzle_flashes.h"
#include "scene/scene_space.h"

namespace gpu = platform::gpu;

namespace {

// Motion-type flags: a projectile, drawn as a streak; the object's flag: placed relative to its
// launcher.
constexpr int32_t motion_projectile = 0x40000;
constexpr int32_t motion_streak = 0x400;
constexpr uint32_t launcher_relative = 0x20000;
constexpr float longest_streak_seconds = 0.2f;
constexpr float bolt_width = 0.05f;
bool is_projectile(const dynamic& object)
{
    return object.motion_def != nullptr && (object.motion_def->flags & motion_projectile) != 0;
}

// Narrows to float only here; the callers subtract the view origin in vec3d first, so the values
// stay small and lose little precision far out in a region.
BoltEntry bolt_entry(const vec3d& p, float width)
{
    return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z), width};
}

// Sends the entries to the laser program and draws their quads.
void send_bolts(void* context, const float* entries, int count)
{
    auto& effect = *static_cast<gpu::Effect*>(context);
    effect.set_vector_array("MotionPos", entries, count);
    // The program's pass is already open when a batch is sent, so the new array takes effect only
    // once it is committed.
    effect.commit_changes();
    // The count is in entries, two to a bolt, and each bolt is a quad of four vertices and two
    // triangles: 3 bolts give 6 entries, 12 vertices and 6 triangles.
    renderer->drawIndexed(effects_manager.boltVertexBuffer, 0, count * 2, effects_manager.boltIndexBuffer, 0, count,
        gpu::pt_trianglelist, 0);
}

void set_bolt_constants(gpu::Effect& effect, const frame3d& camera)
{
    effect.set_technique("LaserFire");
    dvMatrix projection;
    renderer->getProjectionMatrix(projection);
    effect_set_matrix(effect, "proj_matrix", projection);
    dvMatrix eye;
    frame3d_to_matrix(eye, camera);
    // The same matrix serves as view and world-view, because the entries are already in world axes
    // relative to the view origin and need no world transform.
    effect_set_matrix(effect, "view_matrix", eye);
    effect_set_matrix(effect, "world_view_matrix", eye);
    effect.set_float("alpha", 1.0f);
}

void draw_bolt_streaks(region* r, const frame3d& camera)
{
    ShaderProgram* const program = effects_manager.laserProgram;
    gpu::Effect* const effect = program_effect(program);
    // Leaves before any state is pushed, so the pushes and pops stay balanced. The plain streaks
    // are then not drawn, as the quad pass skips them too.
    if (effect == nullptr || effects_manager.boltVertexBuffer < 0)
        return;
    renderer->pushState(RS_CULLMODE, gpu::cull_none);
    renderer->pushState(RS_ALPHABLENDENABLE, 1);
    renderer->pushState(RS_ZWRITEENABLE, 0);
    // One plus one adds the bolts' light to the picture, so with depth writes off the order of the
    // bolts does not matter.
    renderer->pushState(RS_SRCBLEND, gpu::blend_one);
    renderer->pushState(RS_DESTBLEND, gpu::blend_one);
    if (renderer->isDirect3D())
        static_cast<GfxD3D*>(renderer)->device->set_render_state(gpu::rs_zwriteenable, 0);
    const DeviceAlphaTest noAlphaTest(false);
    set_bolt_constants(*effect, camera);
    bind_effect_texture(effects_manager.boltTexture, 0);
    program->apply(0);
    {
        BoltBatch batch(send_bolts, effect);
        for (const dynamic* object = r->statics; object != nullptr; object = object->next) {
            if (!is_plain_streak(*object))
                continue;
            vec3d head;
            vec3d tail;
            vec3d_sub(head, object->pos, view_origin);
            vec3d_sub(tail, object->sweep_from, view_origin);
            vec3d along;
            // Points from the head back to where the sweep began, so the streak trails behind the
            // bolt.
            vec3d_normalize(along, vec3d_sub(along, tail, head));
            const objdef* const launcher = object->launcher != nullptr ? object->launcher->type_record() : nullptr;
            // The length comes from the flight time, not from the distance between head and
            // sweep_from, which gives only the direction.
            const float length = bolt_streak_length(object->speed_set, launcher != nullptr ? launcher->gun_range : 0,
                launcher != nullptr, object->life_ms);
            const float width = object->radius * bolt_width;
            vec3d end;
            vec3d_add(end, head, vec3d_scale(along, along, length));
            batch.add(bolt_entry(head, width), bolt_entry(end, width));
        }
        // Sends the bolts left over below a full draw; it has to come before the program ends,
        // since the send relies on the open pass.
        batch.flush();
    }
    program->end();
    for (const int state : {RS_DESTBLEND, RS_SRCBLEND, RS_ZWRITEENABLE, RS_ALPHABLENDENABLE, RS_CULLMODE})
        renderer->popState(state);
}

// A launcher-relative streak: a band of the projectile's radius from its head to its tail, both
// placed from the launcher.
void draw_relative_streak(g2d_poly3d_mapped& batch, const dynamic& object)
{
    // Both ends are stored as offsets from the launcher, so the launcher's present position is
    // added to each and the streak moves along with it. The caller has already ruled out a null
    // launcher.
    const vec3d head = eye_relative(vec3d_plus(object.pos, object.launcher->pos));
    const vec3d tail = eye_relative(vec3d_plus(object.sweep_from, object.launcher->pos));
    vec3d across;
    // The cross product with the y axis is square to the streak; scaled to the radius, it is the
    // band's half-width, so the band is two radii wide.
    vec3d_cross(across, vec3d_minus(tail, head), vec3d{0.0, 1.0, 0.0});
    vec3d_normalize(across, across);
    vec3d_scale(across, across, object.radius);
    effect_quad(batch, vec3d_minus(head, across), vec3d_plus(head, across), vec3d_plus(tail, across),
        vec3d_minus(tail, across));
}

// The corners lie on the x and y axes around the centre, which makes a diamond two radii from tip
// to tip; the object's own orientation plays no part.
void draw_projectile_quad(g2d_poly3d_mapped& batch, const dynamic& object)
{
    const vec3d p = eye_relative(object.pos);
    const vec3d a{object.radius, 0.0, 0.0};
    const vec3d b{0.0, object.radius, 0.0};
    effect_quad(batch, vec3d_plus(p, a), vec3d_plus(p, b), vec3d_minus(p, a), vec3d_minus(p, b));
}

// The projectiles the bolt pass leaves: pictures of their type, and streaks placed from their
// launcher.
void draw_projectile_quads(region* r)
{
    g2d_poly3d_mapped batch;
    for (const dynamic* object = r->statics; object != nullptr; object = object->next) {
        if (!is_projectile(*object) || is_plain_streak(*object))
            continue;
        const objdef* const type = object->type_record();
        const char* const picture = type != nullptr ? objdef_single_frame_texture(*type, object->objdef_index) : nullptr;
        Bitmap* const bitmap =
            picture != nullptr ? bitmap_load(picture, BITMAP_TYPE_TGA, PIXELS_8888, BITMAP_PURGEABLE) : nullptr;
        if (bitmap == nullptr)
            continue;
        // A streak that gets this far is placed relative to its launcher, since the plain ones
        // were skipped above; without a launcher there is nothing to place it from.
        const bool streak = (object->motion_def->flags & motion_streak) != 0;
        if (streak && object->launcher == nullptr)
            continue;
        batch.setBitmap(bitmap);
        if (streak)
            draw_relative_streak(batch, *object);
        else
            draw_projectile_quad(batch, *object);
    }
    batch.flush();
}

}  // namespace

// Both ends go in together, so a draw never splits a bolt and the count stays even: the hundredth
// bolt brings it to 200 and sends the batch.
void BoltBatch::add(const BoltEntry& head, const BoltEntry& tail)
{
    entries_[count_++] = head;
    entries_[count_++] = tail;
    if (count_ >= bolt_entries_per_draw)
        flush();
}

void BoltBatch::flush()
{
    if (count_ == 0)
        return;
    // The entries lie one after another in memory, so the receiver can read them as a flat run of
    // four floats each.
    send_(context_, entries_[0].data(), count_);
    count_ = 0;
}

float bolt_streak_length(float speed, int32_t gun_range, bool has_launcher, int32_t life_ms)
{
    // At speed 1000 and range 2000 the whole flight is 2000 ms. With 1900 ms of life left the bolt
    // has flown 0.1 s and its streak is 100 long; with 1500 ms left it would be 500, but the cap
    // holds it to 200. Without a launcher the flight counts as 0, and the life left alone sets the
    // length.
    const int32_t flight = has_launcher ? muldiv(1000, gun_range, static_cast<int32_t>(speed)) : 0;
    // The difference is taken in 64 bits so that it cannot overflow, and made positive because the
    // life left may exceed the flight time.
    const float seconds = static_cast<float>(std::abs(static_cast<int64_t>(flight) - life_ms)) * 0.001f;
    return std::min(speed * seconds, speed * longest_streak_seconds);
}

bool is_plain_streak(const dynamic& object)
{
    // is_projectile comes first because it also rules out a null motion_def, which the next test
    // reads through.
    return is_projectile(object) && (object.motion_def->flags & motion_streak) != 0
           && (object.flags & launcher_relative) == 0;
}

void draw_laser_beams(region* r, const frame3d& camera)
{
    if (r->statics == nullptr)
        return;
    draw_bolt_streaks(r, camera);
    draw_projectile_quads(r);
}
