// The beam and light-projectile parts of the region's collision pass.
#pragma once

class collision_sweep_boxes;
struct dynamic;
struct region;

// The gun beams, then the turret beams, of the object against the objects of its region, found
// through the region's boxes.
void collide_beams(dynamic& shooter, collision_sweep_boxes& boxes);
// Every light projectile of the region's second list against the region's objects, found through
// the region's boxes.
void collide_light_projectiles(region& where, collision_sweep_boxes& boxes);
