// The tactical map panel's menus: the map's object filter and display options, the edited
// fighter's strike profile, the craft whose waypoints the panel edits, its current waypoint and
// that waypoint's action.
#pragma once

#include <cstdint>

struct Menu;

// Entries of the open waypoint action menu.
extern int32_t waypoint_action_entries;

Menu* menu_map_filter(Menu* menu, int choice);
Menu* menu_strike_profile(Menu* menu, int choice);
Menu* menu_select_map_craft(Menu* menu, int choice);
Menu* menu_select_waypoint(Menu* menu, int choice);
Menu* menu_waypoint_action(Menu* menu, int choice);
