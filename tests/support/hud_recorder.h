// A HUD canvas that keeps every drawing call instead of drawing it, with the viewport in force at
// the time, so that tests can check what a panel would show.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "draw/g2d_frame.h"
#include "hud/hud_canvas.h"

namespace test_support {

enum class hud_op { line, triangle, shaded_triangle, text, rect, fill_rect, fill_quad, circle, fill_circle, marker, bitmap, bitmap_cell, bitmap_corners };

struct hud_call {
    hud_op op = hud_op::line;
    // Points in call order: line x1 y1 x2 y2; triangles three corners; rect, fill_rect left top
    // right bottom; fill_quad four corners; circles cx cy radius; marker x y low high size; text
    // x y; bitmaps left top right bottom of the screen rectangle; bitmap corners x y of each of the
    // four, truncated.
    std::vector<int> at;
    // ARGB of lines, fills and bitmaps; the palette pair or text colour of texts; the palette
    // index of outlines, circles and markers.
    uint32_t colour = 0;
    uint32_t background = 0;
    std::vector<uint32_t> corner_colours;  // shaded triangles
    std::string text;
    int align = 0;
    int font = 0;
    bool clip = false;
    bool palette_text = false;
    hud_pen pen;
    hud_marker_side side = hud_marker_side::left;
    Bitmap* image = nullptr;
    // Texel rectangle of bitmaps: top, bottom, left, right; for cells the cell index and size; for
    // corners left, top, right, bottom.
    std::vector<float> source;
    int mode = 0;
    Viewport2D view{};
};

class HudRecorder final : public hud_canvas {
public:
    HudRecorder() { hud_set_canvas(this); }
    ~HudRecorder() override { hud_set_canvas(nullptr); }
    HudRecorder(const HudRecorder&) = delete;
    HudRecorder& operator=(const HudRecorder&) = delete;

    static constexpr int text_pixels = 6;

    std::vector<hud_call> calls;
    int flushes = 0;

    void clear() { calls.clear(); }
    std::vector<hud_call> of(hud_op op) const;
    // The first text call showing exactly this text, or null.
    const hud_call* text(const std::string& shown) const;
    std::vector<std::string> texts() const;
    bool hasLine(int x1, int y1, int x2, int y2) const;

    void line(const hud_pen& pen, int x1, int y1, int x2, int y2) override;
    void triangle(const hud_pen& pen, int x1, int y1, int x2, int y2, int x3, int y3) override;
    void shadedTriangle(const hud_pen& pen, int x1, int y1, uint32_t colour1, int x2, int y2, uint32_t colour2,
        int x3, int y3, uint32_t colour3) override;
    void textPalette(const char* text, int x, int y, int align, int font, uint32_t colours, bool clip) override;
    void textFont(const char* text, int x, int y, int align, int font, uint32_t colour, uint32_t background,
        bool clip, bool shadow) override;
    // Every character is text_pixels wide.
    int textWidth(int font, const char* text) override;
    void rect(int left, int top, int right, int bottom, int index, bool clip) override;
    void fillRect(int x1, int y1, int x2, int y2, uint32_t argb, bool clip) override;
    void fillQuad(uint32_t argb, const PolyPoint& p1, const PolyPoint& p2, const PolyPoint& p3,
        const PolyPoint& p4) override;
    void circle(int cx, int cy, int radius, int index, int alpha) override;
    void fillCircle(int cx, int cy, int radius, int index, int alpha) override;
    void marker(hud_marker_side side, int x, int y, int low, int high, int index, int size, bool clip) override;
    void bitmap(float top, float bottom, float left, float right, Bitmap* bitmap, float srcTop, float srcBottom,
        float srcLeft, float srcRight, int mode, uint32_t argb) override;
    void bitmapCell(float left, float top, float right, float bottom, uint32_t argb, int cell, int cellWidth,
        int cellHeight, float srcTop, float srcBottom, Bitmap* bitmap) override;
    void bitmapCorners(const hud_point (&corners)[4], Bitmap* bitmap, float srcLeft, float srcTop, float srcRight,
        float srcBottom, int mode, uint32_t argb) override;
    void textureMode(bool) override {}
    void flush() override { ++flushes; }

private:
    hud_call& add(hud_op op);
    void add_circle(hud_op op, int cx, int cy, int radius, int index, int alpha);
    hud_call& addText(const char* text, int x, int y, int align, int font, bool clip);
};

}  // namespace test_support
