/*
 * Keeps the latest value passed in, replacing rather than adding up.
 */
#include "objects/terrain_warning.h"

float hud_steer_value = 0.0f;

void hud_set_steer_value(float value)
{
    hud_steer_value = value;
}
