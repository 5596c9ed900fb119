/*
 * Keeps the definitions of the system kinds and works on single system records: their health,
 * status, damage and repair clock. load_systems_ini fills one shared table, which damage and
 * repair read through system_def_of and which is null until then. ship_system_start_repair turns
 * missing health into ticks, and ship_system_repair_tick then moves the health towards the target,
 * one tick per call. Damage in between shifts the running repair downwards instead of stopping it,
 * and has a further repair requested at the end.
 */
#include "ship/ship_systems.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>
#include <string>

#include "core/data_error_log.h"
#include "core/definition_reader.h"
#include "core/random.h"
#include "core/text_table.h"
#include "ship/gamer.h"
#include "ship/repair_services.h"

// Null means not loaded. Pointers handed out by system_def_of become invalid once system_defs_free
// has run.
SystemDef* system_defs = nullptr;

const char* const SYSTEM_STATUS_TEXTS[system_status_text_count] = {
    "NOT SCHEDULED", "OPERATIONAL", "DAMAGED", "DESTROYED", "UNDER REPAIR", "SUSPENDED",
    "READY",         "READYING",    "ENGINEERING", "OFFLINE", "DEPLOYED", "AUTO",
    "MANUAL",        "DESTROYED",   "DEPLOYED", "DESTROYED", "STOLEN",
};

