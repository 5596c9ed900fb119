#include <cstddef>
#include <iterator>

#include "core/asset_manager.h"
#include "objects/dynamic.h"
#include "objects/flight_modes.h"
#include "ship/gamer.h"

namespace {

// Ship systems by the craft kind's system table.
constexpr int missile_weapons_computer = 13;
constexpr int missile_weapons_pods[] = {25, 28};
constexpr int missile_mine_systems[] = {26, 25, 28};  // the mine launch bay and both weapons pods
constexpr int missile_fighter_weapons = 5;
constexpr int missile_atv_weapons = 4;

bool own_class_fitted(const dynamic& craft, int system)
{
    const AssetClass* const own = craft.asset_class();
    return own != nullptr && own->hasSystem(system);
}

// The command craft's missile tubes and its weapons computer with one of the systems.
template <size_t n>
bool command_craft_fitted(const dynamic& craft, const int (&any_of)[n])
{
    const AssetClass* const asset = player_asset_class();
    if (!craft.is_command_craft() || craft.tubes == nullptr || asset == nullptr ||
        !asset->hasSystem(missile_weapons_computer))
        return false;
    for (const int system : any_of) {
        if (asset->hasSystem(system))
            return true;
    }
    return false;
}

// The weapon code finds the mounts on its first look; until then none is present.
bool mount_present(const dynamic& craft, int group, int index)
{
    return craft.mounts_built != 0 && group >= 0 && group < static_cast<int>(std::size(craft.mounts)) &&
           index >= 0 && index < static_cast<int>(std::size(craft.mounts[0])) &&
           craft.mounts[group][index].present != 0;
}

}  // namespace

bool dynamic::has_missile_system() const
{
    if (is_command_craft())
        return command_craft_fitted(*this, missile_weapons_pods);
    if (is_fighter_slot())
        return own_class_fitted(*this, missile_fighter_weapons);
    return in_atv_slots() && own_class_fitted(*this, missile_atv_weapons);
}

bool dynamic::has_mine_system() const
{
    return command_craft_fitted(*this, missile_mine_systems);
}

bool dynamic::naval_view_active() const
{
    const ::objdef* const type = type_record();
    return (iod_on != 0 || iod_mode != 0) && in_atv_slots() && type != nullptr && type->type == OBJTYPE_NAVAL &&
           mount_present(*this, weapon_group, weapon_mount_index) && mount_present(*this, 0, 1);
}
