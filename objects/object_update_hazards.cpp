/*
 * Applies the hazards an object meets each frame: damage in the gas of a planet, and the smoke
 * trail of a damaged craft. Both checks are throttled by hazard_due, which keeps the time of the
 * last run in a field of the object. A live hazard_clock_reading makes all checks in its scope
 * share one reading of the clock instead of asking for the time object by object. The trail
 * belongs to the effects manager, while the model keeps a pointer to it that tells whether one
 * exists.
 */
#include <new>

#include "core/diagnostics.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "effects/contrails.h"
#include "effects/effects_manager.h"
#include "model/dv_model.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_hazards.h"
#include "platform/sys/timer.h"
#include "sound/frame_sound.h"
#include "terrain/pte_interface.h"

// Reached through a variable, so another clock with the same signature can be put in its place.
uint32_t (*hazard_clock_ms)() = platform::system_time_ms;

namespace {

// The reading a live hazard_clock_reading holds.
bool hazard_reading_held = false;
// Meaningful only while hazard_reading_held is true.
uint32_t hazard_reading_ms = 0;

constexpr uint32_t hazard_gas_period_ms = 1000;
constexpr uint32_t hazard_smoke_period_ms = 3000;
constexpr int hazard_gas_damage = 5;
// Type codes that smoke when damaged.
constexpr int16_t hazard_smoking_types[] = {2, 3, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 22,
                                            23, 24, 25, 26, 27, 28, 32, 33};
// Over a planet these smoke close to the ground.
constexpr int16_t hazard_ground_smoke_types[] = {2, 3, 14, 17, 18, 25, 27, 28, 32, 33};
// Fire trails in space; fire and black smoke over a planet.
constexpr int hazard_space_smoke_kind = 2;
constexpr int hazard_surface_smoke_kind = 4;
// From this integrity up the smoke is held.
constexpr int16_t hazard_smoke_integrity = 75;

bool hazard_on_surface(const dynamic& o)
{
    return o.region != nullptr && o.region->surface_kind != 0;
}

// Judges the one loaded planet, not the object's region, so callers must also test that the object
// is on a surface.
bool hazard_gaseous_planet()
{
    return pte_planet != nullptr &&
           ((pte_planet->type != nullptr && pte_planet->type->gaseous == 1) || pte_planet->sky_layer == 1);
}

// True at most once a period; the last time is kept in the object's field.
bool hazard_due(int32_t& last, uint32_t period)
{
    const uint32_t now = hazard_reading_held ? hazard_reading_ms : hazard_clock_ms();
    // The unsigned difference stays right when the clock wraps: a last time of 4294967000 and a
    // reading of 200 give 496 ms.
    if (now - static_cast<uint32_t>(last) < period)
        return false;
    last = static_cast<int32_t>(now);
    return true;
}

void hazard_electricity(dynamic& o, bool on)
{
    if (o.model_instance != nullptr)
        o.model_instance->setElectricityTree(on);
}

void hazard_gas_hit(dynamic& o)
{
    const bool player = &o == player_craft;
    if (player) {
        queue_sound("DVV15.WAV", 1000);
        queue_sound("DVV7.WAV", 1000);
    }
    hazard_electricity(o, true);
    if (player) {
        queue_sound("DVV15.WAV", 1000);
        queue_sound("DVV4.WAV", 1000);
    }
    // The slot kinds have damage routines of their own, so they are tried first and take_damage
    // serves the rest.
    if (o.is_command_craft())
        o.damage_command_craft(hazard_gas_damage, true);
    else if (o.is_fighter_slot())
        o.damage_fighter_slot(hazard_gas_damage, true);
    else if (o.is_shuttle_slot())
        o.damage_shuttle_slot(hazard_gas_damage, true);
    else
        o.take_damage(hazard_gas_damage, nullptr, "Damage while in gaseous atmosphere", true, false);
}

// Reads objdef without a test; hazard_smokes checks it for null before calling.
template <size_t n>
bool hazard_type_listed(const dynamic& o, const int16_t (&types)[n])
{
    for (const int16_t type : types) {
        if (o.objdef->type == type)
            return true;
    }
    return false;
}

bool hazard_smokes(const dynamic& o)
{
    if (o.is_wrecked() || player_craft == nullptr || o.region != player_craft->region || o.objdef == nullptr)
        return false;
    return hazard_type_listed(o, hazard_smoking_types);
}

// The trail keeps to the view origin as the craft's other trails do.
void hazard_smoke_start(const dynamic& o, dvModel& model)
{
    const bool surface = hazard_on_surface(o);
    // Nothrow, so running out of memory costs only the smoke: damageSmoke stays null and the next
    // due check tries again.
    auto* const smoke = new (std::nothrow)
        dvFastSmokeContrail(surface ? hazard_surface_smoke_kind : hazard_space_smoke_kind, &model, &view_origin.x,
            &view_origin.y, &view_origin.z, surface, surface && hazard_type_listed(o, hazard_ground_smoke_types));
    if (smoke == nullptr)
        return;
    effects_manager.addEffect(smoke);
    model.damageSmoke = smoke;
}

// A repaired craft keeps its trail paused instead of losing it, so it can resume when integrity
// falls below 75 again.
void hazard_smoke_follow(const dynamic& o, dvFastContrail& smoke)
{
    if (o.integrity < hazard_smoke_integrity)
        smoke.resume();
    else
        smoke.pause();
}

}  // namespace