namespace {

// The position in the list is the kind: 0-64 for the ship, 65-80 for a fighter, 81-92 for a
// shuttle and 93-106 for a vehicle. The data lines of systems.ini are matched by the same order,
// so an entry can't be moved alone.
const char* const system_kind_names[system_kind_count] = {
    // the capital ship
    "BRIDGEVIEWER", "BRIDGE", "NAVITRON COMPUTER", "MAIN COMPUTER", "COMMLINK COMPUTER",
    "AUX. LIFE SUPPORT", "TRANSPORTER ROOM", "OPERATIONS", "PERSONNEL QTRS 1", "TROOP QTRS",
    "PERSONNEL QTRS 2", "GUEST QTRS", "TACTICAL COMPUTER", "WEAPONS COMPUTER", "MAIN LIFE SUPPORT",
    "LOGISTIX COMPUTER", "OFFICERS QTRS", "MEDIBAY", "RESEARCH LAB", "DETENTION HOLD",
    "CLOAKING SYSTEM", "CARGO BAY 1", "CARGO BAY 2", "CLONING MODULE", "ION-DISRUPTOR ARRAY",
    "WEAPONS POD 1", "MINE LAUNCH BAY", "PRIMARY TURRET ARRAY", "WEAPONS POD 2",
    "TRACTOR BEAM CONTROL", "PROBE LAUNCH BAY", "ENGINEERING", "FC CHARGER 1", "FC CHARGER 2",
    "FC BAY 1", "FC BAY 2", "FC BAY 3", "FC BAY 4", "FC BAY 5", "FC BAY 6", "FC BAY 7", "FC BAY 8",
    "FC BAY 9", "FC BAY 10", "FC BAY 11", "FC BAY 12", "FC BAY 13", "FC BAY 14", "FC BAY 15",
    "FC BAY 16", "N/REACTOR COOLING SYSTEM", "N/REACTOR", "ENGINE", "S/REACTOR", "N/REACTOR CORE",
    "FLIGHT DECK", "SOLAR PANEL 1", "AUXILIARY CHARGER", "SHUTTLE LAUNCH BAY", "SOLAR PANEL 2",
    "TROOP DEPLOYMENT BAY", "SECONDARY TURRET ARRAY", "AUXILIARY TURRET ARRAY", "HULL/ARMOR",
    "SHIELD",
    // a fighter
    "HEADS UP DISPLAY", "INBOUND LAUNCH DISPLAY", "ELECTROMAGNETICDISRUPTOR",
    "COMPUTER VIDEO DISPLAY", "COMMUNICATIONS", "WEAPON PODS", "NUCLEAR REACTOR", "ENGINE",
    "SHIELD", "MAIN LIFE SUPPORT", "MAIN COMPUTER", "GUN", "NAVIGATION COMPUTER",
    "HULL INTEGRITY DISPLAY", "TACSCAN COMPUTER", "HULL/ARMOR",
    // a shuttle
    "HEADS UP DISPLAY", "COMPUTER VIDEO DISPLAY", "COMMUNICATIONS", "NUCLEAR REACTOR", "ENGINE",
    "NAVIGATION COMPUTER", "HULL INTEGRITY DISPLAY", "TACSCAN COMPUTER", "MAIN COMPUTER",
    "MAIN LIFE SUPPORT", "TRACTOR BEAM", "HULL/ARMOR",
    // a ground vehicle
    "HEADS UP DISPLAY", "INBOUND LAUNCH DISPLAY", "COMPUTER VIDEO DISPLAY", "COMMUNICATIONS",
    "WEAPON PODS", "NUCLEAR REACTOR", "ENGINE", "NAVIGATION COMPUTER", "GUN",
    "HULL INTEGRITY DISPLAY", "TACSCAN COMPUTER", "MAIN COMPUTER", "MAIN LIFE SUPPORT",
    "HULL/ARMOR",
};

// A data line is read up to this many characters: the count at column 3, then 20 components
// and the repair time every 4 columns from column 7, each a 3-character field.
constexpr std::size_t system_line_width = 92;
constexpr std::size_t system_field_width = 3;

// Below this health a system is critical: destroyed, red and without output.
constexpr int critical_health = 15;
// Health from 15 to 89 therefore counts as damaged.
constexpr int operational_health = 90;

int8_t clamp_health(int value)
{
    return static_cast<int8_t>(std::clamp(value, 0, 100));
}

int8_t lowered(int8_t value, int amount)
{
    return static_cast<int8_t>(std::max(0, value - amount));
}

void read_system_line(std::string_view line, int kind, SystemDef& definition)
{
    line = line.substr(0, system_line_width);
    int count = column_decimal(line, 3, system_field_width);
    // The count limits the component loop and thereby the slot table in damage_components, so a
    // bad value is logged and clamped, and reading goes on: 25 becomes 20.
    if (count < 0 || count > system_component_max) {
        log_fatal_error("SYSTEMS.INI: component count " + std::to_string(count) + " of system " +
                        std::to_string(kind) + " cut to 0-20");
        count = std::clamp(count, 0, system_component_max);
    }
    definition.component_count = static_cast<int16_t>(count);
    // All 20 fields are stored whatever the count says; damage_components stops at the count.
    for (int i = 0; i < system_component_max; ++i)
        definition.components[i] = static_cast<int16_t>(column_decimal(line, 7 + 4 * i, system_field_width));
    definition.repair_time = static_cast<int16_t>(column_decimal(line, 87, system_field_width));
}

// Components that are hard to break take more hits.
int component_weight(int item)
{
    // The weight is the number of hits a component can take. 5 is also the most the slot table in
    // damage_components has room for, so a larger weight needs a larger table.
    if (item >= 83 && item <= 94)
        return 5;
    if (item == 186 || item == 128 || item == 139 || item == 181 || item == 248)
        return 3;
    return 1;
}

// Spreads a hit over the components in proportion to the weight they have left: one with five free
// units is five times as likely to be drawn as one with a single unit.
void damage_components(ship_system& system, int amount)
{
    const SystemDef* const definition = system_def_of(system.kind);
    if (definition == nullptr)
        return;
    // One slot per unit of free weight, holding the recipe entry; 0 marks a slot already hit.
    int table[system_component_max * 5];
    int free = 0;
    int total = 0;
    // Entry 0 is left out and dealt with at the end, which frees the value 0 to mark a used slot.
    for (int i = 1; i < definition->component_count; ++i) {
        const int weight = component_weight(definition->components[i]);
        total += weight;
        // A component of weight 5 that was already hit twice adds only three slots.
        for (int w = std::max<int>(0, system.component_damage[i]); w < weight; ++w)
            table[free++] = i;
    }
    if (free == 0)
        return;
    // Adding 140 before dividing by 150 rounds up in nearly all cases: 20 free units and an amount
    // of 30 give 740 / 150 = 4. Only a product below 10 comes out as 0.
    int hits = (free * amount + 140) / 150;
    // The first damage to a system with no hits so far breaks at least one unit, however small it
    // is.
    if (hits == 0 && free == total)
        hits = 1;
    // Needed for the draw below to end: with more hits than free slots it would search for ever
    // among slots that are all 0.
    hits = std::min(hits, free);
    for (int hit = 0; hit < hits; ++hit) {
        int slot = 0;
        do {
            // The generator's maximum would land one past the table.
            slot = std::min(game_rand() * free / 32767, free - 1);
        } while (table[slot] == 0);
        ++system.component_damage[table[slot]];
        table[slot] = 0;
    }
    if (definition->components[0] != system_component_none)
        system.component_damage[0] = 1;
}

}  // namespace

