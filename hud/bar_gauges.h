// Bar gauges whose colour walks along a 21-step ramp, one step per 5 %: vertical and horizontal
// tick or block gauges and the horizontal gradient gauge.
#pragma once

#include <cstdint>

inline constexpr int gauge_ramp_steps = 21;
// Ramp 0: translucent blue-white growing brighter; ramp 1: red through yellow to green.
inline constexpr int gauge_ramp_count = 2;
extern uint32_t gauge_ramps[gauge_ramp_count][gauge_ramp_steps];

// Fills both ramps; gauges call it themselves on first use.
void gauge_colours_init();
// Ramp entry for the step of a percentage (clamped to 0-100).
uint32_t gauge_ramp_colour(int ramp, int percent);

// Horizontal gauge growing from start x (0 %) toward end x (100 %), either way. The label, when
// given, shows instead of the value. Solid without full ticks is the gradient style, otherwise
// ticks or blocks.
void hud_bar_gauge(int start_x, int top_y, int end_x, int bottom_y, int percent, int value, int ramp,
    bool full_ticks, bool show_value, const char* label, bool solid);
void gauge_segments_draw(int start_x, int top_y, int end_x, int bottom_y, int percent, int value, int ramp,
    bool full_ticks, bool show_value, const char* label, bool solid);
// Vertical gauge growing upward from bottom y; the value is always shown.
void gauge_vertical_draw(int left_x, int bottom_y, int right_x, int top_y, int percent, int value, int ramp,
    bool solid);

// Pixel position of q % along a gauge: horizontal from start toward end, vertical from bottom up.
int gauge_x(int start_x, int end_x, int q);
int gauge_y(int bottom_y, int top_y, int q);
