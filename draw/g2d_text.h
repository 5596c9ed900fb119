// The seven fonts of the 2-D layer and the calls that draw, wrap and measure text with them.
//
// Text colours are 0x00BBGGRR (red in the low byte). Align: bits 0-1 vertical against y (0 top,
// 1 middle, 2 bottom), bits 2-3 horizontal against x (0 left end, 1 right end, 2 centre), 0x100
// a rectangle in the background colour behind the text.
#pragma once

#include <cstdint>

inline constexpr int g2d_font_count = 7;
inline constexpr int text_align_background = 0x100;

struct FontHandle {
    int handle = -1;
    int loaded = 0;
};
extern FontHandle font_handles[g2d_font_count];

// Creates 2-D font 0..6.
void font_load(int font);

void draw_text_font(const char* text, int x, int y, int align, int font, uint32_t colour, uint32_t background,
    bool clip, bool shadow);
// colours: foreground base-palette index in bits 0-7, background index in bits 16-23.
void draw_text_palette(const char* text, int x, int y, int align, int font, uint32_t colours, bool clip);
// Word-wrapped between left and right from top downwards; returns the height used.
int draw_text_box(const char* text, int left, int top, int right, int bottom, int align, int font, uint32_t colour,
    uint32_t background, bool clip);
void draw_text_box_palette(const char* text, int left, int top, int right, int bottom, int align, int font,
    uint32_t colours, bool clip);
int text_width_font(int font, const char* text);

// Releases the drawing resources at shutdown: the named-texture tree, the region light and the
// fonts (made again from their records when used later).
void g2d_release();
