// The ATV menu of the player's shuttle on a planet surface: setting the carried ATV down, its
// stores, and taking an ATV that is out back aboard.
#pragma once

struct Menu;

// The ATV menu of shuttle menu_craft_index.
Menu* menu_atv_options(Menu* menu, int choice);
// The ATVs out in the player's region that the shuttle can take aboard.
Menu* menu_atv_extract(Menu* menu, int choice);
