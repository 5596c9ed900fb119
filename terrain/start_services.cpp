#include "terrain/start_services.h"

#include "terrain/ground_probe.h"

// TODO(stand-in): the terrain engine keeps no world state yet; there is nothing to stop.
void pte_reset()
{
}

// TODO(stand-in): the terrain has no weather yet.
void pte2SetWeather(int weather)
{
    (void)weather;
}

// TODO(stand-in): the terrain window is not built yet; there is no origin to move.
void pte_set_origin(double x, double height, double z)
{
    (void)x;
    (void)height;
    (void)z;
}

// TODO(stand-in): the planet's height map is not read yet; the ground probe answers.
float pte_ground_height(double x, double z)
{
    return pte_height_at({x, z, 0.0});
}
