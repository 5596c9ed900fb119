// Picking the player's target among the radar contacts, and stepping the weapon selection.
#pragma once

struct dynamic;

// Contact filter bits of the nearest-contact picks.
inline constexpr int contact_filter_attacking_player = 34;
inline constexpr int contact_filter_attacking_target = 35;

// Selects the contact most nearly straight ahead; null when there is none.
dynamic* radar_get_ahead_target();
// Selects the nearest contact matching the filter bits; null when there is none.
dynamic* radar_get_nearest_target(int filter);
// Selects the next (0) or previous (1) weapon of the player's craft.
void hud_cycle_weapon(int direction);
