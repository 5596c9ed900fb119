#include "core/asset_manager.h"
#include "core/command_switches.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/gamer.h"

// TODO(stand-in): the fitting of the player's weapons is not tracked yet; every gun is fitted.
bool dynamic::has_gun() const
{
    return true;
}

bool dynamic::has_cloak() const
{
    constexpr int cloaking_system = 20;
    const AssetClass* const asset = player_asset_class();
    return is_command_craft() && asset != nullptr && asset->hasSystem(cloaking_system);
}

// TODO(stand-in): the cloak's system and charges are not checked yet; only the cheat makes the
// player's craft ready to cloak.
bool dynamic::cloak_ready() const
{
    return cheats_enabled && this == player_craft;
}

// TODO(stand-in): weapon fitting is not tracked yet; a live, working, visible object may fire.
bool dynamic::primary_weapon_ready() const
{
    return status == STATUS_ACTIVE && (flags & DYN_FLAG_LIVE) != 0 && disabled == 0 && !is_cloaked();
}
