// The jump portals placed in a planet's surface scenery, for the portal destination menu.
#pragma once

#include "core/vec3d.h"

struct pte_mzone;

// How many portal positions the destination menu holds.
inline constexpr int jump_portal_capacity = 8;

// Appends the portals of the scene placements around the point to out[count..capacity), raising
// count; it stops at capacity.
void jump_portals_near(vec3d* out, int& count, int capacity, const vec3d& point);
// Appends the portals of the zone's first scene object that has instances, as above.
void jump_portals_of_zone(const pte_mzone& zone, int& count, int capacity, vec3d* out);
// The portals around the surface point (x, y): at most jump_portal_capacity, count set from 0.
void surface_portal_positions(double x, double y, int& count, vec3d* positions);
