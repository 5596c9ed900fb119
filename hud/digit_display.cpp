/*
 * Draws one character in the style of a segment display. segment_mask looks up which bars a
 * character has, segment_cell places a bar for each bit set, and the seg_bar functions build each
 * bar from four triangles. segment_char_draw runs the cell twice, for the shadow and for the amber
 * face, and sets the canvas's texture mode around both.
 */
#include "hud/digit_display.h"

#include <cstdint>

#include "hud/hud_canvas.h"

namespace {

constexpr unsigned char segment_first = '0';
constexpr unsigned char segment_last = 'T';

// Masks from '0' to 'T'; zero is a blank cell. Bits 0x80 and 0x8000 draw nothing.
constexpr int segment_masks[segment_last - segment_first + 1] = {
    0xF7, 0x22, 0x5B, 0x6B, 0x2E, 0x6D, 0x7D, 0x23, 0x7F, 0x6F,  // 0-9
    0, 0, 0, 0, 0, 0, 0,                                        // : ; < = > ? @
    0x3F, 0x7F, 0x55, 0, 0, 0x1D, 0, 0, 0, 0, 0, 0,             // A-L
    0x3600, 0xE00, 0, 0x1F, 0, 0, 0x806D, 0x101,                // M-T
};

constexpr uint32_t segment_shadow = 0xFF000000;
constexpr uint32_t segment_amber = 0xFFFFC000;
constexpr float segment_depth = 0.01f;

// Lays out the cell from its top left corner, with d as half its height. The offsets make bars
// meet without overlapping at their tips: with y 10, d 8 and t 2 the upper verticals end at 19,
// the middle bar's centre is at 20 and the lower verticals begin at 21. Bits are tested
// independently, so any mix of bars can be drawn.
void segment_cell(const hud_pen& pen, int x, int y, int w, int d, int t, int mask)
{
    const int g = x + w;
    const int m = y + d;
    const int l = m + d;
    const int o = x + w / 2;
    if (mask & seg_top)
        seg_bar_horizontal(pen, x, g, y, t);
    if (mask & seg_upper_left)
        seg_bar_vertical(pen, y, m - 1, x, t);
    if (mask & seg_upper_right)
        seg_bar_vertical(pen, y, m - 1, g, t);
    if (mask & seg_middle)
        seg_bar_horizontal(pen, x, g, m, t);
    if (mask & seg_lower_left)
        seg_bar_vertical(pen, m, l, x, t);
    if (mask & seg_lower_right)
        seg_bar_vertical(pen, m, l, g, t);
    if (mask & seg_bottom)
        seg_bar_horizontal(pen, x, g, l + 1, t);
    if (mask & seg_centre_bar)
        seg_bar_vertical(pen, y, l + 1, o, t);
    if (mask & seg_left_bar)
        seg_bar_vertical(pen, y, l + 1, x, t);
    if (mask & seg_right_bar)
        seg_bar_vertical(pen, y, l + 1, g, t);
    if (mask & seg_diagonal)
        seg_bar_diagonal(pen, y + 1, l, x, g, t);
    if (mask & seg_left_to_middle)
        seg_bar_diagonal(pen, y, m, x, o, t);
    if (mask & seg_right_to_middle)
        seg_bar_diagonal(pen, y, m, g, o, t);
}

}  // namespace

int segment_mask(char c)
{
    // Made unsigned first, because a signed char above 127 would be negative. The range test then
    // keeps the index inside the table, so a space, for example, gives a blank.
    const auto code = static_cast<unsigned char>(c);
    if (code < segment_first || code > segment_last)
        return 0;
    return segment_masks[code - segment_first];
}

void segment_char_draw(int x, int y, int width, int half_height, int thickness, char c)
{
    hud_canvas& canvas = hud_target();
    canvas.textureMode(false);
    hud_pen pen;
    pen.alpha_blend = true;
    pen.depth = segment_depth;
    const int mask = segment_mask(c);
    pen.argb = segment_shadow;
    // The shadow, one pixel right and down, goes first so that the amber face lies over it.
    segment_cell(pen, x + 1, y + 1, width, half_height, thickness, mask);
    pen.argb = segment_amber;
    segment_cell(pen, x, y, width, half_height, thickness, mask);
    // Flushed before texturing is switched back on, so the bars go out in the untextured mode set
    // above.
    canvas.flush();
    canvas.textureMode(true);
}

// A flat bar with pointed ends: one triangle for each tip and two for the rectangle between. With
// x1 0, x2 10, y 0 and t 1 the tips are at 0 and 10 on row 1, and the body spans 1 to 8 across and
// 0 to 3 down.
void seg_bar_horizontal(const hud_pen& pen, int x1, int x2, int y, int t)
{
    hud_canvas& canvas = hud_target();
    const int mid = y + t;
    const int low = y + 2 * t + 1;
    const int left = x1 + t;
    const int right = x2 - t - 1;
    canvas.triangle(pen, x1, mid, left, y, left, low);
    canvas.triangle(pen, left, y, right, y, right, low);
    canvas.triangle(pen, left, y, right, low, left, low);
    canvas.triangle(pen, right, y, x2, mid, right, low);
}

// The upright form, t to each side of x. With y1 0, y2 10 and t 1 the top tip is at 2, the body
// runs from 3 to 10 and the lower tip is at 11. y2 must lie beyond y1 + 2t + 1 for the body to
// have any length.
void seg_bar_vertical(const hud_pen& pen, int y1, int y2, int x, int t)
{
    hud_canvas& canvas = hud_target();
    const int tip = y1 + t + 1;
    const int upper = y1 + 2 * t + 1;
    canvas.triangle(pen, x, tip, x + t, upper, x - t, upper);
    canvas.triangle(pen, x - t, upper, x + t, upper, x + t, y2);
    canvas.triangle(pen, x - t, upper, x + t, y2, x - t, y2);
    canvas.triangle(pen, x - t, y2, x + t, y2, x, y2 + t);
}

// Built like the upright bar with its lower end moved to x2, so the thickness is measured across
// the screen, not across the slant. x2 may lie left of x1, as for seg_right_to_middle.
void seg_bar_diagonal(const hud_pen& pen, int y1, int y2, int x1, int x2, int t)
{
    hud_canvas& canvas = hud_target();
    const int start = y1 + 2 * t + 1;
    canvas.triangle(pen, x1, y1 + t + 1, x1 + t, start, x1 - t, start);
    canvas.triangle(pen, x1 - t, start, x1 + t, start, x2 + t, y2);
    canvas.triangle(pen, x1 - t, start, x2 + t, y2, x2 - t, y2);
    canvas.triangle(pen, x2 - t, y2, x2 + t, y2, x2, y2 + t);
}
