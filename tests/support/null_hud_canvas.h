// A HUD canvas that takes every call and keeps nothing, so that a benchmark counts only the HUD's
// own work and allocations.
#pragma once

#include <cstdint>

#include "hud/hud_canvas.h"

namespace test_support {

// Satisfies the whole canvas interface with empty bodies, so HUD code can run its full path while
// the canvas stores and allocates nothing. It does not call hud_set_canvas itself, unlike the
// recording canvas, so whoever creates it must install it, and take it out again before it is
// destroyed.
class NullHudCanvas final : public hud_canvas {
public:
    void line(const hud_pen&, int, int, int, int) override {}
    void triangle(const hud_pen&, int, int, int, int, int, int) override {}
    void shadedTriangle(const hud_pen&, int, int, uint32_t, int, int, uint32_t, int, int, uint32_t) override {}
    void textPalette(const char*, int, int, int, int, uint32_t, bool) override {}
    void textFont(const char*, int, int, int, int, uint32_t, uint32_t, bool, bool) override {}
    // The one call with an answer: every text measures 0 pixels, so positions worked out from a
    // text's width come out as if the text were empty.
    int textWidth(int, const char*) override { return 0; }
    void rect(int, int, int, int, int, bool) override {}
    void fillRect(int, int, int, int, uint32_t, bool) override {}
    void fillQuad(uint32_t, const PolyPoint&, const PolyPoint&, const PolyPoint&, const PolyPoint&) override {}
    void circle(int, int, int, int, int) override {}
    void fillCircle(int, int, int, int, int) override {}
    void marker(hud_marker_side, int, int, int, int, int, int, bool) override {}
    void bitmap(float, float, float, float, Bitmap*, float, float, float, float, int, uint32_t) override {}
    void bitmapCell(float, float, float, float, uint32_t, int, int, int, float, float, Bitmap*) override {}
    void bitmapCorners(const hud_point (&)[4], Bitmap*, float, float, float, float, int, uint32_t) override {}
    void textureMode(bool) override {}
    void flush() override {}
};

}  // namespace test_support
