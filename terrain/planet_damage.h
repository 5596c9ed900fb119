// Lasting harm that weapons do to a planet's terrain.
#pragma once

struct region;

// Records a crater of the radius at the point in the region's crater list.
void pte_add_crater(region* where, double x, double y, double z, float radius);
