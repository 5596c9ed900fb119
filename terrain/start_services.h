// What the world restart and the player's start placement ask of the terrain engine.
#pragma once

// Stops the terrain engine at the end of a world.
void pte_reset();
// The terrain's weather by index, wrapped by the weather count.
void pte2SetWeather(int weather);
// Moves the terrain view origin to (x, z) at that height.
void pte_set_origin(double x, double height, double z);
// Terrain height at the planet point (x, z).
float pte_ground_height(double x, double z);
