/*
 * Answers two questions about the craft gamer has selected: how many of an item it holds, and how
 * much room one of its bays has. Both pick the craft by craftType and craftIndex and read its
 * record without changing it. Room is measured in load for cargo and teams but in empty mounts for
 * weapons, so results of different bays cannot be compared.
 */
#include "computers/logistix_storage.h"

#include <algorithm>

#include "computers/craft_bays.h"
#include "core/item_defs.h"
#include "ship/gamer.h"
#include "ship/item_loads.h"

namespace {

constexpr int mount_count = 10;
// A mount with this value is free; mounts_free counts exactly these.
constexpr int empty_mount = 9999;
constexpr int team_room = 1000;
constexpr int team_deployed = 10;
constexpr int team_lost = 3;

bool valid_craft(int index)
{
    return index >= 0 && index < craft_records_per_kind;
}

int mounts_holding(const int16_t* mounts, int item)
{
    return static_cast<int>(std::count(mounts, mounts + mount_count, static_cast<int16_t>(item)));
}

int mounts_free(const int16_t* mounts)
{
    return static_cast<int>(std::count(mounts, mounts + mount_count, static_cast<int16_t>(empty_mount)));
}

// The team a shuttle carries while it is aboard; null when none or it is deployed or lost.
const TEAM_CLASS* carried_team(const SC_CLASS& shuttle)
{
    // A team number outside the table means that the shuttle has no team, and must be caught
    // before it is used as an index.
    if (shuttle.team >= gamer_team_count)
        return nullptr;
    const TEAM_CLASS& team = gamer->teams[shuttle.team];
    return team.state == team_deployed || team.state == team_lost ? nullptr : &team;
}

int cargo_of(const int16_t* cargo, int item)
{
    return item >= 0 && item < item_def_count ? cargo[item] : 0;
}

// Units carried by the team count together with the shuttle's own cargo, as long as the team is
// aboard.
int shuttle_count(const SC_CLASS& shuttle, int item)
{
    int count = cargo_of(shuttle.cargo, item);
    if (const TEAM_CLASS* const team = carried_team(shuttle)) {
        for (int slot = 0; slot < team_slot_count; ++slot) {
            if (team->unit_kinds[slot] == item)
                count += team->unit_counts[slot];
        }
    }
    return count;
}

// Room left of 1000: ten units with a load of 20 each leave 800. Without a team aboard there is no
// room at all, not the full 1000.
int team_free(const SC_CLASS& shuttle)
{
    const TEAM_CLASS* const team = carried_team(shuttle);
    if (team == nullptr)
        return 0;
    int used = 0;
    for (int slot = 0; slot < team_slot_count; ++slot) {
        const int kind = team->unit_kinds[slot];
        // Slots whose kind is not a valid item are skipped, so no load is looked up for them.
        if (kind >= 0 && kind < item_def_count)
            used += team->unit_counts[slot] * item_unit_load(kind);
    }
    return team_room - used;
}

int vehicle_cargo_free(const OC_CLASS& vehicle)
{
    int used = 0;
    for (int item = 0; item < item_def_count; ++item)
        used += vehicle.cargo[item] * item_unit_load(item);
    return bay_capacity(0) - used;
}

}  // namespace

// No gamer, an unknown craft type or an index out of range all count as 0.
int storage_count(int item)
{
    if (gamer == nullptr)
        return 0;
    const int index = gamer->craftIndex;
    switch (gamer->craftType) {
    case 0: return gamer->itemCount(item);
    case 1: return valid_craft(index) ? mounts_holding(gamer->fighters[index].loadout, item) : 0;
    case 2: return valid_craft(index) ? shuttle_count(gamer->shuttles[index], item) : 0;
    case 3:
        if (!valid_craft(index))
            return 0;
        return cargo_of(gamer->vehicles[index].cargo, item) + mounts_holding(gamer->vehicles[index].loadout, item);
    default: return 0;
    }
}

// Bay 0 is cargo and bay 1 the team or the mounts for craft types 2 and 3. Type 1 has only mounts,
// so the bay number is ignored there.
int bay_free(int bay)
{
    if (gamer == nullptr)
        return 0;
    const int index = gamer->craftIndex;
    switch (gamer->craftType) {
    case 0: return gamer->bayFree(bay);
    case 1: return valid_craft(index) ? mounts_free(gamer->fighters[index].loadout) : 0;
    case 2:
        if (!valid_craft(index))
            return 0;
        if (bay == 0)
            return gamer->shuttleFreeLoad(index);
        return bay == 1 ? team_free(gamer->shuttles[index]) : 0;
    case 3:
        if (!valid_craft(index))
            return 0;
        if (bay == 0)
            return vehicle_cargo_free(gamer->vehicles[index]);
        return bay == 1 ? mounts_free(gamer->vehicles[index].loadout) : 0;
    default: return 0;
    }
}
