/*
 * Moves items between the ship and its craft, all of it inside the global gamer record. A kind and
 * an index are first turned into a mount list or a cargo entry, and the transfers then work on
 * that without caring which craft it is. Each transfer changes the ship's count and the craft's
 * side as a pair. A null result means there is no message to show, not that something moved.
 */
#include "computers/tactical_cargo_rules.h"

#include <algorithm>

#include "core/item_defs.h"
#include "ship/gamer.h"

namespace {

// The scans for goods stop below this item number, so higher items are neither counted nor
// unloaded by them.
constexpr int first_person_item = 445;
constexpr int16_t probe_launched = 10;
constexpr int16_t probe_loaded = 6;
constexpr int carried_vehicle_load = 750;
constexpr int shuttles_searched = 4;
constexpr int16_t craft_destroyed_state = 3;

// The mount list of a craft or of the ship's sub-kind, with its length.
struct MountList {
    // The empty default ends each search at once, so an unknown kind or index simply has no
    // mounts.
    int16_t* mounts = nullptr;
    int count = 0;
};

MountList mounts_of(int kind, int index)
{
    if (gamer == nullptr)
        return {};
    switch (kind) {
    case 0:
        switch (index) {
        case 0: return {gamer->weaponLoad, gamer_weapon_mounts};
        case 1: return {gamer->probeLoad, gamer_launchers};
        case 2: return {gamer->mineLoad, gamer_launchers};
        default: return {};
        }
    case 1: return index >= 0 && index < craft_records_per_kind ? MountList{gamer->fighters[index].loadout, craft_loadout_size} : MountList{};
    case 3: return index >= 0 && index < craft_records_per_kind ? MountList{gamer->vehicles[index].loadout, craft_loadout_size} : MountList{};
    default: return {};
    }
}

int find_mount(int kind, int index, int16_t item)
{
    const MountList list = mounts_of(kind, index);
    for (int m = 0; m < list.count; ++m) {
        if (list.mounts[m] == item)
            return m;
    }
    return -1;
}

bool is_probe_launcher(int kind, int index)
{
    return kind == 0 && index == 1;
}

// The craft's cargo entry of the item; null for the transporter stage or an unknown craft.
int16_t* cargo_entry(int kind, int index, int item)
{
    // Keeps both indexes inside the arrays; callers treat null as a count of 0 or as nothing to
    // change.
    if (index < 0 || index >= craft_records_per_kind || item < 0 || item >= item_def_count)
        return nullptr;
    switch (kind) {
    case 2: return &gamer->shuttles[index].cargo[item];
    case 3: return &gamer->vehicles[index].cargo[item];
    default: return nullptr;
    }
}

int craft_count(int kind, int index, int item)
{
    // The stage has no cargo array here and is counted through gamer, so the index is ignored for
    // it.
    if (kind == 4)
        return gamer->transporterCount(item);
    const int16_t* const entry = cargo_entry(kind, index, item);
    return entry != nullptr ? *entry : 0;
}

void change_craft(int kind, int index, int item, int delta)
{
    if (kind == 4) {
        gamer->stageTransporterItems(item, delta);
        return;
    }
    if (int16_t* const entry = cargo_entry(kind, index, item))
        *entry = static_cast<int16_t>(*entry + delta);
}

int32_t craft_free_load(int kind, int index)
{
    switch (kind) {
    case 2: return gamer->shuttleFreeLoad(index);
    case 3: return gamer->vehicleFreeLoad(index);
    case 4: return gamer->transporterFreeSpace();
    default: return 0;
    }
}

bool ship_takes_one(int item)
{
    // An overflow of 0 means one more unit fits.
    return gamer->itemOverflow(item, 1) == 0;
}

// The member pointer picks the vehicle or the drone place, so both follow the same rules.
const char* carry(int shuttle, uint8_t SC_CLASS::*carried, int craft)
{
    SC_CLASS& carrier = gamer->shuttles[shuttle];
    // Tested before any change, so a refusal leaves the craft with the shuttle that had it.
    if (carrier.*carried == carried_none && gamer->shuttleFreeLoad(shuttle) < carried_vehicle_load)
        return "TRADCOM_MSG2";
    // Clearing must come before the assignment: the loop can reach this same shuttle and would
    // wipe the new entry.
    for (int s = 0; s < shuttles_searched; ++s) {
        if (gamer->shuttles[s].*carried == craft)
            gamer->shuttles[s].*carried = carried_none;
    }
    carrier.*carried = static_cast<uint8_t>(craft);
    return nullptr;
}

}  // namespace

