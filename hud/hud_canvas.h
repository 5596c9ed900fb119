// The HUD's one door to the 2-D layer. Every HUD drawing call goes through the current canvas, so
// that a test can put a recorder where the screen would be.
#pragma once

#include <cstdint>
#include <span>

#include "draw/g2d_shapes.h"

struct Bitmap;

// How lines and triangles are laid down.
struct hud_pen {
    uint32_t argb = 0xFFFFFFFF;
    bool clip = false;         // cut against the 2-D viewport
    float depth = 0.999f;      // screen depth of the vertices
    bool alpha_blend = false;  // source alpha over the screen instead of adding to it
};

// A screen point between pixels.
struct hud_point {
    float x;
    float y;
};

enum class hud_marker_side { left, right, up, down };

// A line with its pen, for drawing many at once.
struct hud_line {
    hud_pen pen;
    int x1;
    int y1;
    int x2;
    int y2;
};

class hud_canvas {
public:
    virtual ~hud_canvas() = default;

    virtual void line(const hud_pen& pen, int x1, int y1, int x2, int y2) = 0;
    virtual void triangle(const hud_pen& pen, int x1, int y1, int x2, int y2, int x3, int y3) = 0;
    virtual void shadedTriangle(const hud_pen& pen, int x1, int y1, uint32_t colour1, int x2, int y2,
        uint32_t colour2, int x3, int y3, uint32_t colour3) = 0;

    // Colours and alignment as draw_text_palette and draw_text_font take them.
    virtual void textPalette(const char* text, int x, int y, int align, int font, uint32_t colours, bool clip) = 0;
    virtual void textFont(const char* text, int x, int y, int align, int font, uint32_t colour,
        uint32_t background, bool clip, bool shadow) = 0;
    // Width in pixels of the text in the font.
    virtual int textWidth(int font, const char* text) = 0;

    // Outline in a palette colour.
    virtual void rect(int left, int top, int right, int bottom, int index, bool clip) = 0;
    // Filled, both ends included.
    virtual void fillRect(int x1, int y1, int x2, int y2, uint32_t argb, bool clip) = 0;
    virtual void fillQuad(uint32_t argb, const PolyPoint& p1, const PolyPoint& p2, const PolyPoint& p3,
        const PolyPoint& p4) = 0;
    virtual void circle(int cx, int cy, int radius, int index, int alpha) = 0;
    virtual void fillCircle(int cx, int cy, int radius, int index, int alpha) = 0;
    // Triangle marker with its apex at (x, y), kept between low and high along the other axis.
    virtual void marker(hud_marker_side side, int x, int y, int low, int high, int index, int size, bool clip) = 0;

    virtual void bitmap(float top, float bottom, float left, float right, Bitmap* bitmap, float srcTop,
        float srcBottom, float srcLeft, float srcRight, int mode, uint32_t argb) = 0;
    virtual void bitmapCell(float left, float top, float right, float bottom, uint32_t argb, int cell,
        int cellWidth, int cellHeight, float srcTop, float srcBottom, Bitmap* bitmap) = 0;
    // The texel rectangle on any four corners: top-left, top-right, bottom-right, bottom-left.
    virtual void bitmapCorners(const hud_point (&corners)[4], Bitmap* bitmap, float srcLeft, float srcTop,
        float srcRight, float srcBottom, int mode, uint32_t argb) = 0;

    // Many lines at once (the screen draws a run of one blend in one draw) and single-pixel fills,
    // unclipped, at once; by default one call each.
    virtual void lines(std::span<const hud_line> batch);
    virtual void pixels(std::span<const g2d_pixel> batch);

    virtual void textureMode(bool on) = 0;
    // Draws what is still held back: pending lines and the renderer's queued text.
    virtual void flush() = 0;
};

// The canvas the HUD draws on: the screen unless a test has put its own in place.
hud_canvas& hud_target();
// Null puts the screen back.
void hud_set_canvas(hud_canvas* canvas);
