// The portraits of the officers and pilots that the crew pages show.
#pragma once

#include "frontend/ui_toolkit.h"

inline constexpr int officer_portrait_count = 9;
inline constexpr int pilot_portrait_count = 8;

// [0] the commander, then the eight officers; a file that cannot be loaded leaves a blank
// picture of size 0 x 0.
extern ui_bitmap officer_bitmaps[officer_portrait_count];
extern ui_bitmap pilot_bitmaps[pilot_portrait_count];

// The commander's portrait is "mcmdr_<race>.bmp" or "fcmdr_<race>.bmp" by the player's sex.
void load_pilot_portraits();
void free_pilot_portraits();
