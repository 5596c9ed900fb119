// The terrain warning of the player's cockpit: how far the path ahead dips below the safe height.
#pragma once

// Metres below the safe height (0 when clear); the cockpit warns while it is above 0.
extern float hud_terrain_deficit;

void hud_set_terrain_warning(float deficit);
