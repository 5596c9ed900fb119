// The HUD's colour schemes: the palette index of the HUD's main colour for the player's craft.
#pragma once

inline constexpr int hud_colour_scheme_count = 8;
extern const int HUD_COLORS[hud_colour_scheme_count];

// The palette index of the player's craft's scheme; 10 without a player craft.
int hud_colour();
