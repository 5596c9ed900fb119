/*
 * Answers whether the player's craft may be destroyed and, for a nonzero mode, destroys it. The
 * shared refusals come first, then the region's surface_kind parts the two cases: in space the
 * kind of craft decides the status the player is left with or refuses the act, while on a surface
 * every craft that got this far is accepted. There the occupants of a landed shuttle or vehicle
 * are listed in the craft's priority_targets and put out as a party before the kill.
 */
#include "world/self_destruct.h"

#include <algorithm>
#include <iterator>

#include "ai/craft_exit.h"
#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/craft_records.h"
#include "ship/gamer.h"
#include "world/landing_parties.h"
#include "world/transit_state.h"

namespace {

constexpr int destruct_first_shuttle = 17;
constexpr int destruct_first_vehicle = 33;
constexpr int destruct_last_vehicle = 48;
constexpr int destruct_cabin_places = 20;
constexpr int destruct_vehicle_places = 4;
constexpr uint8_t destruct_nobody = 255;
constexpr int destruct_away_entries = static_cast<int>(sizeof craft_control::priority_targets);
constexpr int destruct_waypoint_set = 1;
// GAMER_CLASS::status on the craft's loss.
constexpr int16_t destruct_killed = 2;
constexpr int16_t destruct_missing = 4;
constexpr const char* destruct_reason = "Self Destruct";

bool destruct_vehicle_slot(const dynamic& craft)
{
    return craft.slot >= destruct_first_vehicle && craft.slot <= destruct_last_vehicle;
}

// Status 0 leaves the player's status as it is; the kill happens with or without a gamer record.
void destruct_kill(dynamic& craft, int16_t status)
{
    craft.kill(nullptr, false, destruct_reason);
    if (status != 0 && gamer != nullptr)
        gamer->status = status;
}

// Appends the occupants the record lists for entry a to the away team.
template <class Occupant>
void destruct_list(uint8_t* team, int& n, int a, int places, Occupant occupant)
{
    for (int k = 0; k < places; ++k) {
        const int id = occupant(a, k);
        // Only 0 to 254 are written, as 255 fills the unused entries. The count n runs on between
        // calls, so the occupants of a carried vehicle follow those of the cabin and the bound
        // covers both.
        if (id >= 0 && id < destruct_nobody && n < destruct_away_entries)
            team[n++] = static_cast<uint8_t>(id);
    }
}

// The player and the crew of the landed craft step out as one party before it blows up.
void destruct_crew_leaves(craft_slot& craft)
{
    // Clearing the whole list first leaves nobody in the entries past the last occupant.
    uint8_t* const team = craft.priority_targets;
    std::fill(team, team + destruct_away_entries, destruct_nobody);
    player_exit_craft(craft.region, 0);
    if (gamer == nullptr)
        return;
    int n = 0;
    const auto cabin = [](int a, int k) { return gamer->shuttleOccupant(a, k); };
    const auto vehicle = [](int a, int k) { return gamer->vehicleOccupant(a, k); };
    if (craft.is_shuttle_slot()) {
        // Slots turn into record entries by their first slot: shuttle slot 19 is entry 2.
        const int s = craft.slot - destruct_first_shuttle;
        destruct_list(team, n, s, destruct_cabin_places, cabin);
        const int carried = gamer->shuttles[s].vehicle;
        if (carried != carried_none)
            destruct_list(team, n, carried, destruct_vehicle_places, vehicle);
    } else {
        destruct_list(team, n, craft.slot - destruct_first_vehicle, destruct_vehicle_places, vehicle);
    }
    transit_land_party(destruct_waypoint_set, &craft);
}

bool destruct_in_space(dynamic& craft, bool execute)
{
    int16_t status = 0;
    if (craft.is_fighter_slot())
        status = destruct_killed;
    else if (craft.is_player_person() || craft.is_shuttle_slot() || craft.is_command_craft())
        status = destruct_missing;
    else
        return false;
    if (execute)
        destruct_kill(craft, status);
    return true;
}

void destruct_on_surface(dynamic& craft)
{
    if (craft.is_fighter_slot()) {
        destruct_kill(craft, destruct_killed);
        return;
    }
    const bool shuttle_afloat = craft.is_shuttle_slot() && craft.is_afloat();
    const bool landed_unit = (craft.is_shuttle_slot() || destruct_vehicle_slot(craft)) && craft.on_ground != 0;
    if (!craft.is_player_person() && !craft.is_command_craft() && (landed_unit || shuttle_afloat))
        destruct_crew_leaves(craft_slots[craft.slot]);
    destruct_kill(craft, 0);
}

}  // namespace

bool self_destruct(int mode)
{
    // Held from the start, so the kill strikes the craft the player was in even if stepping out
    // changes player_craft.
    dynamic* const craft = player_craft;
    if (craft == nullptr || craft->region == nullptr || craft->anomaly != nullptr || transit_state != 0)
        return false;
    if (craft->region->surface_kind == 0)
        return destruct_in_space(*craft, mode != 0);
    if (mode != 0)
        destruct_on_surface(*craft);
    return true;
}
