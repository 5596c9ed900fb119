// What the player's person can use in the world: stations, jump portals and the target it boards.
#pragma once

#include "world/boarding.h"

// Opens the portal destination menu as the only open menu; the command menus fill it in at
// start-up.
extern void (*portal_menu_opener)();

// The station-use menu, from the forward view.
void fp_station_use();
// The portal destination menu, from the forward view.
void fp_portal_use();
// The person boards the selected target when it is live and close enough.
inline void fp_board_target()
{
    transit_board_craft();
}
