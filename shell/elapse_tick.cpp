/*
 * Advances the ship's record by one periodic tick and brings the record and the craft slots back
 * into agreement. The pre-tick notes the commander's location and copies fighter fuel into the
 * record, the middle step runs the record's tick and acts on what it reports, and the post-tick
 * refreshes the deployed slots and the court-martial notice. They must run in the order of
 * run_twelve_second_tick, since the middle step compares against what the pre-tick stored. They
 * share gamer and craft_slots and do nothing while gamer or the player's craft is null.
 */
#include "shell/elapse_tick.h"

#include <algorithm>
#include <cstdio>

#include "core/diagnostics.h"
#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/random.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "mission/script_triggers.h"
#include "objects/craft_slots.h"
#include "shell/frame_loop.h"
#include "shell/front_switch.h"
#include "ship/atv_records.h"
#include "ship/comm_messages.h"
#include "ship/gamer.h"
#include "ship/player_frame.h"
#include "ship/screens.h"
#include "ship/team_record.h"
#include "world/slot_launch.h"
#include "world/transitions.h"

int16_t commander_location_before_tick = -1;

namespace {

constexpr int elapse_core_failure = 5;
constexpr int32_t elapse_overheat_heat = 379980;
constexpr int elapse_overheat_chance = 20;
// Room purposes in the order the overheat looks for one that can take nobody.
constexpr int elapse_overheat_purposes[] = {1, 2, 0, 3};
constexpr int16_t elapse_team_deployed = 10;
constexpr int16_t elapse_team_held = 9;
constexpr int elapse_location_on_station = 3;
constexpr int elapse_fighter_bay_location = 59;
constexpr int elapse_shuttle_bay_location = 75;
constexpr int16_t elapse_status_left_with_craft = 4;
constexpr int32_t elapse_fuel_per_percent = 1000000;
constexpr int elapse_engines_system = 52;
constexpr int elapse_hull_system = 63;
constexpr int32_t elapse_full_shield_upgrade_max = 5000;
constexpr int elapse_full_shield_upgrade = 4;

craft_slot& elapse_slot(int n)
{
    return craft_slots[n];
}

bool elapse_deployed(int n)
{
    return elapse_slot(n).deploy_state == 1;
}

// A room purpose whose room can still take a person is not yet irradiated.
bool room_open(GAMER_CLASS& record, int purpose)
{
    return !record.deckIrradiated(purpose);
}

void overheat_room(GAMER_CLASS& record)
{
    // The heat is tested first, so a random number is drawn only above the limit; the deck search
    // then goes ahead in about one tick out of 20.
    if (elapse_slot(0).reactor_heat <= elapse_overheat_heat || game_rand() % elapse_overheat_chance != 0)
        return;
    for (const int purpose : elapse_overheat_purposes) {
        if (!room_open(record, purpose)) {
            record.irradiateDeck(purpose);
            return;
        }
    }
}

// Pending minutes of a time skip run through the record's tick, one minute per five calls, after
// the call every tick makes.
int elapse_take_pending_minutes(GAMER_CLASS& record)
{
    // A negative count is treated as 0, which leaves the single regular call. Three pending
    // minutes give 3 * 5 + 1 = 16 calls.
    const int minutes = std::max<int>(record.pendingMinutes, 0);
    // The game minute moves on by the whole skip before the first of the calls runs, and clearing
    // the pending count keeps the next tick from adding it again.
    game_minute += minutes;
    record.pendingMinutes = 0;
    return minutes * ms_per_game_minute / twelve_second_tick_ms + 1;
}

// Deployed ground units hold still for the tick unless they stand landed on a surface with no
// move pending; returns which were held.
uint16_t hold_deployed_teams()
{
    // One bit per unit: units 0 and 3 held give 9. release_held_teams needs this mask to tell them
    // from teams that were in the held state already.
    uint16_t held = 0;
    for (int unit = 0; unit < atv_unit_count; ++unit) {
        const dynamic* const object = elapse_slot(0).atv_units[unit];
        TEAM_CLASS* const team = atv_record_at(unit);
        if (object == nullptr || team == nullptr || team->state != elapse_team_deployed)
            continue;
        // Standing needs all four: a region, a surface in it, the lowest bit of the landed mark,
        // and a negative nav_region, which means no move is pending.
        const bool standing = object->region != nullptr && object->region->surface_kind != 0 &&
                              (object->landed_mark & 1) != 0 && object->nav_region < 0;
        if (!standing) {
            team->state = elapse_team_held;
            held |= static_cast<uint16_t>(1u << unit);
        }
    }
    return held;
}

void release_held_teams(uint16_t held)
{
    for (int unit = 0; unit < atv_unit_count; ++unit) {
        TEAM_CLASS* const team = atv_record_at(unit);
        // The state is tested again because the tick may have changed it in the meantime; such a
        // team keeps its new state.
        if ((held & (1u << unit)) != 0 && team != nullptr && team->state == elapse_team_held)
            team->state = elapse_team_deployed;
    }
}

void announce_commander_on_station()
{
    // The message marks the arrival, so it is sent when the location is 3 now and was something
    // else before the tick. Staying on station repeats nothing.
    if (commander_location() != elapse_location_on_station ||
        commander_location_before_tick == elapse_location_on_station)
        return;
    char text[128];
    std::snprintf(text, sizeof text, "%s %s", player_name(), text_lookup("MAINLOOP_CMDR_ONSTATION"));
    comm_message(0, text, nullptr, 500, 15, 4);
}

// Craft whose record was stolen take off on their own; true when the commander was aboard one.
bool launch_stolen_craft(const GAMER_CLASS& record)
{
    bool commander_left = false;
    // Read once before any launch, so the comparisons below use the place the commander was in
    // when the craft took off.
    const int commander_at = commander_location();
    for (int i = 0; i < craft_records_per_kind; ++i) {
        // Record i maps to slot i + 17 and location i + 75 for shuttles, and to slot i + 1 and
        // location i + 59 for fighters. The deploy state becomes nonzero before the launch, and
        // while it stays so a later tick does not launch the craft again.
        if (record.shuttles[i].state == CRAFT_STOLEN && elapse_slot(i + 17).deploy_state == 0) {
            elapse_slot(i + 17).deploy_state = 4;
            launch_shuttle_slot(i);
            commander_left = commander_left || commander_at == i + elapse_shuttle_bay_location;
        }
        if (record.fighters[i].state == CRAFT_STOLEN && elapse_slot(i + 1).deploy_state == 0) {
            elapse_slot(i + 1).deploy_state = 4;
            launch_fighter_slot(i);
            commander_left = commander_left || commander_at == i + elapse_fighter_bay_location;
        }
    }
    return commander_left;
}

// The command craft's efficiencies, hull and shield follow the upgrades and the ship's systems.
void refresh_command_craft(GAMER_CLASS& record)
{
    craft_slot& ship = elapse_slot(0);
    // Each upgrade level adds 100 to the percentage, so level 2 with reactor power 85 gives 285.
    ship.system_level_b = static_cast<int16_t>(record.upgradeLevel[0] * 100 + record.reactorPower());
    ship.system_level_a = static_cast<int16_t>(record.upgradeLevel[1] * 100 + record.systems[elapse_engines_system].health);
    if (ship.objdef == nullptr)
        return;
    // Levels add half the base hull each: a base of 1000 gives 1000 at level 0, 1500 at level 1
    // and 2000 at level 2.
    const int32_t hull_max = (record.upgradeLevel[2] + 2) * ship.objdef->hull_max / 2;
    if (hull_max != ship.hull_max) {
        // A changed maximum repairs the hull system, and this has to come before the hull is
        // worked out below, so that the new hull starts full.
        ship_system_set_health(elapse_hull_system, 100);
        ship.hull_max = hull_max;
    }
    // The hull is derived from the system's health on every refresh: a maximum of 1500 at 40
    // percent gives 600. A value written straight to the slot's hull does not last.
    ship.hull = ship.hull_max * record.systems[elapse_hull_system].health / 100;
    const int32_t shield_max = record.upgradeLevel[3] == elapse_full_shield_upgrade
                                   ? elapse_full_shield_upgrade_max
                                   : (record.upgradeLevel[3] + 2) * ship.objdef->shield_max / 2;
    // The shield is refilled only when its maximum changes; otherwise its present charge is kept.
    if (shield_max != ship.shield_max)
        ship.shield_max = ship.shield = shield_max;
}

void court_martial_notice(const GAMER_CLASS& record)
{
    craft_slot& ship = elapse_slot(0);
    if (record.status != player_status_court_martial) {
        ship.status_notice_minute = 0;
        return;
    }
    if (ship.status_notice_minute == 0) {
        set_active_screen(screen_comm_link, "M", screen_flight);
        // A nonzero minute means the notice was shown, so the screen opens once per court martial.
        // The added 1 keeps the mark nonzero even at clock 0, and the branch above clears it when
        // the status changes.
        ship.status_notice_minute = static_cast<int32_t>(record.clock) + 1;
    }
}

}  // namespace

