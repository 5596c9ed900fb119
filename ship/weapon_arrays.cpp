/*
 * Works out how efficiently a turret array of the command craft runs and clears loadout entries
 * whose missiles are spent. Both functions read the player record through gamer and give up early
 * without one: cc_turret_efficiency then answers 100, craft_empty_weapon_slots does nothing.
 */
#include "ship/weapon_arrays.h"

#include <cstdint>

#include "core/asset_manager.h"
#include "core/item_defs.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/weapon_records.h"
#include "ship/craft_records.h"
#include "ship/gamer.h"
#include "ship/ship_systems.h"

namespace {

struct turret_array {
    int system;
    int consumer;
};

// Primary, secondary and auxiliary, in the order the arrays are counted.
constexpr turret_array turret_arrays[] = {{27, 10}, {61, 11}, {62, 12}};
constexpr int turret_array_kinds = 3;
constexpr int turret_full_efficiency = 100;
// Power level 5 at full health gives full efficiency.
constexpr int64_t turret_full_power = 5;

constexpr int first_fighter_slot = 1;
constexpr int first_vehicle_slot = 33;

// The craft slot's own loadout, which its spent missiles leave empty; null for the other slots.
int16_t* vehicle_loadout(const dynamic& craft)
{
    // The caller must have checked gamer for null. Slot 1 maps to fighters[0] and slot 33 to
    // vehicles[0].
    if (craft.is_fighter_slot())
        return gamer->fighters[craft.slot - first_fighter_slot].loadout;
    if (craft.in_atv_slots())
        return gamer->vehicles[craft.slot - first_vehicle_slot].loadout;
    return nullptr;
}

}  // namespace

int cc_turret_efficiency(int n)
{
    const AssetClass* const asset = player_asset_class();
    if (gamer == nullptr || asset == nullptr)
        return turret_full_efficiency;
    const turret_array* fitted[turret_array_kinds] = {};
    int count = 0;
    for (const turret_array& array : turret_arrays) {
        if (asset->hasSystem(array.system))
            fitted[count++] = &array;
    }
    // Also keeps the remainder below from dividing by zero.
    if (count == 0)
        return turret_full_efficiency;
    // Wraps any n onto the fitted arrays, negative ones too: with three fitted, n = -1 gives -1,
    // then 2, and n = 4 gives 1.
    const int pick = ((n % count) + count) % count;
    const turret_array& array = *fitted[pick];
    // Power 3 at health 50 gives 150 / 5 = 30 percent.
    return static_cast<int>(static_cast<int64_t>(gamer->powerFor(array.consumer)) *
                            ship_system_health(gamer->systems[array.system]) / turret_full_power);
}

void craft_empty_weapon_slots(int slot)
{
    if (gamer == nullptr || slot < 0 || slot >= craft_slot_count)
        return;
    const dynamic& craft = craft_slots[slot];
    if (craft.missile_load == nullptr)
        return;
    int16_t* const loadout = vehicle_loadout(craft);
    for (int i = 0; i < craft.n_missile_kinds; ++i) {
        if (craft.missile_load[i].count != 0)
            continue;
        // Command craft go through the record's reloadWeapon; for the others the index is checked
        // against the loadout's size, as n_missile_kinds is a separate count.
        if (craft.is_command_craft())
            gamer->reloadWeapon(i);
        else if (loadout != nullptr && i < craft_loadout_size)
            loadout[i] = no_item;
    }
}
