/*
 * Holds one shared terrain deficit, which the setter overwrites without clamping.
 */
#include "hud/terrain_warning.h"

float hud_terrain_deficit = 0.0f;

void hud_set_terrain_warning(float deficit)
{
    hud_terrain_deficit = deficit;
}
