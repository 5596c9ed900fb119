/*
 * Carries a hit on one of the ship's own systems through to whatever depends on it.
 * GAMER_CLASS::damageSystem drives the sequence: reports are judged from the predicted health, the
 * record takes the damage, the hit spreads to rooms, stocks and craft in the bays, and a system
 * left below 15 then loses what it holds. The tables at the top map system ids to reports, rooms,
 * leaks and stocks, and the helpers walk them by id, so a system without a row simply has no
 * effect of that sort.
 */
#include "ship/ship_damage.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/item_defs.h"
#include "core/random_float.h"
#include "ship/gamer.h"
#include "ship/reports.h"
#include "ship/rooms.h"

namespace {

constexpr int damage_chief_engineer = 1;
constexpr int damage_combat_officer = 5;
constexpr int damage_tactical_officer = 8;

// Both limits equal critical_health and operational_health in ship_systems.cpp, so reports and
// losses set in at the same health at which the status changes there. Change them together.
constexpr int damage_critical = 15;
constexpr int damage_undamaged = 90;

constexpr int sys_engineering = 31;
constexpr int sys_first_fc_bay = 34;
constexpr int sys_last_fc_bay = 49;
constexpr int sys_shuttle_launch_bay = 58;
constexpr int sys_reactor_core = 54;
constexpr int sys_hull = 63;
constexpr int sys_shield = 64;

constexpr int fighter_hull_system = 15;
constexpr int shuttle_hull_system = 11;
constexpr int room_engine_room = 49;
constexpr int damage_bay_empty = 255;

// A hit that takes an undamaged system below its threshold is reported.
struct damage_threshold_report {
    int first;
    int last;
    // Compared with the health after a single hit, while the health before it must be 90 or more.
    // The row of system 31 reports a fall from 95 to 10 but not one from 60 to 10.
    int below;
    int speaker;
    int report;
};
constexpr std::array<damage_threshold_report, 6> damage_threshold_reports{{
    {7, 7, 90, damage_combat_officer, 279},
    {60, 60, 15, damage_combat_officer, 280},
    {sys_first_fc_bay, sys_last_fc_bay, 90, damage_combat_officer, 284},
    {sys_shuttle_launch_bay, sys_shuttle_launch_bay, 90, damage_combat_officer, 288},
    {sys_engineering, sys_engineering, 15, damage_chief_engineer, 437},
    {26, 26, 15, damage_tactical_officer, 234},
}};

// The first hit on the whole system and its fall into the critical range.
struct damage_guard_report {
    int system;
    int first_hit;
    int critical_speaker_report;
    int critical_chief_report;
};
constexpr std::array<damage_guard_report, 2> damage_guard_reports{{
    {sys_shield, 409, 242, 410},
    {sys_hull, 407, 244, 407},
}};

// The room whose persons every hit on the system reaches.
struct damage_room_of {
    int system;
    int room;
};
// The FC BAY systems have no row because damage_hit_effects computes their room from the id.
constexpr std::array<damage_room_of, 19> damage_rooms{{
    {1, 3}, {6, 5}, {8, 9}, {9, 10}, {10, 11}, {11, 12}, {16, 15}, {17, 17}, {19, 19}, {21, 20},
    {22, 21}, {25, 23}, {26, 24}, {28, 26}, {30, 29}, {sys_engineering, 30}, {55, 32},
    {sys_shuttle_launch_bay, 53}, {60, 54},
}};

// Radiation leaks into the room when the hit takes the system below the level.
struct damage_leak {
    int system;
    // Only a crossing counts. With level 65 a fall from 70 to 60 leaks, and a further fall from 60
    // to 50 does not leak again.
    int level;
    int room;
};
constexpr std::array<damage_leak, 6> damage_leaks{{
    {6, 65, 5}, {20, 50, 16}, {50, 65, room_engine_room}, {51, 50, room_engine_room},
    {52, 45, room_engine_room}, {sys_reactor_core, 75, room_engine_room},
}};

// What a hit can empty: weapon mounts, mine or probe launchers, or the bay of an item kind.
enum class damage_stock { mounts_low, mounts_high, mines, probes, bay_kind_0, bay_kind_1 };
struct damage_stock_of {
    int system;
    damage_stock stock;
};
constexpr std::array<damage_stock_of, 6> damage_stocks{{
    {21, damage_stock::bay_kind_0}, {22, damage_stock::bay_kind_1}, {25, damage_stock::mounts_low},
    {26, damage_stock::mines}, {28, damage_stock::mounts_high}, {30, damage_stock::probes},
}};

constexpr int medibay_system = 17;
constexpr int research_lab_system = 18;
constexpr int cloning_module_system = 23;
constexpr int medibay_item = 442;
constexpr std::array<int, 7> research_lab_items{435, 437, 438, 439, 441, 443, 444};

// The health after the hit is the caller's prediction, already floored at 0, because the record
// has not been changed yet at this point.
void damage_warnings(GAMER_CLASS& record, int id, int before, int after)
{
    for (const damage_guard_report& guard : damage_guard_reports) {
        if (guard.system != id)
            continue;
        // The two branches exclude each other: one hit from 100 down to 5 gives the first-hit
        // report and leaves out the critical ones.
        if (before == 100 && after < before) {
            report_once_on_station(record, damage_chief_engineer, guard.first_hit);
        } else if (before > damage_critical && after < damage_critical) {
            report_once_on_station(record, damage_tactical_officer, guard.critical_speaker_report);
            report_once_on_station(record, damage_chief_engineer, guard.critical_chief_report);
        }
    }
    for (const damage_threshold_report& row : damage_threshold_reports) {
        if (id >= row.first && id <= row.last && before >= damage_undamaged && after < row.below)
            report_once_on_station(record, row.speaker, row.report);
    }
}

// Empties the loaded places of a stock, each only when its random test passes unless all go.
void damage_empty_places(int16_t* places, int count, int p, bool all)
{
    for (int i = 0; i < count; ++i) {
        // The order of the tests saves draws: an empty place uses no random number, and neither
        // does a place when all is set.
        if (places[i] != no_item && (all || passes_percent(p)))
            places[i] = no_item;
    }
}

// An item's whole count goes on one passed test, so 40 units of the same item are kept or lost
// together.
void damage_empty_bay_kind(GAMER_CLASS& record, int kind, int p, bool all)
{
    // Without the item definitions no item can be matched to a bay kind, so the cargo stays as it
    // is.
    if (item_defs == nullptr)
        return;
    for (int item = 0; item < item_def_count; ++item) {
        if (record.cargo[item] > 0 && item_bay_kind(item_defs[item]) == kind && (all || passes_percent(p)))
            record.cargo[item] = 0;
    }
    // The counts were written directly rather than through addItems, so the bays are recomputed
    // once after the loop.
    record.recomputeBays();
}

void damage_empty_stock(GAMER_CLASS& record, damage_stock stock, int p, bool all)
{
    // The mounts are shared out by halves: system 25 empties the first half and system 28 the
    // second.
    const int half = gamer_weapon_mounts / 2;
    switch (stock) {
    case damage_stock::mounts_low:
        damage_empty_places(record.weaponLoad, half, p, all);
        break;
    case damage_stock::mounts_high:
        damage_empty_places(record.weaponLoad + half, half, p, all);
        break;
    case damage_stock::mines:
        damage_empty_places(record.mineLoad, gamer_launchers, p, all);
        break;
    case damage_stock::probes:
        damage_empty_places(record.probeLoad, gamer_launchers, p, all);
        break;
    case damage_stock::bay_kind_0:
        damage_empty_bay_kind(record, 0, p, all);
        break;
    case damage_stock::bay_kind_1:
        damage_empty_bay_kind(record, 1, p, all);
        break;
    }
}

// Called in two ways: with the hit's amount as the percentage for a partial loss, and with all set
// once the system is critical, where p no longer matters.
void damage_stocks_of(GAMER_CLASS& record, int id, int p, bool all)
{
    for (const damage_stock_of& row : damage_stocks) {
        if (row.system == id)
            damage_empty_stock(record, row.stock, p, all);
    }
}

bool shuttle_aboard(const SC_CLASS& shuttle)
{
    // Every state but these two counts as aboard, so a shuttle in engineering is hit along with
    // the launch bay.
    return shuttle.state != CRAFT_DEPLOYED && shuttle.state != CRAFT_DESTROYED;
}

// Engineering's damage slows every repair running on the ship and on the craft it holds.
void damage_slow_repairs(GAMER_CLASS& record, int amount)
{
    // The amount becomes that many extra ticks of work for each running repair. A suspended repair
    // keeps its count.
    const auto slow = [amount](ship_system* systems, int count) {
        for (int i = 0; i < count; ++i) {
            if (systems[i].status == system_status_under_repair)
                ship_system_add_work(systems[i], amount);
        }
    };
    slow(record.systems, gamer_ship_systems);
    for (FC_CLASS& fighter : record.fighters) {
        if (fighter.state == CRAFT_ENGINEERING)
            slow(fighter.systems, fighter_system_count);
    }
    for (SC_CLASS& shuttle : record.shuttles) {
        if (shuttle.state == CRAFT_ENGINEERING)
            slow(shuttle.systems, shuttle_system_count);
    }
    for (OC_CLASS& vehicle : record.vehicles) {
        if (vehicle.state == CRAFT_ENGINEERING)
            slow(vehicle.systems, vehicle_system_count);
    }
}

// The fighter standing in the bay of an FC BAY system; -1 when the bay is empty.
int damage_bay_fighter(const GAMER_CLASS& record, int id)
{
    // The id must already be known to lie in 34-49, since it becomes an index unchecked: 34 reads
    // place 0 and 49 reads place 15. Values too large for a fighter record, such as 255, mean an
    // empty bay.
    const int fighter = record.bayOrder[id - sys_first_fc_bay];
    return fighter < craft_records_per_kind ? fighter : -1;
}

void damage_hit_effects(GAMER_CLASS& record, int id, int before, int amount)
{
    // The record has already taken the damage, so this is the real new health, while the old one
    // must come from the caller.
    const int after = record.systems[id].health;
    for (const damage_room_of& row : damage_rooms) {
        if (row.system == id)
            damage_room(record, row.room, amount);
    }
    for (const damage_leak& leak : damage_leaks) {
        if (leak.system != id || before < leak.level || after >= leak.level)
            continue;
        if (LOCATION* const room = ship_room(record, leak.room))
            room->setCaps(ROOM_CONTAMINATED);
    }
    // The amount doubles as a percentage: a hit of 30 gives each loaded place or item a 30 percent
    // chance of being lost.
    damage_stocks_of(record, id, amount, false);
    if (id == sys_engineering)
        damage_slow_repairs(record, amount);
    if (id >= sys_first_fc_bay && id <= sys_last_fc_bay) {
        // A bay system's id is one above its room's id, so system 34 reaches the persons in room
        // 33.
        damage_room(record, id - 1, amount);
        if (const int fighter = damage_bay_fighter(record, id); fighter >= 0)
            record.damageFighterSystem(fighter, fighter_hull_system, amount);
    }
    if (id == sys_shuttle_launch_bay) {
        for (int a = 0; a < craft_records_per_kind; ++a) {
            if (shuttle_aboard(record.shuttles[a]))
                record.damageShuttleSystem(a, shuttle_hull_system, amount);
        }
    }
    if (id == sys_shield && before > 34 && record.systems[sys_reactor_core].health < 35)
        record.irradiateDeck(3);
}

void damage_remove_all(GAMER_CLASS& record, int item)
{
    record.addItems(item, -record.itemCount(item));
}

// Runs after each hit that leaves the system below 15, not just the one that crosses the line, so
// its steps must bear repeating. Stocks already emptied stay empty, and a bay marked 255 yields no
// fighter.
void damage_critical_effects(GAMER_CLASS& record, int id)
{
    damage_stocks_of(record, id, 0, true);
    switch (id) {
    case medibay_system:
        damage_remove_all(record, medibay_item);
        break;
    case research_lab_system:
        for (const int item : research_lab_items)
            damage_remove_all(record, item);
        break;
    case cloning_module_system:
        for (const auto& person : record.crew) {
            // Crew slots can be null, and a suspended cloning is lost just like a running one.
            if (person != nullptr && (person->getFlags() & (PERSON_CLONING | PERSON_CLONING_SUSPENDED)) != 0)
                person->die();
        }
        break;
    case 50:
    case 53:
        record.balancePower();
        break;
    case sys_shuttle_launch_bay:
        for (int a = 0; a < craft_records_per_kind; ++a) {
            if (shuttle_aboard(record.shuttles[a]))
                record.shuttleLost(a);
        }
        break;
    default:
        if (id >= sys_first_fc_bay && id <= sys_last_fc_bay) {
            if (const int fighter = damage_bay_fighter(record, id); fighter >= 0) {
                record.fighterLost(fighter);
                // An instant-action loss leaves the fighter's bay as it was.
                record.bayOrder[id - sys_first_fc_bay] = damage_bay_empty;
            }
        }
        break;
    }
}

}  // namespace

