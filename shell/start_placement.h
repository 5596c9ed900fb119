// The two halves of the player's start placement (start_placement*.cpp).
#pragma once

struct dynamic;
struct region;

// Near the base of the record's dock location in a space region, or near an item of the region.
void place_space_start(dynamic* craft, region* where);
// At the launch base, zone or script point of a planet surface.
void place_surface_start(dynamic* craft, region* where);
