#include "terrain/surface_objects.h"

// TODO(stand-in): surface objects and the zone-query caches are not built yet; nothing is placed
// and there is nothing to forget.
void pte_place_surface_objects(region* where, double u, double v)
{
    (void)where;
    (void)u;
    (void)v;
}

void pte_clear_zone_caches()
{
}