bool systems_crew_on_station(const GAMER_CLASS& record, int slot)
{
    const PERSON_CLASS* const person = record.crewMember(slot);
    return person != nullptr && person->isActive() && person->getAssignment() == ASSIGN_ON_STATION;
}

LOCATION* ship_room(GAMER_CLASS& record, int roomId)
{
    // The range is tested before the cast, because 65539 would otherwise wrap to 3 and pick a
    // different room.
    return roomId >= 0 && roomId <= INT16_MAX ? record.rooms.at(static_cast<int16_t>(roomId)) : nullptr;
}

void damage_room(GAMER_CLASS& record, int roomId, int amount)
{
    // Clamped to fit a byte; a plain cast would turn 300 into 44.
    if (LOCATION* const room = ship_room(record, roomId))
        room->damageOccupants(static_cast<uint8_t>(std::clamp(amount, 0, 255)));
}

int draw_below(int x)
{
    return x > 0 ? std::min(static_cast<int>(random_float(static_cast<float>(x))), x - 1) : 0;
}

bool passes_percent(int p)
{
    // The comparison is strict, so 0 percent fails even when the draw is exactly 0.
    return random_float(100.0f) < static_cast<float>(p);
}

void GAMER_CLASS::damageSystem(int id, int amount)
{
    // Only the ship's own systems are handled here, and one already at 0 is left alone, so neither
    // reports nor losses repeat for it.
    if (id < 0 || id >= gamer_ship_systems || systems[id].health <= 0)
        return;
    amount = std::clamp(amount, 0, 100);
    const int before = systems[id].health;
    // The reports go out before the hit reaches the rooms, where the persons who would speak them
    // may be standing.
    damage_warnings(*this, id, before, std::max(before - amount, 0));
    ship_system_apply_damage(systems[id], amount);
    damage_hit_effects(*this, id, before, amount);
    if (systems[id].health < damage_critical)
        damage_critical_effects(*this, id);
    // Comes last so that it works from the state after all damage and losses.
    updateCondition();
}
