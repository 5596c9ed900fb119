#include "world/jump_portals.h"

// TODO(stand-in): the portal search of the surface scenery is being built; no portal is found.
void jump_portals_near(vec3d* out, int& count, int capacity, const vec3d& point)
{
    (void)out;
    (void)count;
    (void)capacity;
    (void)point;
}

void jump_portals_of_zone(const pte_mzone& zone, int& count, int capacity, vec3d* out)
{
    (void)zone;
    (void)count;
    (void)capacity;
    (void)out;
}

void surface_portal_positions(double x, double y, int& count, vec3d* positions)
{
    count = 0;
    jump_portals_near(positions, count, jump_portal_capacity, vec3d{x, y, 0.0});
}
