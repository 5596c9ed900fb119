// What the player's person can use in the world: stations, jump portals and the target it boards.
#pragma once

#include "world/boarding.h"

// Opens the station menu as the one open menu; the command menus fill it in at start-up.
extern void (*station_menu_opener)();
// Opens the portal destination menu as the only open menu; filled in at start-up like the above.
extern void (*portal_menu_opener)();

// The station's sound at the player's person, then the station menu.
void transit_station_use();
// The station-use menu, from the forward view.
void fp_station_use();
// The portal destination menu, from the forward view.
void fp_portal_use();
// The person boards the selected target when it is live and close enough.
inline void fp_board_target()
{
    transit_board_craft();
}
