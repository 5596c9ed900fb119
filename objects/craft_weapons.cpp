#include "objects/craft_weapons.h"

#include <cstdint>

#include "core/item_defs.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/weapon_guidance.h"
#include "ship/craft_records.h"
#include "ship/gamer.h"

namespace {

// Command-craft weapon slots: the hardpoints, then the mine launchers.
constexpr int weapons_first_launcher_slot = gamer_weapon_mounts;
constexpr int weapons_command_craft_slots = gamer_weapon_mounts + gamer_launchers;
constexpr int weapons_kind_none = 0;
constexpr int weapons_kind_hardpoint = 4;
constexpr int weapons_kind_launcher = 8;
// The paired device that hardpoint 20 stands for.
constexpr int weapons_paired_device = 438;
constexpr int weapons_paired_partner = 439;

// The control tail of the object's craft slot; null for an object outside the player's fleet.
const craft_control* weapons_control(const dynamic& vehicle)
{
    return vehicle.slot >= 0 && vehicle.slot < craft_slot_count ? &craft_slots[vehicle.slot] : nullptr;
}

bool weapons_command_craft(const dynamic& vehicle)
{
    const craft_control* const control = weapons_control(vehicle);
    return control != nullptr && control->is_command_craft != 0;
}

// The ten-item loadout of a fighter or ground vehicle in the player record; null for another
// object or without a record.
int16_t* weapons_loadout(const dynamic& vehicle)
{
    const craft_control* const control = weapons_control(vehicle);
    if (control == nullptr || gamer == nullptr)
        return nullptr;
    if (control->is_fighter != 0)
        return gamer->fighters[vehicle.slot - 1].loadout;
    if (control->is_atv != 0)
        return gamer->vehicles[vehicle.slot - 33].loadout;
    return nullptr;
}

bool weapons_any_loaded(const int16_t* items, int count)
{
    for (int i = 0; i < count; ++i) {
        if (items[i] != no_item)
            return true;
    }
    return false;
}

bool weapons_any_unguided_hardpoint()
{
    for (int mount = 0; mount < gamer_weapon_mounts; ++mount) {
        if (gamer->weaponLoad[mount] != no_item && !weapon_slot_is_guided(mount))
            return true;
    }
    return false;
}

// The weapon slot lock record `lock_index` selects; -1 for none or a record the vehicle lacks.
int weapons_selected_slot(const dynamic& vehicle, int lock_index)
{
    const craft_control* const control = weapons_control(vehicle);
    const int records = weapons_command_craft(vehicle) ? mtd_states_command_craft : 1;
    if (control == nullptr || control->mtd_states == nullptr || lock_index < 0 || lock_index >= records)
        return -1;
    // The slot byte is read signed: 255 is none.
    return static_cast<int8_t>(control->mtd_states[lock_index].weapon_slot);
}

}  // namespace

int hardpoint_item(int hardpoint)
{
    if (gamer == nullptr || hardpoint < 0 || hardpoint > gamer_weapon_mounts)
        return no_item;
    if (hardpoint < gamer_weapon_mounts)
        return gamer->weaponLoad[hardpoint];
    const bool paired = gamer->itemCount(weapons_paired_device) > 0 && gamer->itemCount(weapons_paired_partner) > 0;
    return paired ? weapons_paired_device : no_item;
}

int dynamic::weapon_item(int weapon_slot) const
{
    if (weapon_slot < 0 || gamer == nullptr)
        return -1;
    if (weapons_command_craft(*this)) {
        if (weapon_slot < weapons_first_launcher_slot)
            return gamer->weaponLoad[weapon_slot];
        return weapon_slot < weapons_command_craft_slots ? gamer->decoyItem(weapon_slot - weapons_first_launcher_slot)
                                                         : -1;
    }
    const int16_t* const loadout = weapons_loadout(*this);
    return loadout != nullptr && weapon_slot < craft_loadout_size ? loadout[weapon_slot] : -1;
}

int dynamic::weapon_item_or_none(int weapon_slot) const
{
    const int item = weapon_item(weapon_slot);
    return item < 0 ? no_item : item;
}

int dynamic::selected_weapon_item(int lock_index) const
{
    return weapon_item_or_none(weapons_selected_slot(*this, lock_index));
}

void dynamic::clear_weapon_slot(int lock_index)
{
    const int weapon_slot = weapons_selected_slot(*this, lock_index);
    if (weapon_slot < 0 || gamer == nullptr)
        return;
    if (weapons_command_craft(*this)) {
        // The combat officer refills the slot from the stores, or it stays empty.
        if (weapon_slot < weapons_first_launcher_slot)
            gamer->reloadWeapon(weapon_slot);
        else if (weapon_slot < weapons_command_craft_slots)
            gamer->reloadMines(weapon_slot - weapons_first_launcher_slot);
        return;
    }
    if (int16_t* const loadout = weapons_loadout(*this); loadout != nullptr && weapon_slot < craft_loadout_size)
        loadout[weapon_slot] = no_item;
}

int dynamic::weapon_slot_kind(int lock_index) const
{
    const int weapon_slot = weapons_selected_slot(*this, lock_index);
    if (weapon_slot < 0)
        return weapons_kind_none;
    if (!weapons_command_craft(*this))
        return weapon_slot < craft_loadout_size ? weapons_kind_hardpoint : weapons_kind_none;
    if (weapon_slot < weapons_first_launcher_slot)
        return weapons_kind_hardpoint;
    return weapon_slot < weapons_command_craft_slots ? weapons_kind_launcher : weapons_kind_none;
}

bool dynamic::weapons_empty(bool hardpoints, bool launchers) const
{
    if (gamer == nullptr)
        return true;
    if (weapons_command_craft(*this)) {
        // Guided weapons are launched from the tactical display; they leave no weapon to fire.
        if (hardpoints && weapons_any_unguided_hardpoint())
            return false;
        return !(launchers && weapons_any_loaded(gamer->mineLoad, gamer_launchers));
    }
    const int16_t* const loadout = weapons_loadout(*this);
    return loadout == nullptr || !weapons_any_loaded(loadout, craft_loadout_size);
}