void ship_system_set_health(int system, int percent)
{
    // Calls without a record or with a system out of range are ignored. The percentage is stored
    // in 8 signed bits, so it must not exceed 127.
    if (gamer != nullptr && system >= 0 && system < gamer_ship_systems)
        gamer->systems[system].health = static_cast<int8_t>(percent);
}

void elapse_pre_tick()
{
    if (player_craft == nullptr || gamer == nullptr)
        return;
    const int at = commander_location();
    // A negative location is not stored, so the last known place remains the one to compare with.
    if (at >= 0)
        commander_location_before_tick = static_cast<int16_t>(at);
    for (int i = 0; i < craft_records_per_kind; ++i) {
        // Fuel of 85000000 becomes a charge of 85. It is copied ahead of the record's tick, which
        // then runs with the present figure.
        if (elapse_deployed(i + 1))
            gamer->fighters[i].charge = static_cast<int16_t>(elapse_slot(i + 1).fuel / elapse_fuel_per_percent);
    }
}

void dvf_elapse_time()
{
    if (player_craft == nullptr || gamer == nullptr)
        return;
    overheat_room(*gamer);
    const int steps = elapse_take_pending_minutes(*gamer);
    script_fire_region_clear();
    const uint16_t held = hold_deployed_teams();
    bool core_failed = false;
    // The tick stands left of the || so that it runs on every step, even after a core failure;
    // with the operands swapped, the first failure would skip the remaining minutes.
    for (int step = 0; step < steps; ++step)
        core_failed = gamer->tick() == elapse_core_failure || core_failed;
    // The teams get their state back before the transit and the profile save below, so neither
    // runs while they are marked as held.
    release_held_teams(held);
    if (core_failed)
        transit_to_command_craft();
    announce_commander_on_station();
    if (launch_stolen_craft(*gamer)) {
        set_active_screen(screen_comm_link, "S", screen_flight);
        gamer->status = elapse_status_left_with_craft;
        // Leaving with a stolen craft is saved to profile slot 0 at once, except in instant
        // action.
        if (gamer->gameMode != game_mode_instant_action)
            profile_save(0);
    }
}

void elapse_post_tick()
{
    if (player_craft == nullptr || gamer == nullptr)
        return;
    if (debug_log != nullptr && debug_level > 1)
        std::fprintf(debug_log, "after elapse_time, gamer->status is %d\n", gamer->status);
    for (int n = 0; n <= 48; ++n) {
        if (elapse_deployed(n))
            elapse_slot(n).build_missile_load();
    }
    if (elapse_deployed(0))
        refresh_command_craft(*gamer);
    court_martial_notice(*gamer);
}

void run_twelve_second_tick()
{
    elapse_pre_tick();
    dvf_elapse_time();
    elapse_post_tick();
}
