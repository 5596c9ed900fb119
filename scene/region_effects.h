// The effect layer of a space region: muzzle flashes, tractor beams, laser bolts and projectiles.
#pragma once

struct frame3d;
struct region;

void draw_region_effects(region* r, const frame3d& camera);
