// The region's collision pass.
#pragma once

struct region;

// Finds this frame's contacts between the region's objects, of their gun and turret beams and of
// its light projectiles, and hands each to its response.
void collide_region(region* where);
