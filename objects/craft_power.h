// The power plant of the player's vehicles, shared by the craft-systems files: the energy pool
// and its consumers, the shields, the weapon charge and the scan of the selected object.
#pragma once

#include <cstdint>

struct craft_control;
struct dynamic;

// Energy consumers of a craft slot.
inline constexpr int consumer_refill = 0;
inline constexpr int consumer_weapons = 1;
inline constexpr int consumer_shields = 2;
inline constexpr int consumer_count = 5;

inline constexpr int32_t craft_energy_most = 32767;
inline constexpr int32_t craft_weapon_charge_full = 30000;
inline constexpr int32_t craft_shield_reserve_full = 50000;

// Health percent of system `index` (its place in the vehicle's own system list) of the vehicle of
// the slot; 0 when the player record has no such system.
int craft_system_percent(int slot, int index);

// The pool of a shuttle, ground vehicle or fighter: the engines refill it from fuel, then the
// consumers' requests are granted in full or in fair shares (craft_energy.cpp).
void craft_energy_refill(const dynamic& craft, craft_control& control);
void craft_energy_distribute(craft_control& control);
// The command craft draws its energy from its reactor and its solar panels.
void command_craft_energy(const dynamic& craft, craft_control& control);

// Shields (craft_shields.cpp): the request before the pool is shared and the reserve's move
// after it; the command craft's reserve from its shield system; last, for every vehicle, the
// charge and reserve held in range and the shield strength taken from the reserve.
void craft_shield_request(dynamic& craft, craft_control& control);
void craft_shield_response(const dynamic& craft, craft_control& control);
void command_craft_shields(dynamic& craft, craft_control& control);
void craft_settle_levels(dynamic& craft, craft_control& control);

// Weapon charge (weapon_charge.cpp): the gun's request before the pool is shared and its grant
// after it; the command craft's ion disruptor charges from its own power.
void craft_weapon_request(dynamic& craft, const craft_control& control);
void craft_weapon_grant(craft_control& control);
void command_craft_weapon_charge(const dynamic& craft, craft_control& control);

// The scan of the selected object by a shuttle, fighter or the command craft
// (identification.cpp).
void shuttle_identify(const dynamic& craft, const craft_control& control);
void fighter_identify(const dynamic& craft, const craft_control& control);
void command_craft_identify(const dynamic& craft, const craft_control& control);
