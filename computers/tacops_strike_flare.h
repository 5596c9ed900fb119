// The flare that pulses over the aimed strike point on the tactical map.
#pragma once

#include <cstdint>

// Clock of the flare, 0..1999 ms; it runs at twice the frame time while the point is on screen.
extern int tacops_ots_flare_ms;

// The flare's colour (ARGB) at that clock: palette 99 once the weapon is ready, else 79, faded by
// the clock.
uint32_t tacops_strike_flare_colour(int clock, bool ready);
// Half the flare's side at that clock for a flare of size r: it opens over the first second.
float tacops_strike_flare_half(int clock, int r);
// Advances the clock and draws the flare while a strike is aimed and its point is on screen.
void tacops_draw_strike_flare(int frame_ms);
