// The contacts of one map frame drawn together: while the batch stands in front of the HUD's
// canvas, the lines of the contacts' labels and their one-pixel dots are gathered and go to the
// canvas beneath in a draw or two when it ends, instead of a draw or two per contact; every other
// call passes straight through.
#pragma once

#include "hud/hud_canvas.h"

class TacopsContactBatch final : public hud_canvas {
public:
    TacopsContactBatch();
    ~TacopsContactBatch() override;
    TacopsContactBatch(const TacopsContactBatch&) = delete;
    TacopsContactBatch& operator=(const TacopsContactBatch&) = delete;

    void line(const hud_pen& pen, int x1, int y1, int x2, int y2) override;
    void triangle(const hud_pen& pen, int x1, int y1, int x2, int y2, int x3, int y3) override;
    void shadedTriangle(const hud_pen& pen, int x1, int y1, uint32_t colour1, int x2, int y2, uint32_t colour2,
        int x3, int y3, uint32_t colour3) override;
    void textPalette(const char* text, int x, int y, int align, int font, uint32_t colours, bool clip) override;
    void textFont(const char* text, int x, int y, int align, int font, uint32_t colour, uint32_t background,
        bool clip, bool shadow) override;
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
    void textureMode(bool on) override;
    void flush() override;

private:
    // Hands what was gathered to the canvas beneath.
    void drawGathered();

    hud_canvas& below_;
    int lineCount_ = 0;
    int pixelCount_ = 0;
};
