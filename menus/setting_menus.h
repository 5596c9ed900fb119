// The small menus that set one system of the player's craft: the mission display, the ion
// disruptor, point-target acquisition, the commlink display, shields, cloak, reactor and engines.
// Each is a menu handler built at the menu anchor; a setting closes every menu.
#pragma once

struct Menu;

// Whether the open cloak menu was built during a hyperspace transit (its entry only closes).
extern bool cloak_menu_locked;

Menu* menu_mission(Menu* menu, int choice);
Menu* menu_iod_set(Menu* menu, int choice);
Menu* menu_pta_set(Menu* menu, int choice);
Menu* menu_commlink(Menu* menu, int choice);
Menu* menu_com_delay(Menu* menu, int choice);
Menu* menu_com_lines(Menu* menu, int choice);
Menu* menu_com_icons(Menu* menu, int choice);
Menu* menu_shield_set(Menu* menu, int choice);
Menu* menu_cloak_set(Menu* menu, int choice);
Menu* menu_reactor_set(Menu* menu, int choice);
Menu* menu_engine_set(Menu* menu, int choice);
