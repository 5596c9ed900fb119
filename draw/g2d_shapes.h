// Lines, outlines, fills, markers, circles and full-screen tints of the 2-D layer.
//
// Palette colours are live-palette indices 0..255; ARGB colours are 0xAARRGGBB. Each call leaves
// the renderer's state cache as it found it.
#pragma once

#include <cstdint>
#include <span>

// A corner of the filled polygons, y first; the first corner's layer above 6 puts the triangle at
// the back, else at the front.
struct PolyPoint {
    int y;
    int x;
    int layer;
};

void draw_line_palette(int x1, int y1, int x2, int y2, int index, bool clip);
void draw_line_colour(int x1, int y1, int x2, int y2, uint32_t argb, bool clip);
void draw_point_palette(int x, int y, int index);
void draw_hline_palette(int x1, int x2, int y, int index);
void draw_rect(int left, int top, int right, int bottom, int index, bool clip);
// Vertical edges with an inward tick of max(1, width >> 5) at each corner.
void draw_bracket_rect(int left, int top, int right, int bottom, int index, bool clip);

// Alpha-blended, no depth test, at the back.
void fill_rect(int left, int right, int top, int bottom, uint32_t argb);
// The rectangle x1..x2, y1..y2 with both ends included, at the front.
void fill_rect_clip(int x1, int y1, int x2, int y2, uint32_t argb, bool clip);
// Single pixels filled as fill_rect_clip fills them unclipped, all in one draw.
struct g2d_pixel {
    int x;
    int y;
    uint32_t argb;
};
void fill_pixels(std::span<const g2d_pixel> pixels);
// 45-degree cut corners; additive.
void fill_chamfered_rect(int left, int top, int right, int bottom, int corner, uint32_t argb);
void fill_chamfered_rect_alpha(int left, int top, int right, int bottom, int corner, uint32_t argb);
void fill_triangle(uint32_t argb, const PolyPoint& p1, const PolyPoint& p2, const PolyPoint& p3);
void fill_quad(uint32_t argb, const PolyPoint& p1, const PolyPoint& p2, const PolyPoint& p3, const PolyPoint& p4);
void fill_pentagon(uint32_t argb, const PolyPoint& p1, const PolyPoint& p2, const PolyPoint& p3,
    const PolyPoint& p4, const PolyPoint& p5);
void fill_screen_grey(int level);
void fill_screen_white(int alpha);
void fill_screen_red(int alpha);
void draw_screen_flash();

// Triangle markers with the apex at (x, y); the kept coordinate outside min..max moves onto the
// bound, or hides the marker while the HUD is shown.
void draw_marker_down(int x, int y, int minX, int maxX, int index, int size);
void draw_marker_up(int x, int y, int minX, int maxX, int index, int size);
void draw_marker_right(int x, int y, int minY, int maxY, int index, int size, bool clip);
void draw_marker_left(int x, int y, int minY, int maxY, int index, int size, bool clip);

void fill_circle(int cx, int cy, int radius, int index, int alpha);
void draw_circle(int cx, int cy, int radius, int index, int alpha);
