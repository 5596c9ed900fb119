// The beam and light-projectile parts of the region's collision pass.
#pragma once

struct dynamic;
struct region;

// The gun beams, then the turret beams, of the object against the region's objects.
void collide_beams(dynamic& shooter);
// Every light projectile of the region's second list against the region's objects.
void collide_light_projectiles(region& where);
