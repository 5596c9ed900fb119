// What the world restart and the player's start placement ask of the terrain engine.
#pragma once

struct region_item;

// Stops the terrain engine at the end of a world.
void pte_reset();
// Sets the planet clock from the game time for the planet item's day (1440 minutes without one).
void pte_set_planet_clock(const region_item* entry);
// Moves the terrain view origin to (x, z) at that height.
void pte_set_origin(double x, double height, double z);
// Terrain height at the planet point (x, z).
float pte_ground_height(double x, double z);
