#include "terrain/start_services.h"

#include "terrain/pte_terrain.h"
#include "terrain/terrain_view.h"

// TODO(stand-in): the terrain has no weather yet.
void pte2SetWeather(int weather)
{
    (void)weather;
}

void pte_set_origin(double x, double height, double z)
{
    pte2SetViewPosition(x, height, z);
}

float pte_ground_height(double x, double z)
{
    return pte2HeightAtTerrain(x, z);
}