// Saves the outer state before taking a fresh reading, so readings can be nested.
hazard_clock_reading::hazard_clock_reading() : outer_held_(hazard_reading_held), outer_ms_(hazard_reading_ms)
{
    hazard_reading_ms = hazard_clock_ms();
    hazard_reading_held = true;
}

// Hands back what the constructor saved; nested readings must therefore end in reverse order, as
// scoped objects do.
hazard_clock_reading::~hazard_clock_reading()
{
    hazard_reading_held = outer_held_;
    hazard_reading_ms = outer_ms_;
}

void dynamic::gas_damage()
{
    // The test pilot of a debug session flies through gas unharmed.
    if (this == player_craft && debug_log != nullptr && debug_level < 2)
        return;
    const bool surface = hazard_on_surface(*this);
    const bool gaseous = hazard_gaseous_planet();
    // Switches the sparks off once the object has left the surface. In gas they stay on between
    // hits, since neither condition holds there.
    if (!surface || (!gaseous && is_cloaked()))
        hazard_electricity(*this, false);
    const int16_t type = objdef != nullptr ? objdef->type : -1;
    // A range test on the type codes: it covers whatever lies between OBJTYPE_TRANSPORT and
    // OBJTYPE_CARRIER, both included.
    if (!surface || !gaseous || type < OBJTYPE_TRANSPORT || type > OBJTYPE_CARRIER)
        return;
    // For these craft fp_anim holds the time of the last gas hit, which limits the damage to 5
    // points a second.
    if (hazard_due(fp_anim, hazard_gas_period_ms))
        hazard_gas_hit(*this);
}

void dynamic::update_damage_smoke()
{
    // The model is tested first, so an object without one does not use up its period. Smoke may
    // lag up to three seconds behind the integrity.
    if (model_instance == nullptr || !hazard_due(smoke_check_ms, hazard_smoke_period_ms))
        return;
    dvModel& model = *model_instance;
    const bool allowed = hazard_smokes(*this);
    // Integrity is not asked here: a sound craft gets a trail too, which hazard_smoke_follow
    // pauses in this same call.
    if (model.damageSmoke == nullptr && allowed)
        hazard_smoke_start(*this, model);
    if (model.damageSmoke == nullptr)
        return;
    if (allowed) {
        hazard_smoke_follow(*this, *model.damageSmoke);
        return;
    }
    // Deleting the trail takes it out of the model's slot.
    effects_manager.destroyEffect(model.damageSmoke);
}
