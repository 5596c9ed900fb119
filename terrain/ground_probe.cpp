#include "terrain/ground_probe.h"

float flat_terrain_height = 0.0f;

// TODO(stand-in): the terrain engine is not built yet; the ground is flat.
float pte_height_at(const vec3d& position)
{
    (void)position;
    return flat_terrain_height;
}

// TODO(stand-in): surface objects (buildings, pads) are not built yet; the ray meets none.
dynamic* pte_find_ground_object(region* where, const vec3d& position, double distance)
{
    (void)where;
    (void)position;
    (void)distance;
    return nullptr;
}
