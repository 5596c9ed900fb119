// The game's interface to the planet terrain engine and the planet sphere seen from space.
#pragma once

#include <cstdint>

void pte_init();
void pte_shutdown();
void planet_init();
void planet_free();

// How far the terrain engine draws (12..25); start-up sets it from "TerrainVisibility".
extern int pte_visibility;

// The planet loaded in the terrain engine: its map size in units of 256 cells, whether its type
// is gaseous (kind 1) and its own gaseous flag.
struct pte_planet_record {
    int32_t map_size = 0;
    int32_t kind = 0;
    int32_t gaseous = 0;
};
// The loaded planet, null in space.
extern pte_planet_record* pte_planet;

struct region;
// The local time of day (0..1439 minutes) at (x, y) of the region's planet; false off the map or
// without a loaded planet.
bool pte_local_time(const region* where, double x, double y, int& minutes);
