/*
 * Fills a craft's missile table from the weapon items in the player's record. The flags of the
 * craft slot choose the item list, its length and the reserve; each item then becomes an entry
 * with a loaded mark and a model index. A rebuild replaces the array held by the object.
 */
#include <cstddef>
#include <new>

#include "core/diagnostics.h"
#include "core/item_defs.h"
#include "objects/craft_slots.h"
#include "objects/weapon_records.h"
#include "ship/gamer.h"
#include "world/item_models.h"

namespace {

constexpr int missile_slots_command_craft = 20;
constexpr int16_t missile_reserve_command_craft = 10;
constexpr int16_t missile_reserve_vehicle = 5;

// The weapon items of a player vehicle's slots, with the reserve its fire control keeps; null
// for a slot that carries no missiles of its own.
const int16_t* missile_slot_items(int slot, int& count, int16_t& reserve)
{
    if (gamer == nullptr)
        return nullptr;
    const craft_control& control = craft_slots[slot];
    if (control.is_command_craft != 0) {
        count = missile_slots_command_craft;
        reserve = missile_reserve_command_craft;
        return gamer->weaponLoad;
    }
    count = craft_loadout_size;
    reserve = missile_reserve_vehicle;
    // Fighters are numbered from slot 1 and ground vehicles from slot 33, so slot 1 reads
    // fighters[0] and slot 33 reads vehicles[0].
    if (control.is_fighter != 0)
        return gamer->fighters[slot - 1].loadout;
    if (control.is_atv != 0)
        return gamer->vehicles[slot - 33].loadout;
    return nullptr;
}

}  // namespace

void dynamic::build_missile_load()
{
    // The slot number alone is not enough: the object must itself be the entry at that number in
    // craft_slots.
    if (slot < 0 || slot >= craft_slot_count || &craft_slots[slot] != this)
        return;
    int count = 0;
    int16_t reserve = 0;
    const int16_t* const items = missile_slot_items(slot, count, reserve);
    // Leaves before the delete, so a slot without an item list keeps the load it had.
    if (items == nullptr)
        return;
    delete[] missile_load;
    missile_load = new (std::nothrow) missile_entry[static_cast<size_t>(count)];
    if (missile_load == nullptr)
        alloc_failed("Info", __LINE__);
    n_missile_kinds = static_cast<int16_t>(count);
    missile_capacity = reserve;
    for (int i = 0; i < count; ++i) {
        // An empty slot still gets an entry, {0, 0}, so entry i keeps matching item i.
        const bool loaded = items[i] != no_item;
        missile_load[i] = {static_cast<int16_t>(loaded ? 1 : 0),
            static_cast<int16_t>(loaded ? item_model_index(items[i]) : 0)};
    }
}
