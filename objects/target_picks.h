// Picking the player's target among the radar contacts, and stepping the weapon selection.
#pragma once

struct dynamic;

// Filter bits of the nearest-contact pick: measured from the target instead of the player's
// craft; aimed at that reference; an own munition; a hostile munition; the fx bit 0x4 as well;
// not of types 2 and 3.
inline constexpr int contact_filter_from_target = 0x01;
inline constexpr int contact_filter_aiming = 0x02;
inline constexpr int contact_filter_own_munition = 0x08;
inline constexpr int contact_filter_munition = 0x10;
inline constexpr int contact_filter_marked = 0x20;
inline constexpr int contact_filter_not_installation = 0x40;
inline constexpr int contact_filter_attacking_player = contact_filter_marked | contact_filter_aiming;
inline constexpr int contact_filter_attacking_target =
    contact_filter_marked | contact_filter_aiming | contact_filter_from_target;

// Selects the contact most nearly straight ahead; null, and the target unchanged, when every
// contact lies behind.
dynamic* radar_get_ahead_target();
// Selects the nearest contact matching the filter bits; null, and the target unchanged, when
// there is none.
dynamic* radar_get_nearest_target(int filter);
// Steps the missile weapon selection forward (0) or backward (1): missile_select_step under the
// name the controls use (defined with the other names in objects/weapon_selection.cpp).
void hud_cycle_weapon(int direction);
