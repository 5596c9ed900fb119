// Small pieces every HUD panel shares: the 640 x 480 layout scale, the range text and the
// clip-rectangle helpers.
#pragma once

#include <cstddef>

// A horizontal or vertical length of the 640 x 480 layout in pixels of the current screen.
int hud_w(float v);
int hud_h(float v);

// The label (may be null) followed by the distance: metres below 1000, thousands with two
// decimals below 10000, with one above.
void format_range(char* out, std::size_t size, const char* label, float distance);

// The 2-D viewport, left, right, top, bottom in pixels, inclusive. A panel takes it at its start
// and puts it back at its end, so its own clipping never leaks into the next panel.
struct clip_record {
    int left;
    int right;
    int top;
    int bottom;
};
void clip_rect_get(clip_record& saved);
void clip_rect_restore(const clip_record& saved);
void clip_rect_full_screen();