int load_systems_ini()
{
    if (system_defs != nullptr)
        return 0;
    LineFile file;
    // The file is opened before the table is allocated, so a failed open leaves the pointer null
    // and a later call can try again.
    if (file.open("systems.ini") != 0)
        return 1;
    system_defs = new (std::nothrow) SystemDef[system_kind_count]();
    if (system_defs == nullptr) {
        log_out_of_memory();
        return 1;
    }
    // The names are set before any line is read, so a file that ends early still leaves every kind
    // named.
    for (int kind = 0; kind < system_kind_count; ++kind)
        copy_field(system_kind_names[kind], system_defs[kind].name);
    std::string_view line;
    for (int kind = 0; kind < system_kind_count && file.nextLine(line);) {
        // A comment line does not use up a kind. Any other line does, even an empty one, so an
        // extra line would shift all the definitions after it.
        if (!line.empty() && line[0] == ';')
            continue;
        read_system_line(line, kind, system_defs[kind]);
        ++kind;
    }
    return 0;
}

void system_defs_free()
{
    delete[] system_defs;
    system_defs = nullptr;
}

int16_t system_def_repair_time(const SystemDef& definition)
{
    return definition.repair_time;
}

const SystemDef* system_def_of(int kind)
{
    if (system_defs == nullptr || kind < 0 || kind >= system_kind_count)
        return nullptr;
    return &system_defs[kind];
}

void ship_system_init(ship_system& system, int16_t id, int16_t kind)
{
    system = ship_system{};
    system.status = system_status_operational;
    system.health = 100;
    system.system_id = id;
    system.kind = kind;
    // This field holds the housing room's id, and room ids start at 0, so -1 names no room.
    system.reserved_b = -1;
}

// Makes the system as good as new while keeping what ties it to its place: the id, the kind, the
// room and the output factor.
void ship_system_reset(ship_system& system)
{
    system.status = system_status_operational;
    system.health = 100;
    system.assignment_time = 0;
    system.repair_start_health = 0;
    system.repair_target = 0;
    system.interpolation_base = 0;
    system.work_left = 0;
    system.work_total = 0;
    system.repair_mode = 0;
    std::memset(system.component_damage, 0, sizeof system.component_damage);
    system.reserved_c = 0;
}

int8_t ship_system_health(const ship_system& system)
{
    return system.health;
}

void ship_system_update_status(ship_system& system)
{
    // Overwrites whatever status was there, so calling it during a repair would lose the
    // under-repair or suspended state.
    if (system.health < critical_health)
        system.status = system_status_destroyed;
    else if (system.health < operational_health)
        system.status = system_status_damaged;
    else
        system.status = system_status_operational;
}

uint32_t ship_system_status_colour(const ship_system& system)
{
    // The repair states are tested before the health, so a system under repair keeps its colour
    // even when its health is critical.
    if (system.status == system_status_under_repair)
        return 0xFF55FFFFu;
    if (system.status == system_status_suspended || system.status == 0)
        return 0xFFFFD2B9u;
    if (system.health < critical_health)
        return 0xFFFF0000u;
    if (system.health >= operational_health)
        return 0xFF55FF55u;
    return 0xFFFFFF00u;
}

int ship_system_repair_percent(const ship_system& system)
{
    if (system.status != system_status_under_repair)
        return 0;
    // Measures the way from the starting health to the target: start 40, target 85 and health 55
    // give 1500 / 45 = 33. Without a gap between the two the answer is 100, which also avoids
    // dividing by zero.
    if (system.repair_start_health < system.repair_target)
        return (system.health - system.repair_start_health) * 100 /
               (system.repair_target - system.repair_start_health);
    return 100;
}

const char* ship_system_schedule_text(const ship_system& system)
{
    if (system.status == system_status_under_repair)
        return text_lookup("PAPI_SCHEDULED");
    if (system.status == system_status_suspended)
        return text_lookup("PAPI_SUSPENDED");
    return text_lookup("PAPI_UNSCHEDULED");
}

int16_t ship_system_work_left(const ship_system& system)
{
    return system.work_left;
}

void ship_system_add_work(ship_system& system, int n)
{
    system.work_left = static_cast<int16_t>(std::clamp(system.work_left + n, 0, INT16_MAX));
    // Restarts the interpolation from the present health. With the old total kept, the longer
    // remaining work would count as less work done, and the health would jump back on the next
    // tick.
    system.work_total = system.work_left;
    system.interpolation_base = system.health;
}

void ship_system_set_assignment_time(ship_system& system, int32_t minutes)
{
    system.assignment_time = minutes;
}

void ship_system_set_output_factor(ship_system& system, int16_t* factor)
{
    // Keeps the pointer and not the value, so ship_system_output follows later changes, and the
    // number must live as long as the system uses it.
    system.output_factor = factor;
}

int ship_system_output(const ship_system& system)
{
    if (system.health < critical_health)
        return 0;
    if (system.output_factor != nullptr)
        return system.health * *system.output_factor;
    return system.health;
}

