// Named zones of a planet's terrain map, and the terrain window's rebuild request.
#pragma once

#include <cstdint>

// A zone's grid cell on its planet's map: one index along world y, one along world -x.
struct map_zone {
    int16_t cell_i = 0;
    int16_t cell_j = 0;
};

// One map cell, in metres.
inline constexpr double map_zone_cell_size = 204800.0;

// The zone of the planet (names matched without regard to case) and half the planet map's width
// in metres; null when either is unknown.
const map_zone* pte_find_mzone(const char* planet, const char* zone, double& half_size);

// Makes the next camera update move the terrain window and place its surface objects again.
void pte_invalidate();

// TODO(stand-in): the zone queries over the loaded planet come with the surface objects; no zone
// is found unless a script (tests) answers the lookups.
using map_zone_script_fn = const map_zone* (*)(const char* planet, const char* zone, double& half_size);
extern map_zone_script_fn map_zone_script;
