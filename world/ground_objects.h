// The objects standing on a planet's ground.
#pragma once

struct dynamic;
struct region;
struct vec3d;

// The object of the region (not the player's) met by the vertical line through the position,
// nearest first, within `distance` (0: any distance); null when none.
dynamic* pte_find_ground_object(region* where, const vec3d& position, double distance);
