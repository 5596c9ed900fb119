// The frames after a destruction: a wreck breaks apart, explodes and throws its fragments, then
// counts down to its removal; a person dies and lies burning.
#include <cstdio>
#include <new>

#include "ai/item_manager.h"
#include "core/object_types.h"
#include "core/random.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "effects/effects_manager.h"
#include "effects/model_effects.h"
#include "model/dv_model.h"
#include "model/redraw_passes.h"
#include "objects/dynamic.h"
#include "objects/type_tables.h"
#include "sound/frame_sound.h"

namespace {

// The break-apart clock runs ten times faster than the game, so its thousands are tenths of a
// second and the counter reaches the vanished status after 12.6 s.
constexpr int wreck_clock_per_ms = 10;
constexpr int wreck_clock_per_count = 1000;
constexpr int wreck_type_white_flash = 39;
constexpr int wreck_white_flash_ms = 6000;
constexpr uint32_t wreck_white = 0xFFFFFF00u;
constexpr int32_t wreck_ms_per_minute = 60000;

// A clock from more than 126 counts past the start: a long frame may step over the vanished
// status or wrap the byte, so the count is compared before it is stored.
int8_t wreck_counter_status(int clock, int start)
{
    const int count = (clock - start) / wreck_clock_per_count;
    if (count >= STATUS_VANISHED)
        return STATUS_VANISHED;
    const int8_t status = static_cast<int8_t>(count);
    return status == STATUS_ACTIVE ? STATUS_DESTROYED : status;
}

// The break-apart of a rebuilt type leaves no smoke trails behind its pieces.
void wreck_advance_clock(dvModel& model, bool rebuilt, int dt)
{
    const uint8_t trails = redraw_pass_flags[redraw_pass_trails];
    if (rebuilt)
        redraw_pass_flags[redraw_pass_trails] = 0;
    model.advanceBreakApart(dt);
    redraw_pass_flags[redraw_pass_trails] = trails;
}

void wreck_explosion(dynamic& wreck, const objdef& type, dvModel& model)
{
    const char* const file = xpl_file_for_type(type);
    if (model.attachedEffect() != nullptr || file == nullptr)
        return;
    auto* const explosion = new (std::nothrow)
        dvFastComplexExplosion(wreck.region != nullptr && wreck.region->surface_kind != 0, &model, file);
    if (explosion == nullptr)
        return;
    effects_manager.addEffect(explosion);
    model.setAttachedEffect(explosion);
    // Drawn with the model's effects, which capture where the model is.
    model.addEffect(explosion);
}

void wreck_end_step(dynamic& wreck, const objdef& type, dvModel& model)
{
    if (type.type == OBJTYPE_GRENADE) {
        wreck.smoke_grenade_effect();
    } else if (type.type == wreck_type_white_flash) {
        screen_flash_ms = wreck_white_flash_ms;
        screen_flash_colour = wreck_white;
    } else {
        wreck_explosion(wreck, type, model);
        wreck.blast_fragments();
    }
    if (objdef_is_rebuilt(type)) {
        wreck.dormant_ms = type.dormant_ms * wreck_ms_per_minute;
        wreck.apply_damage_skin();
    }
}

void wreck_person_step(dynamic& person)
{
    // A person without its equipment has no death to play.
    if (person.status > 0 || person.items == nullptr)
        return;
    if (person.items->isDead()) {
        person.status = 0;
        person.body_burn_effect();
        return;
    }
    if (person.items->isDying())
        return;
    person.items->die();
    char cry[24];
    std::snprintf(cry, sizeof cry, "player_death%d.wav", game_rand() % 3 + 1);
    play_sound(cry, nullptr, &person, 0, 1.0f, 0);
}

}  // namespace

void dynamic::destroyed_step(int ms)
{
    if (status == STATUS_ACTIVE || status == STATUS_VANISHED || status == STATUS_STOWED)
        return;
    const ::objdef* const type = type_record();
    if (type == nullptr)
        return;
    if (objdef_is_person(*type)) {
        wreck_person_step(*this);
        return;
    }
    // A wreck without a model has nothing to break; the region's ageing counts it down.
    if (model_instance == nullptr)
        return;
    dvModel& model = *model_instance;
    const int dt = wreck_clock_per_ms * ms;
    const int before = model.debrisClock;
    wreck_advance_clock(model, objdef_is_rebuilt(*type), dt);
    // A break-apart that never started runs its end at once, and starts the clock by hand.
    const bool never_started = model.debrisClock == before;
    if (never_started)
        model.debrisClock = before + dt;
    const int after = model.debrisClock;
    if (never_started || (before < model.debrisEnd && after >= model.debrisEnd))
        wreck_end_step(*this, *type, model);
    status = wreck_counter_status(after, model.debrisCountBase);
}
