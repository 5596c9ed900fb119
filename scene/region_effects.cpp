/*
 * Draws the glowing layer over a region: gun beams, muzzle flashes, laser bolts and tractor beams,
 * all under one set of pushed render states and an identity world matrix. Gun beams are not drawn
 * directly but handed to the effects manager as end points relative to the view origin. Three of
 * the four steps can be switched off; the tractor beams have no switch here.
 */
#include "scene/region_effects.h"

#include "core/object_types.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "draw/g2d_frame.h"
#include "effects/effects_manager.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/weapon_records.h"
#include "platform/gpu/device_types.h"
#include "render/gfx.h"
#include "scene/laser_bolts.h"
#include "scene/muzzle_flashes.h"
#include "scene/scene_switches.h"
#include "scene/scene_space.h"
#include "scene/tractor_beams.h"

namespace gpu = platform::gpu;

namespace {

// Must name exactly the states that draw_region_effects pushes, in the same order, since it pops
// them by walking this list backwards.
constexpr int effect_layer_states[] = {RS_LIGHTING, RS_CULLMODE, RS_ALPHABLENDENABLE, RS_SRCBLEND, RS_DESTBLEND,
    RS_ZENABLE, RS_ZWRITEENABLE};

// Capital ships draw wider beams, stations the widest.
int gun_beam_width(int16_t type_code)
{
    switch (type_code) {
    case OBJTYPE_TRANSPORT:
    case OBJTYPE_CRUISER:
    case OBJTYPE_CARRIER:
    case OBJTYPE_BASE:
        return 3;
    case OBJTYPE_STATION:
        return 10;
    default:
        return 1;
    }
}

void queue_gun_beam(const vec3d& start, const vec3d& end, int beam_ms, int width)
{
    // A beam with no time left is not queued.
    if (beam_ms == 0)
        return;
    vec3d from;
    vec3d to;
    // The view origin is taken off before the narrowing to float, so beams far out in the region
    // keep their precision near the eye.
    vec3d_sub(from, start, view_origin);
    vec3d_sub(to, end, view_origin);
    effects_manager.addBeam(to_float(from), to_float(to), width);
}

}  // namespace

void draw_gun_beams(region* r, const frame3d&)
{
    for (const dynamic* object = r->objects; object != nullptr; object = object->next) {
        const objdef* const type = object->type_record();
        if (type == nullptr)
            continue;
        const int width = gun_beam_width(type->type);
        // The counts come from the type but the arrays from the object, so an array must hold at
        // least as many entries as its type says.
        if (object->guns != nullptr) {
            for (int i = 0; i < type->gun_count; ++i)
                queue_gun_beam(object->guns[i].beam_start, object->guns[i].beam_end, object->guns[i].beam_ms, width);
        }
        // The player's own turrets would fill the cockpit view.
        if (object->turrets == nullptr || (object == player_craft && view_mode == 0))
            continue;
        for (int i = 0; i < type->turret_count; ++i)
            queue_gun_beam(object->turrets[i].beam_start, object->turrets[i].beam_end, object->turrets[i].beam_ms, width);
    }
}

void draw_region_effects(region* r, const frame3d& camera)
{
    g2d_set_material(&white_material);
    renderer->pushState(RS_LIGHTING, 0);
    renderer->pushState(RS_CULLMODE, gpu::cull_none);
    renderer->pushState(RS_ALPHABLENDENABLE, 1);
    renderer->pushState(RS_SRCBLEND, gpu::blend_src_alpha);
    // Source alpha with a destination factor of one adds light to the picture, so overlapping
    // beams brighten each other.
    renderer->pushState(RS_DESTBLEND, gpu::blend_one);
    renderer->pushState(RS_ZENABLE, 1);
    // In space the effects are tested against depth but leave none behind; on a surface they write
    // it too.
    renderer->pushState(RS_ZWRITEENABLE, r->surface_kind != 0 ? 1 : 0);
    renderer->pushWorld();
    renderer->setWorldMatrix(dvMatrix());
    texture_mode_on();
    if (disable_laser_rendering == 0)
        draw_gun_beams(r, camera);
    if (disable_shield_anims == 0)
        draw_muzzle_flashes(r, camera);
    if (disable_beam_rendering == 0)
        draw_laser_beams(r, camera);
    draw_tractor_beams(r, camera);
    renderer->popWorld();
    for (auto state = std::rbegin(effect_layer_states); state != std::rend(effect_layer_states); ++state)
        renderer->popState(*state);
}
