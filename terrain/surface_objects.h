// The buildings and vehicles a planet's scenes place on its surface near the view.
#pragma once

struct region;

// Places the surface objects near terrain point (u, v) into the region.
void pte_place_surface_objects(region* where, double u, double v);
// Forgets the zone queries' cached answers.
void pte_clear_zone_caches();
