// The walk over a planet's zones: the scene objects near a point (listed for the surface objects)
// and the scene grounds and flattened cells stamped into the cell window.
#pragma once

#include <cstdint>

struct pte_object_def;
struct pte_site;

// One listed scene object.
struct ZonePlacement {
    pte_object_def* def;
    double u;
    double height;  // ground height there plus the object's height offset
    double v;
    float rotation[3];  // degrees
    int32_t id;         // planet x 0x200000 + zone x 0x4000 + placement x 128 + object
    uint8_t flag;
    pte_site* site;
};

inline constexpr int pte_max_placements = 256;

extern ZonePlacement zone_placements[pte_max_placements];
extern int zone_placement_count;
extern uint8_t zone_placement_found;

enum pte_placement_mode { pte_placement_list = 0, pte_placement_stamp = 1 };

// Lists the scene objects within `range` of (u, v) (clearing the list first), or stamps scene
// grounds and flattened cells into the window within 102400 of it. A negative range tests no
// box. Returns the list count, or -1 when no placement was found.
int pte2PlaceZoneObjects(int planet_index, double u, double v, double range, pte_placement_mode mode);
// Sets the heights of the 4 x 4 cells from (u - 1, v - 1) to (u + 2, v + 2) and marks (u, v)
// flattened.
void pte2FlattenAround(int u, int v, float height);
