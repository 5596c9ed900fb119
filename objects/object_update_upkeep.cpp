/*
 * Applies the slow changes of an object's condition, entered through update_upkeep. Low integrity
 * disables the object and starts its abandonment countdown, and the shield and the four levels
 * behind integrity grow back one point at a time. The pace comes from the shared phase timers,
 * which are only read here. The disabling checks come before repair, and upkeep_after_repair
 * undoes them once integrity is back at the same thresholds.
 */
#include <cstdint>

#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/random.h"
#include "objects/dynamic.h"
#include "objects/object_update_steps.h"
#include "world/contact_list.h"

namespace {

// Below 15 an object is disabled, and from 15 upwards a repair enables it again, so no value
// satisfies both tests.
constexpr int16_t upkeep_disable_below = 15;
constexpr int16_t upkeep_cloak_integrity = 45;
// dynamic.ai_flags bits of an object that cloaks when hurt.
constexpr uint8_t upkeep_cloaks_when_hurt = 0x3;
// dynamic.derelict: abandoned, and kept abandoned when repaired.
constexpr uint8_t upkeep_abandoned = 0x1;
constexpr uint8_t upkeep_stays_abandoned = 0x2;
// An index into the same phase timers as the shield table, which uses 0 to 6.
constexpr int upkeep_repair_timer = 7;

struct upkeep_shield_timer {
    int16_t type;
    int timer;
};

// Phase timer (index) by which each kind of ship regains a shield point; every other type 6.
constexpr upkeep_shield_timer upkeep_shield_timers[] = {
    {OBJTYPE_SHUTTLE, 5}, {OBJTYPE_TRANSPORT, 4}, {OBJTYPE_FIGHTER, 3},
    {OBJTYPE_CRUISER, 2}, {OBJTYPE_CARRIER, 1},   {OBJTYPE_STATION, 0},
};
constexpr int upkeep_default_shield_timer = 6;

// Types that repair themselves.
constexpr int16_t upkeep_self_repairing[] = {OBJTYPE_TRANSPORT, OBJTYPE_CRUISER, OBJTYPE_CARRIER, OBJTYPE_BASE,
                                             OBJTYPE_STATION};
// Types whose abandoned mark stays through repairs.
constexpr int16_t upkeep_stays_derelict[] = {OBJTYPE_CARGO, OBJTYPE_MINE, OBJTYPE_PROBE};

template <size_t N>
bool upkeep_listed(const int16_t (&types)[N], int16_t type)
{
    for (const int16_t t : types) {
        if (t == type)
            return true;
    }
    return false;
}

// The comparison is strict and does not reset the timer, so several objects asking in the same
// frame can all get a point.
bool upkeep_timer_passed(int timer)
{
    return phase_timers[timer] > phase_timer_periods[timer];
}

int upkeep_shield_timer_of(int16_t type)
{
    for (const upkeep_shield_timer& entry : upkeep_shield_timers) {
        if (entry.type == type)
            return entry.timer;
    }
    return upkeep_default_shield_timer;
}

void upkeep_regenerate_shield(dynamic& o)
{
    // A shield at zero does not grow here; the way back from zero is the occasional point given by
    // upkeep_self_repair.
    if (o.shield != 0 && o.shield < o.shield_max && upkeep_timer_passed(upkeep_shield_timer_of(o.objdef->type)))
        ++o.shield;
}

bool upkeep_needs_repair(const dynamic& o)
{
    // Integrity 0 does not count as damage, but a disabled or abandoned object still qualifies
    // through the other two tests.
    const bool damaged = o.integrity < 100 && o.integrity != 0;
    return damaged || o.disabled != 0 || (o.derelict & upkeep_abandoned) != 0;
}

void upkeep_raise_a_level(dynamic& o)
{
    uint8_t* const levels[] = {&o.level_a, &o.level_b, &o.health, &o.level_c};
    // The pick ignores how full a level is, so a step that lands on a level of 100 changes
    // nothing.
    uint8_t& level = *levels[game_rand() % 4];
    if (level < 100)
        ++level;
}

void upkeep_after_repair(dynamic& o, int16_t integrity_before)
{
    const int16_t type = o.objdef->type;
    const int16_t crewed_again = type == OBJTYPE_STATION ? 30 : 20;
    // The masked value must be exactly 0x1: flags of 0x3 keep the mark. Since a disabled ship is
    // enabled from 15 but the mark goes at 20, or 30 for a station, it can be working and still
    // abandoned in between.
    if ((o.derelict & (upkeep_abandoned | upkeep_stays_abandoned)) == upkeep_abandoned && o.integrity >= crewed_again &&
        !upkeep_listed(upkeep_stays_derelict, type))
        o.derelict &= static_cast<uint8_t>(~upkeep_abandoned);
    if (o.disabled != 0 && o.integrity >= upkeep_disable_below) {
        o.set_disabled(false);
        o.abandon_ms = 0;
        contact_refresh_colour(&o);
    }
    // Needs a crossing in this very step, such as 44 to 45, so later repairs above the threshold
    // do not start the cloak again.
    if ((o.ai_flags & upkeep_cloaks_when_hurt) != 0 && integrity_before < upkeep_cloak_integrity &&
        o.integrity >= upkeep_cloak_integrity)
        o.cloak_begin();
}

// Crews of big ships mend one level a step; a ship whose shield is down mostly recharges it first.
void upkeep_self_repair(dynamic& o)
{
    if (!upkeep_listed(upkeep_self_repairing, o.objdef->type) || o.anomaly != nullptr || !upkeep_needs_repair(o) ||
        !upkeep_timer_passed(upkeep_repair_timer))
        return;
    // With the shield at zero, one step in five gives it its first point instead of raising a
    // level; after that upkeep_regenerate_shield takes over.
    if (o.shield_max != 0 && o.shield == 0 && game_rand() % 5 == 0) {
        ++o.shield;
        return;
    }
    // Must be read before update_integrity runs, or the cloak threshold crossing could not be
    // detected.
    const int16_t before = o.integrity;
    upkeep_raise_a_level(o);
    o.update_integrity();
    upkeep_after_repair(o, before);
}

void upkeep_activity(dynamic& o, int ms)
{
    if (o.activity == 0)
        return;
    // The extra 1 keeps the count moving when ms is below 4. At 16 ms a step adds 5, so a count of
    // 1 returns to 0, meaning idle, on the 51st step.
    const int next = o.activity + 1 + ms / 4;
    o.activity = static_cast<uint8_t>(next > 255 ? 0 : next);
}

}  // namespace

void update_upkeep(dynamic& o, int ms)
{
    if (o.status != STATUS_ACTIVE) {
        o.derelict &= static_cast<uint8_t>(~upkeep_abandoned);
        o.activity = 0;
        return;
    }
    const uint8_t was_disabled = o.disabled;
    // Disabled once: disabling again would clear the abandoned mark and restart the countdown,
    // so a derelict would never be removed nor captured.
    if (o.integrity < upkeep_disable_below && o.disabled == 0) {
        o.set_disabled(true);
        o.effects_stop();
        o.start_abandon_countdown();
    }
    if ((o.ai_flags & upkeep_cloaks_when_hurt) != 0 && o.integrity < upkeep_cloak_integrity &&
        (o.cloak == 1 || o.cloak == 2))
        o.cloak_end();
    // Covers disabling only; re-enabling happens later in this call, and upkeep_after_repair
    // refreshes the colour itself.
    if (o.disabled != was_disabled)
        contact_refresh_colour(&o);
    if (!o.in_player_fleet() || o.slot > 66) {
        upkeep_regenerate_shield(o);
        upkeep_self_repair(o);
    }
    upkeep_activity(o, ms);
}
