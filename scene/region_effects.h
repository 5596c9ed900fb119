// The effect layer of a region scene, drawn after its objects: the guns' beams, the muzzle
// flashes, the laser bolts and the tractor beams.
#pragma once

struct frame3d;
struct region;

void draw_region_effects(region* r, const frame3d& camera);
// Queues the active beams of the region's guns and turrets with the effects manager.
void draw_gun_beams(region* r, const frame3d& camera);
