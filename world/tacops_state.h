// The tactical operations map's state that the game's rules read and reset: its cursor, the
// object it follows, and leaving it.
#pragma once

#include "core/vec3d.h"

struct dynamic;

// The map's cursor in the world of the region shown.
extern vec3d tacops_cursor;
// The object the map follows and the scanning page shows in the map view; null when none.
extern dynamic* tacops_object;

// Leaves the map; control goes back to the player's craft.
void tacops_exit();
// Resets the map's interaction state.
void tacops_reset(int flag);
