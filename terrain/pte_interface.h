// The game's interface to the planet terrain engine and the planet sphere seen from space.
#pragma once

#include <cstdint>

#include "terrain/pte_definitions.h"
#include "terrain/pte_planet_load.h"

void pte_init();
void pte_shutdown();
void planet_init();
void planet_free();

// How far the terrain engine draws (12..25); start-up sets it from "TerrainVisibility".
extern int pte_visibility;

// 1 while the terrain engine is started.
extern uint8_t pte_running;
// Force the next camera update to move the terrain window and place the surface objects again.
extern uint8_t pte_window_dirty;
extern uint8_t pte_objects_dirty;
// The window origin and the view's absolute cell when the surface objects were last placed.
extern int pte_last_window[4];

struct region;
// The local time of day (0..1439 minutes) at (x, y) of the region's planet; false off the map or
// without a loaded planet.
bool pte_local_time(const region* where, double x, double y, int& minutes);
