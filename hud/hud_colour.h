// The HUD's colour schemes: the palette index of the HUD's main colour for the player's craft,
// its ARGB form, and the fading colour of map and radar dots.
#pragma once

#include <cstdint>

inline constexpr int hud_colour_scheme_count = 8;
extern const int HUD_COLORS[hud_colour_scheme_count];

// The palette index of the player's craft's scheme; 10 without a player craft.
int hud_colour();
// hud_colour as opaque ARGB from the base palette.
uint32_t hud_colour_argb();
// An opaque palette ARGB of the base palette: each 6-bit component times 4.
uint32_t base_palette_argb(int index);

struct rgba_colour {
    int red;
    int green;
    int blue;
    int alpha;
};
// The base-palette colour pushed toward white by how low the fade level is; a level of 223 or
// more leaves it unchanged.
rgba_colour palette_fade_rgba(int index, int level);
// The same as ARGB, the way map and radar dots are drawn.
uint32_t palette_fade_argb(int index, int level);
