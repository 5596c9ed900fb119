#include <cstdint>

#include "core/asset_manager.h"
#include "core/command_switches.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/craft_crew.h"
#include "ship/gamer.h"
#include "ship/ship_systems.h"
#include "world/caste_picks.h"

namespace {

// Ship systems by the craft kind's system table.
constexpr int readiness_cc_gun = 24;             // the ion disruptor array
constexpr int readiness_fighter_gun = 11;
constexpr int readiness_atv_gun = 8;
constexpr int readiness_fighter_disruptor = 2;   // the electromagnetic disruptor
constexpr int readiness_weapons_computer = 13;
constexpr int readiness_cloaking_system = 20;

constexpr int readiness_cloaking_device = 437;
constexpr int readiness_random_weapon = 438;
constexpr int readiness_random_decoder = 439;
// Officer posts of the crew.
constexpr int readiness_chief_engineer = 1;
constexpr int readiness_research_engineer = 7;
constexpr int readiness_tactical_officer = 8;
constexpr int readiness_cloak_officers[] = {readiness_research_engineer, readiness_chief_engineer,
                                            readiness_tactical_officer};
constexpr int readiness_cloak_skilled[] = {readiness_research_engineer, readiness_chief_engineer};
constexpr uint8_t readiness_cloak_skill = 75;
// Power consumers: weapon systems, tactical systems.
constexpr int readiness_cloak_consumers[] = {7, 4};
constexpr int16_t readiness_least_power = 5;
constexpr int readiness_cloak_least_health = 50;

constexpr int16_t readiness_least_integrity = 50;
constexpr int readiness_threatening_caste = 1;

// The class a player vehicle was set up with.
bool own_class_has(const dynamic& craft, int system)
{
    const AssetClass* const own = asset_manager.get(craft.asset_class);
    return own != nullptr && own->hasSystem(system);
}

bool player_class_has(int system)
{
    const AssetClass* const asset = player_asset_class();
    return asset != nullptr && asset->hasSystem(system);
}

bool officer_skilled(const GAMER_CLASS& record, int position, uint8_t skill)
{
    const PERSON_CLASS* const person = record.crewMember(position);
    return person != nullptr && person->skill >= skill;
}

bool cloak_crew_ready(const GAMER_CLASS& record)
{
    for (const int position : readiness_cloak_officers) {
        if (!craft_officer_on_station(record, position))
            return false;
    }
    for (const int position : readiness_cloak_skilled) {
        if (!officer_skilled(record, position, readiness_cloak_skill))
            return false;
    }
    return true;
}

bool is_warship(const dynamic& object)
{
    const ::objdef* const type = object.type_record();
    return type != nullptr &&
           (type->type == OBJTYPE_FIGHTER || type->type == OBJTYPE_CRUISER || type->type == OBJTYPE_CARRIER);
}

}  // namespace

bool dynamic::has_gun() const
{
    if (guns == nullptr)
        return false;
    if (is_command_craft())
        return player_class_has(readiness_cc_gun);
    if (is_fighter_slot())
        return own_class_has(*this, readiness_fighter_gun);
    return in_atv_slots() && own_class_has(*this, readiness_atv_gun);
}

bool dynamic::has_cloak() const
{
    return is_command_craft() && player_class_has(readiness_cloaking_system);
}

bool dynamic::cloak_ready() const
{
    if (!is_command_craft())
        return false;
    if (cheats_enabled != 0 && this == player_craft)
        return true;
    if (gamer == nullptr || gamer->itemCount(readiness_cloaking_device) == 0 || !cloak_crew_ready(*gamer))
        return false;
    for (const int consumer : readiness_cloak_consumers) {
        if (gamer->powerFor(consumer) < readiness_least_power)
            return false;
    }
    return player_class_has(readiness_cloaking_system) &&
           ship_system_health(gamer->systems[readiness_cloaking_system]) > readiness_cloak_least_health;
}

bool dynamic::primary_weapon_ready() const
{
    if (status != STATUS_ACTIVE || derelict != 0 || integrity < readiness_least_integrity || cloak != 0)
        return false;
    if (!is_warship(*this))
        return false;
    if (is_command_craft())
        return player_class_has(readiness_weapons_computer);
    if (is_fighter_slot())
        return own_class_has(*this, readiness_fighter_disruptor);
    // A person is never a warship, so only shuttles and vehicles are left out here.
    if (is_shuttle_slot() || in_atv_slots())
        return false;
    return has_script_id() || caste_threat_level(side) > readiness_threatening_caste;
}

// TODO(stand-in): only the cheat switch, the command craft and the two devices in the stores are
// asked; the crew, power and their reports are not.
bool dynamic::random_weapon_ready() const
{
    if (cheats_enabled != 0)
        return true;
    return is_command_craft() && gamer != nullptr && gamer->itemCount(readiness_random_weapon) > 0 &&
           gamer->itemCount(readiness_random_decoder) > 0;
}
