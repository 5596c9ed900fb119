// The stores of the player's shuttle and of the ATV it carries: ticking cargo lines, moving the
// ticked goods between the two or jettisoning them in a pod, and collecting a targeted pod.
#pragma once

#include <cstdint>

#include "core/item_defs.h"

struct Menu;

// Destinations of the cargo transfer menu.
inline constexpr int32_t cargo_to_shuttle = 1;
inline constexpr int32_t cargo_to_atv = 2;
inline constexpr int32_t cargo_to_pod = 4;

// The amounts ticked in a cargo menu by item type (0 not ticked).
extern int16_t cargo_selection[item_def_count];
// The item type of each cargo line by line place.
extern int32_t cargo_line_types[item_def_count];
// The destinations the cargo transfer menu offers.
extern int32_t cargo_destinations;
// Whose stores fill a jettisoned pod: 0 the shuttle's, 1 the ATV's.
extern int32_t cargo_jettison_source;

void cargo_selection_clear();

// The stores of shuttle menu_craft_index, and of the ATV the menus act for: the one the player
// drives, or the one his shuttle carries.
Menu* menu_shuttle_cargo(Menu* menu, int choice);
Menu* menu_atv_cargo(Menu* menu, int choice);
// Where the ticked goods go: the shuttle, the ATV or a cargo pod.
Menu* menu_cargo_transfer(Menu* menu, int choice);
