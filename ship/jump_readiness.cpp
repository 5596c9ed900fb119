/*
 * Answers whether the command craft may jump or hyperjump, and what a jump costs in fuel. Both
 * readiness checks run in the same order: the object must be a command craft, cheats then grant
 * everything, and only after that do equipment, officers, power and drive-train health count.
 * Those readings come from the global gamer record, not from the object passed in. The cost is
 * only returned, not deducted.
 */
#include "ship/jump_readiness.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "core/command_switches.h"
#include "objects/dynamic.h"
#include "ship/craft_crew.h"
#include "ship/gamer.h"
#include "ship/ship_systems.h"

namespace {

constexpr int jump_drive_device = 441;
constexpr int hyperspace_drive_device = 435;
constexpr int32_t device_installed = 2;
// Officer posts of the crew.
constexpr int jump_flight_officer = 2;
constexpr int jump_navigations_officer = 4;
constexpr int jump_research_engineer = 7;
constexpr uint8_t jump_officer_skill = 50;
constexpr uint8_t hyperjump_research_skill = 75;
// Power consumers: engine, navigation systems.
constexpr int jump_engine_power = 3;
constexpr int jump_navigation_power = 6;
constexpr int jump_consumers[] = {jump_engine_power, jump_navigation_power};
constexpr int16_t jump_least_power = 5;
constexpr int16_t hyperjump_least_engine_power = 10;
// The navitron computer, the reactor's cooling, the reactor, the engine and the reactor core.
constexpr int jump_drive_train[] = {2, 50, 51, 52, 54};
// The health limits are exclusive: at 15 a system fails this one, at 16 it passes.
constexpr int jump_ready_above_health = 15;
constexpr int hyperjump_ready_above_health = 50;
constexpr int jump_costed_above_health = 19;  // none below 20
// Fuel units by the installed reactor and engine upgrade levels.
constexpr int jump_reactor_costs[] = {30, 25, 20, 15, 10, 5, 0};
constexpr int jump_engine_costs[] = {25, 20, 15, 10, 5};
constexpr int jump_reactor_ladder = 0;
constexpr int jump_engine_ladder = 1;

bool drive_train_above(const GAMER_CLASS& record, int health)
{
    for (const int system : jump_drive_train) {
        if (ship_system_health(record.systems[system]) <= health)
            return false;
    }
    return true;
}

bool officer_skilled(const GAMER_CLASS& record, int position, uint8_t skill)
{
    // An empty post comes back as null and counts as unskilled.
    const PERSON_CLASS* const person = record.crewMember(position);
    return person != nullptr && person->skill >= skill;
}

// Both posts must be manned, but one skilled officer is enough: skills 50 and 10 pass, 49 and 49
// do not.
bool jump_officers_ready(const GAMER_CLASS& record)
{
    return craft_officer_on_station(record, jump_flight_officer) &&
           craft_officer_on_station(record, jump_navigations_officer) &&
           (officer_skilled(record, jump_flight_officer, jump_officer_skill) ||
            officer_skilled(record, jump_navigations_officer, jump_officer_skill));
}

// Only the research engineer's skill counts here; the other two need just be on station.
bool hyperjump_officers_ready(const GAMER_CLASS& record)
{
    return craft_officer_on_station(record, jump_flight_officer) &&
           craft_officer_on_station(record, jump_navigations_officer) &&
           craft_officer_on_station(record, jump_research_engineer) &&
           officer_skilled(record, jump_research_engineer, hyperjump_research_skill);
}

bool hyperjump_device_ready(GAMER_CLASS& record)
{
    return record.itemCount(hyperspace_drive_device) > 0 &&
           record.deviceStatus(hyperspace_drive_device) == device_installed;
}

// A level past the end of its table costs nothing.
template <size_t n>
int upgrade_cost(const int (&costs)[n], uint8_t level)
{
    // Levels count from 0: reactor level 2 costs 20, while engine level 5 lies past its five
    // entries and costs 0.
    return level < n ? costs[level] : 0;
}

}  // namespace

bool cc_jump_ready(const dynamic* obj)
{
    if (obj == nullptr || !obj->is_command_craft())
        return false;
    // Cheats are tested before gamer, so the answer can be true without a player record.
    if (cheats_enabled != 0)
        return true;
    // The null test has to stay first, as the later operands dereference gamer.
    if (gamer == nullptr || gamer->itemCount(jump_drive_device) == 0 || !jump_officers_ready(*gamer))
        return false;
    for (const int consumer : jump_consumers) {
        if (gamer->powerFor(consumer) < jump_least_power)
            return false;
    }
    return drive_train_above(*gamer, jump_ready_above_health);
}

bool cc_hyperjump_ready(const dynamic* obj)
{
    if (obj == nullptr || !obj->is_command_craft())
        return false;
    if (cheats_enabled != 0)
        return true;
    if (gamer == nullptr || !hyperjump_device_ready(*gamer) || !hyperjump_officers_ready(*gamer))
        return false;
    // The engine needs twice the power of a plain jump, 10 against 5; navigation needs the same 5.
    return gamer->powerFor(jump_engine_power) >= hyperjump_least_engine_power &&
           gamer->powerFor(jump_navigation_power) >= jump_least_power &&
           drive_train_above(*gamer, hyperjump_ready_above_health);
}

int cc_jump_cost()
{
    if (gamer == nullptr || !drive_train_above(*gamer, jump_costed_above_health))
        return 0;
    // Both ladders at level 0 give 30 + 25 = 55 units; reactor level 2 with engine level 1 gives
    // 20 + 20 = 40.
    return upgrade_cost(jump_reactor_costs, gamer->upgradeLevel[jump_reactor_ladder]) +
           upgrade_cost(jump_engine_costs, gamer->upgradeLevel[jump_engine_ladder]);
}
