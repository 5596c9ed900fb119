// Lasting harm that weapons do to a planet's terrain.
#pragma once

struct region;

// Turns the named planet (lower case) into its destroyed kind.
void pte2DestroyPlanet(const char* name);
// Records a crater of the radius at the point in the region's crater list.
void pte_add_crater(region* where, double x, double y, double z, float radius);
