// Effects the object code puts on models: the damage texture of a wreck, shield flashes and
// armour impacts at a hit point, the smoke-grenade cloud, the transporter shimmer and the burning
// body.
#include "objects/object_effects.h"

#include <cstdio>
#include <new>

#include "core/diagnostics.h"
#include "core/random.h"
#include "core/region_table.h"
#include "draw/bitmap_cache.h"
#include "draw/camera_view.h"
#include "effects/effects_manager.h"
#include "effects/model_effects.h"
#include "model/dv_model.h"
#include "model/redraw_passes.h"
#include "objects/dynamic.h"
#include "objects/type_tables.h"
#include "world/command_state.h"

namespace {

constexpr int diag_impact_effects_off = 9;
constexpr int shield_flash_minimum = 100;
// Only these two impact classes get the armour effects.
constexpr int impact_class_hull = 2;
constexpr int impact_class_structure = 3;

constexpr int effect_mode_beam_down = 4;
constexpr int effect_mode_beam_up = 5;
constexpr int effect_mode_burning = 6;
constexpr float body_burn_seconds = 30.0f;
constexpr const char* shimmer_texture = "particle_fire1.tga";

void shimmer(dvModel* model, int mode, bool flag_a, bool flag_b)
{
    if (model != nullptr)
        model->setEffect(mode, 100.0f, 100, shimmer_texture, flag_a, flag_b, nullptr);
}

// A strong shield (at least 100 and a quarter of its maximum) flashes bright.
float shield_flash_strength(const dynamic& object)
{
    // 4LL widens the product to 64 bits, so a large shield value cannot overflow it. With a
    // maximum of 1000, 250 is strong and 249 is not; with a maximum of 200 the floor of 100
    // decides.
    const bool strong = object.shield >= shield_flash_minimum && object.shield * 4LL >= object.shield_max;
    return strong ? 1.0f : 0.0f;
}

// One effect per object is made at the first hit and reused through impact_word, so the model and
// the manager are told of it once. If the allocation fails the hit goes unshown and the next one
// tries again.
void impact_on_shield(dynamic& object, dvModel& model, const dvVector& point, const dvVector& direction)
{
    if (object.impact_word == nullptr) {
        object.impact_word = new (std::nothrow) dvFastShield(&model);
        if (object.impact_word == nullptr)
            return;
        model.addEffect(object.impact_word);
        effects_manager.addEffect(object.impact_word);
    }
    object.impact_word->flash(point, direction, shield_flash_strength(object));
}

// Unlike the shield's, a new effect is made for each hit and the object keeps no pointer to it.
template <class Effect, class... Args>
void impact_add(dvModel& model, Args&&... args)
{
    Effect* const effect = new (std::nothrow) Effect(&model, args...);
    if (effect == nullptr)
        return;
    model.addEffect(effect);
    effects_manager.addEffect(effect);
}

}  // namespace

// Gives the object one of the shared damage textures and keeps the choice: a valid index is not
// drawn again, and later calls only reload the picture if its slot has been emptied.
void dynamic::apply_damage_skin()
{
    const ::objdef* const type = type_record();
    if (model_instance != nullptr && type != nullptr && !objdef_is_rebuilt(*type) && model_instance->debrisClock != 0)
        model_instance->resetState();
    // An index from a saved record past the four textures draws a new one.
    if (damage_skin >= damage_texture_count)
        damage_skin = -1;
    if (damage_skin >= 0 && damage_texture_nodes[damage_skin] != nullptr)
        return;
    const int index = damage_skin < 0 ? game_rand() % damage_texture_count : damage_skin;
    if (damage_texture_nodes[index] == nullptr) {
        char name[24];
        // The files are numbered from 1, so index 0 loads damageL1.tga.
        std::snprintf(name, sizeof name, "damageL%d.tga", index + 1);
        damage_texture_nodes[index] = bitmap_load(name, BITMAP_TYPE_TEXTURE, PIXELS_8888, 0);
    }
    damage_skin = index;
}

void dynamic::impact_effect(const vec3d& point, const vec3d& direction)
{
    if (diagnostic_flags[diag_impact_effects_off] != 0 || (status != STATUS_ACTIVE && status != STATUS_VANISHED))
        return;
    const ::region* const viewed = shown_region();
    const ::objdef* const type = type_record();
    // Hits in a region that is not on view get no effect, as they would not be seen.
    if (viewed == nullptr || region != viewed || type == nullptr || model_instance == nullptr)
        return;
    vec3d from_centre;
    vec3d local;
    frame3d_unrotate(local, orient, vec3d_sub(from_centre, point, pos));
    // Model axes are the object's (-y, z, x): a hit 5 ahead, 2 along y and 1 up becomes (-2, 1,
    // 5).
    const dvVector at(static_cast<float>(-local.y), static_cast<float>(local.z), static_cast<float>(local.x));
    // The direction is taken in model axes without turning it into the object's frame.
    const dvVector toward(static_cast<float>(-direction.y), static_cast<float>(direction.z),
                          static_cast<float>(-direction.x));
    if (shield != 0 && shield_max != 0) {
        if (objdef_has_shield_flash(*type))
            impact_on_shield(*this, *model_instance, at, toward);
        // While any shield is left the armour effects below are skipped, even for types that have
        // no shield flash.
        return;
    }
    const int impact_class = objdef_impact_class(*type);
    if (redraw_pass_flags[redraw_pass_impacts] != 1 || (impact_class != impact_class_hull && impact_class != impact_class_structure))
        return;
    impact_add<dvFastImpact>(*model_instance, at, toward, 0);
    impact_add<dvFastArmorImpactFX>(*model_instance, at);
}

void dynamic::smoke_grenade_effect()
{
    if (crash_camera_state != 0)
        return;
    auto* const smoke = new (std::nothrow) dvFastSmokeGrenade;
    if (smoke == nullptr)
        return;
    smoke->placed = true;
    smoke->useCapturedTransform = false;
    // Rows 0 to 2 are overwritten below, so only the remaining part of the model's matrix is kept.
    if (model_instance != nullptr)
        smoke->transform = model_instance->drawMatrix;
    // Upright wherever the grenade lies.
    smoke->transform.setRow0(dvVector(1.0f, 0.0f, 0.0f));
    // Rows 1 and 2 swap y and z, because the model's second axis is up, as the conversion in
    // impact_effect shows.
    smoke->transform.setRow1(dvVector(0.0f, 0.0f, 1.0f));
    smoke->transform.setRow2(dvVector(0.0f, 1.0f, 0.0f));
    effects_manager.addEffect(smoke);
}

void dynamic::beam_down_effect()
{
    shimmer(model_instance, effect_mode_beam_down, true, true);
    // The state changes even when there is no model to shimmer.
    ai_state = AI_STATE_BEAM_DOWN;
}

void dynamic::beam_up_effect()
{
    shimmer(model_instance, effect_mode_beam_up, false, true);
    ai_state = AI_STATE_BEAM_UP;
}

// Leaves ai_state alone, unlike the two beam effects; without a model nothing happens.
void dynamic::body_burn_effect()
{
    if (model_instance == nullptr)
        return;
    model_instance->setEffectDuration(body_burn_seconds);
    shimmer(model_instance, effect_mode_burning, false, true);
}
