// The tactical operations map.
#pragma once

#include <cstdint>

// One frame of the map in place of the scene: the held keys move the camera, then the starfield,
// the grid or the planet level, the region's objects, the contacts and the open menus.
void tacops_run(int frame_ms);
// Centres the map on its cursor.
void tacops_center_on_cursor();
