// The menu of a station the player's person uses: leave it, or have a medical treatment,
// ammunition or armour given.
#pragma once

#include "menus/popup_menu.h"

// Puts the pointer at the horizontal centre of the screen; the shell fills it in at start-up.
extern void (*station_menu_pointer_home)();

// Built from "FP_STATION_MENU" when called with no menu. Choice 1 closes every menu; 2, 3 and 4
// start the medical, ammunition and armour service for the player's person and keep it open.
Menu* transit_station_menu(Menu* menu, int choice);
// Opens the station menu as the only open menu, centred on the screen.
void station_menu_open_alone();
