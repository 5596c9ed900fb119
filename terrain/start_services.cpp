/*
 * Passes the placement's view origin and ground height requests straight on to the terrain engine.
 */
#include "terrain/start_services.h"

#include "terrain/pte_terrain.h"
#include "terrain/terrain_view.h"

void pte_set_origin(double x, double height, double z)
{
    pte2SetViewPosition(x, height, z);
}

float pte_ground_height(double x, double z)
{
    return pte2HeightAtTerrain(x, z);
}
