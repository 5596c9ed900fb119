/*
 * Finds the asset class a craft is built from and, with it, whether the command craft has turrets.
 * Support craft look in the player ship's list for their kind while the command craft is out; the
 * last slot of a kind can bring its own class. Other cases end at the player's class, which may be
 * null.
 */
#include "core/asset_manager.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/gamer.h"

namespace {

// The command craft's turret arrays: primary, secondary, auxiliary.
constexpr int class_turret_arrays[] = {27, 61, 62};

bool class_last_of_kind(int slot)
{
    return slot == 16 || slot == 32 || slot == 48;
}

bool class_command_craft_in_play()
{
    return craft_slots != nullptr && craft_slots[0].deploy_state != 0;
}

// The slot's entry of the player ship's list for the support craft's kind.
const AssetClass* class_list_entry(const AssetClass& ship, const dynamic& craft)
{
    if (craft.is_fighter_slot())
        return ship.fighterClassAt(craft.slot - 1);
    if (craft.is_shuttle_slot())
        return ship.shuttleClassAt(craft.slot - 17);
    // Whatever is neither fighter nor shuttle lands here, so callers must pass support craft; slot
    // 33 reads entry 0.
    return ship.vehicleClassAt(craft.slot - 33);
}

}  // namespace

const AssetClass* dynamic::asset_class() const
{
    const AssetClass* const ship = player_asset_class();
    // Tested before the list lookup, or slots 16, 32 and 48 would read entry 15 of a list instead
    // of class_override.
    if (class_last_of_kind(slot)) {
        const AssetClass* const own = asset_manager.get(class_override);
        return own != nullptr ? own : ship;
    }
    const bool support = is_fighter_slot() || is_shuttle_slot() || in_atv_slots();
    if (support && ship != nullptr && class_command_craft_in_play())
        return class_list_entry(*ship, *this);
    return ship;
}

bool dynamic::has_turrets() const
{
    if (!is_command_craft() || turrets == nullptr || player_craft == nullptr)
        return false;
    // The systems are looked up in the class of the craft being flown, not in this craft's own.
    const AssetClass* const flown = player_craft->asset_class();
    if (flown == nullptr)
        return false;
    for (const int system : class_turret_arrays) {
        if (flown->hasSystem(system))
            return true;
    }
    return false;
}