int find_free_mount(int kind, int index)
{
    // An empty mount is one that holds no_item, so the ordinary search finds it.
    return find_mount(kind, index, static_cast<int16_t>(no_item));
}

int count_free_mounts(int kind, int index)
{
    const MountList list = mounts_of(kind, index);
    int free = 0;
    for (int m = 0; m < list.count; ++m)
        free += list.mounts[m] == no_item ? 1 : 0;
    return free;
}

const char* load_mount(int kind, int index, int item)
{
    // Looked up before the stock, so a full list is reported even when the ship has none of the
    // item.
    const int mount = find_free_mount(kind, index);
    if (mount < 0)
        return "TRADCOM_MSG2";
    if (gamer->itemCount(item) < 1)
        return nullptr;
    gamer->addItems(item, -1);
    mounts_of(kind, index).mounts[mount] = static_cast<int16_t>(item);
    // The probe states run parallel to the launchers, under the same index.
    if (is_probe_launcher(kind, index))
        gamer->probeState[mount] = probe_loaded;
    return nullptr;
}

const char* unload_mount(int kind, int index, int item)
{
    const int mount = find_mount(kind, index, static_cast<int16_t>(item));
    if (mount < 0)
        return "TRADCOM_MSG1";
    if (is_probe_launcher(kind, index) && gamer->probeState[mount] == probe_launched)
        return nullptr;
    // The mount is emptied only when addItems returns 0; otherwise the unit would vanish from both
    // sides.
    if (gamer->addItems(item, 1) == 0)
        mounts_of(kind, index).mounts[mount] = static_cast<int16_t>(no_item);
    return nullptr;
}

bool craft_holds_goods(int kind, int index)
{
    if (gamer == nullptr)
        return false;
    for (int item = 0; item < first_person_item; ++item) {
        if (craft_count(kind, index, item) > 0)
            return true;
    }
    return false;
}

const char* load_unit(int kind, int index, int item)
{
    if (gamer->itemCount(item) < 1)
        return nullptr;
    // An item without a definition counts as size 0. With a pack of 5, a free load of 4 is refused
    // and 5 is accepted.
    const int pack = item_defs != nullptr && item >= 0 && item < item_def_count ? item_pack_size(item_defs[item]) : 0;
    if (craft_free_load(kind, index) < pack)
        return "TRADCOM_MSG6";
    gamer->addItems(item, -1);
    change_craft(kind, index, item, 1);
    return nullptr;
}

void unload_unit(int kind, int index, int item)
{
    // Both sides are checked first, so the pair of changes below is made whole or not at all.
    if (!ship_takes_one(item) || craft_count(kind, index, item) < 1)
        return;
    gamer->addItems(item, 1);
    change_craft(kind, index, item, -1);
}

const char* unload_all_goods(int kind, int index)
{
    if (!craft_holds_goods(kind, index))
        return "TRADCOM_MSG3";
    bool left_behind = false;
    for (int item = 0; item < first_person_item; ++item) {
        for (int held = craft_count(kind, index, item); held > 0; --held) {
            // The break gives up on this item only: if 5 are held and the ship takes 3, 2 stay and
            // the next items are still tried.
            if (!ship_takes_one(item)) {
                left_behind = true;
                break;
            }
            gamer->addItems(item, 1);
            change_craft(kind, index, item, -1);
        }
    }
    return left_behind ? "TRADCOM_MSG4" : "TRADCOM_MSG5";
}

const char* carry_vehicle(int shuttle, int vehicle)
{
    return carry(shuttle, &SC_CLASS::vehicle, vehicle);
}

const char* carry_drone(int shuttle, int drone)
{
    return carry(shuttle, &SC_CLASS::team, drone);
}

void drop_destroyed_carried(int shuttle)
{
    SC_CLASS& carrier = gamer->shuttles[shuttle];
    // The range test comes first so that a value outside the array never indexes it.
    if (carrier.vehicle < craft_records_per_kind && gamer->vehicles[carrier.vehicle].state == craft_destroyed_state)
        carrier.vehicle = carried_none;
    if (carrier.team < gamer_team_count && gamer->teams[carrier.team].state == craft_destroyed_state)
        carrier.team = carried_none;
}
