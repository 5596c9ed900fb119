// The tactical operations map.
#pragma once

// Runs one frame of the map in place of the scene.
void tacops_map(int ms);
// Centres the map on its cursor.
void tacops_center_on_cursor();
