// The terrain warning of the player's cockpit: how far the path ahead dips below the safe height.
#pragma once

// Metres below the safe height (0 when clear), handed from the flight model to the HUD for one
// frame: the flight instruments draw the cue from it and set it back to 0.
extern float hud_steer_value;

void hud_set_steer_value(float value);
