// Named zones of a planet's terrain map, and the terrain window's rebuild request.
#pragma once

struct pte_mzone;

// One block of the planet map, in metres; a zone's (block_u, block_v) counts them.
inline constexpr double map_zone_cell_size = 204800.0;

// The zone of the planet (names matched without regard to case) and half the planet map's width
// in metres; null when either is unknown, with a line in the debug log.
const pte_mzone* pte_find_mzone(const char* planet, const char* zone, double& half_size);

// Makes the next camera update move the terrain window and place its surface objects again.
void pte_invalidate();
