// Lasting harm that weapons do to a planet's terrain.
#pragma once

struct region;

// Records a crater of the radius at the point in the region's crater marks and makes it in the
// terrain, when the region's planet is the loaded one.
void pte_add_crater(region* where, double x, double y, double z, float radius);
// A planet loaded afresh has no craters: the region's marks are made in it again.
void pte_restamp_craters(const region& where);
