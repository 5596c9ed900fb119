// The tactical operations map.
#pragma once

#include "core/vec3d.h"

struct dynamic;

// The map's cursor in the world of the region shown.
extern vec3d tacops_cursor;
// The object the map follows and the scanning page shows in the map view; null when none.
extern dynamic* tacops_object;

// Runs one frame of the map in place of the scene.
void tacops_map(int ms);
// Leaves the map; control goes back to the player's craft.
void tacops_exit();
// Resets the map's interaction state.
void tacops_reset(int flag);
// Centres the map on its cursor.
void tacops_center_on_cursor();