// Sets the target and the ticks but leaves the status alone, so marking the system as under repair
// is up to the caller.
void ship_system_start_repair(ship_system& system, int parts_in_hand, int parts_missing)
{
    if (parts_in_hand == 0 || parts_in_hand + parts_missing == 0)
        return;
    const SystemDef* const definition = system_def_of(system.kind);
    const int64_t repair_time = definition != nullptr ? system_def_repair_time(*definition) : 0;
    // A target already set by a running repair stays, so a second call adds only the time for the
    // part above it.
    if (system.repair_target < system.health)
        system.repair_target = system.health;
    const int64_t target = system.repair_target;
    int64_t ticks = 0;
    if (parts_missing != 0) {
        // Missing parts limit the gain. From a target of 40, with 3 parts in hand and 1 missing,
        // it is 60 * 3 / 4 = 45; a repair time of 10 then gives 270 ticks and a new target of 85.
        const int64_t gain = (100 - target) * parts_in_hand / (parts_in_hand + parts_missing);
        ticks = gain * repair_time * 60 / 100;
        system.repair_target = clamp_health(static_cast<int>(target + gain));
    } else {
        ticks = (100 - target) * repair_time * 60 / 100;
        system.repair_target = 100;
    }
    const int skill = chief_engineer_station_skill();
    // The factor falls from about 1 at skill 15 to 0.5 at skill 100, so there is no jump where it
    // sets in.
    if (skill > 15)
        ticks = static_cast<int64_t>(static_cast<double>(ticks) * ((100 - skill) * 0.005882353 + 0.5));
    // Mode 1 takes the full time and any other mode half of it, so 270 ticks become 135.
    if (system.repair_mode != 1)
        ticks /= 2;
    system.repair_start_health = system.health;
    // A long repair of a slow system would overflow the 16-bit counter.
    system.work_left = static_cast<int16_t>(std::clamp<int64_t>(system.work_left + ticks, 0, INT16_MAX));
    // The new ticks came on top of work still left, so the total and the base are set afresh to
    // measure progress from here.
    system.work_total = system.work_left;
    system.interpolation_base = system.health;
}

// Returns 1 when no work is left and 0 while the repair goes on or a further one has been
// requested.
int ship_system_repair_tick(ship_system& system)
{
    if (system.work_left <= 0) {
        if (system.status == system_status_under_repair || system.status == system_status_suspended)
            system.status = system_status_operational;
        return 1;
    }
    --system.work_left;
    // A target that damage has pushed down to 0 fails this test, so the repair ends on this tick
    // with the system destroyed.
    if (system.work_left > 0 && system.repair_target > 0 && system.work_total > 0) {
        const int done = system.work_total - system.work_left;
        // Computed from the base each time, so rounding does not add up: base 40, target 85 and 45
        // of 135 ticks done give 40 + 45 * 45 / 135 = 55.
        system.health = clamp_health(system.interpolation_base +
                                     (system.repair_target - system.interpolation_base) * done / system.work_total);
        return 0;
    }
    // The last tick sets the target exactly. The fields are then cleared before any further repair
    // starts, because ship_system_start_repair builds on the target and work it finds.
    system.health = clamp_health(system.repair_target);
    ship_system_update_status(system);
    system.repair_start_health = 0;
    system.repair_target = 0;
    system.interpolation_base = 0;
    system.work_left = 0;
    system.work_total = 0;
    if (system.repeat_repair == 0) {
        system.repair_mode = 0;
        return 1;
    }
    // Cleared before the new start, so that only damage during the next repair asks for yet
    // another one.
    system.repeat_repair = 0;
    if (gamer != nullptr)
        gamer->startRepair(system.system_id, false);
    return 0;
}

void ship_system_apply_damage(ship_system& system, int amount)
{
    if (amount <= 0)
        return;
    amount = std::min(amount, 127);
    system.health = lowered(system.health, amount);
    // All three values drop with the health, so the repair keeps its slope. A hit of 10 turns 40
    // to 85 into 30 to 75, and a health of 55 into 45, just what the next tick computes. The
    // status stays, even below 15.
    if (system.status == system_status_under_repair || system.status == system_status_suspended) {
        system.repair_target = lowered(system.repair_target, amount);
        system.repair_start_health = lowered(system.repair_start_health, amount);
        system.interpolation_base = lowered(system.interpolation_base, amount);
        system.repeat_repair = 1;
    } else {
        ship_system_update_status(system);
    }
    // Parts break during a repair as well, which is why the repair is repeated afterwards.
    damage_components(system, amount);
}
