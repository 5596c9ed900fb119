// The frame the ship-computer pages share: the page background, the kind of craft the player is
// in, the hover highlight of buttons and the condition line.
#pragma once

#include "frontend/ui_hotspots.h"

// Background of the page shown now; the front-end pages use it too.
extern ui_bitmap screen_bitmap;

// 0 aboard the capital ship (also without a player record), 1 fighter, 2 shuttle, 3 ground
// vehicle, 4 no craft of one's own.
int craft_class();

// Highlights the hot spot's rectangle (null forgets the highlight without drawing); returns its
// command value. Has the shape of a hot-spot callback.
int set_hover_region(const ui_hotspot* spot);

// The ship's condition and the game time centred at (y, x) in the condition's colour, and above
// them when the base's repair crews finish their work; nothing for a condition outside 1..4.
void draw_condition_line(int y, int x);

// The front end's idle callback: takes a tooltip away once it is old enough.
void hide_tooltip_now();
