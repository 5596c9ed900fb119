/*
 * Stands in for the HUD canvas while it lives, holding back lines and one-pixel rectangles and
 * forwarding the other calls to the canvas beneath. The held shapes go down when an array fills,
 * on flush, or when the batch is destroyed. Because of that delay a line can reach the canvas
 * beneath after a circle or text that was issued later, so callers must not count on the order
 * between the two kinds.
 */
#include "computers/tacops_contact_batch.h"

#include <array>
#include <span>

namespace {

// Room for a full contact list's labels and dots; a fuller frame draws in more batches.
constexpr int batch_lines = 4096;
constexpr int batch_pixels = 512;

// One batch stands at a time: the map's contact pass.
std::array<hud_line, batch_lines> gathered_lines;
// The arrays are shared but the counts belong to the object, so a second live batch would start
// again at entry 0 and overwrite what the first had gathered.
std::array<g2d_pixel, batch_pixels> gathered_pixels;

}  // namespace

// The old canvas is taken in the initialiser, before this object is installed; the other way round
// the batch would forward calls to itself.
TacopsContactBatch::TacopsContactBatch() : below_(hud_target())
{
    hud_set_canvas(this);
}

TacopsContactBatch::~TacopsContactBatch()
{
    // Drawn while below_ is still reached through this object, then the earlier canvas is put back
    // for whoever draws next.
    drawGathered();
    hud_set_canvas(&below_);
}

void TacopsContactBatch::drawGathered()
{
    // Lines go before pixels, so within one hand-over a contact's dot comes after the label lines.
    below_.lines(std::span<const hud_line>(gathered_lines.data(), static_cast<size_t>(lineCount_)));
    below_.pixels(std::span<const g2d_pixel>(gathered_pixels.data(), static_cast<size_t>(pixelCount_)));
    lineCount_ = 0;
    pixelCount_ = 0;
}

void TacopsContactBatch::line(const hud_pen& pen, int x1, int y1, int x2, int y2)
{
    // The check comes before the store: the 4097th line first sends the 4096 held ones, and any
    // dots with them, and then takes entry 0.
    if (lineCount_ == batch_lines)
        drawGathered();
    gathered_lines[static_cast<size_t>(lineCount_++)] = {pen, x1, y1, x2, y2};
}

void TacopsContactBatch::fillRect(int x1, int y1, int x2, int y2, uint32_t argb, bool clip)
{
    // A rectangle is a dot when its two corners are the same pixel. One that asks for clipping is
    // passed on even then, because the gathered record has no place for the clip flag.
    if (x1 != x2 || y1 != y2 || clip) {
        below_.fillRect(x1, y1, x2, y2, argb, clip);
        return;
    }
    if (pixelCount_ == batch_pixels)
        drawGathered();
    gathered_pixels[static_cast<size_t>(pixelCount_++)] = {x1, y1, argb};
}

void TacopsContactBatch::triangle(const hud_pen& pen, int x1, int y1, int x2, int y2, int x3, int y3)
{
    below_.triangle(pen, x1, y1, x2, y2, x3, y3);
}

void TacopsContactBatch::shadedTriangle(const hud_pen& pen, int x1, int y1, uint32_t colour1, int x2, int y2,
    uint32_t colour2, int x3, int y3, uint32_t colour3)
{
    below_.shadedTriangle(pen, x1, y1, colour1, x2, y2, colour2, x3, y3, colour3);
}

void TacopsContactBatch::textPalette(const char* text, int x, int y, int align, int font, uint32_t colours, bool clip)
{
    below_.textPalette(text, x, y, align, font, colours, clip);
}

void TacopsContactBatch::textFont(const char* text, int x, int y, int align, int font, uint32_t colour,
    uint32_t background, bool clip, bool shadow)
{
    below_.textFont(text, x, y, align, font, colour, background, clip, shadow);
}

int TacopsContactBatch::textWidth(int font, const char* text)
{
    return below_.textWidth(font, text);
}

void TacopsContactBatch::rect(int left, int top, int right, int bottom, int index, bool clip)
{
    below_.rect(left, top, right, bottom, index, clip);
}

void TacopsContactBatch::fillQuad(uint32_t argb, const PolyPoint& p1, const PolyPoint& p2, const PolyPoint& p3,
    const PolyPoint& p4)
{
    below_.fillQuad(argb, p1, p2, p3, p4);
}

void TacopsContactBatch::circle(int cx, int cy, int radius, int index, int alpha)
{
    below_.circle(cx, cy, radius, index, alpha);
}

void TacopsContactBatch::fillCircle(int cx, int cy, int radius, int index, int alpha)
{
    below_.fillCircle(cx, cy, radius, index, alpha);
}

void TacopsContactBatch::marker(hud_marker_side side, int x, int y, int low, int high, int index, int size, bool clip)
{
    below_.marker(side, x, y, low, high, index, size, clip);
}

void TacopsContactBatch::bitmap(float top, float bottom, float left, float right, Bitmap* bitmap, float srcTop,
    float srcBottom, float srcLeft, float srcRight, int mode, uint32_t argb)
{
    below_.bitmap(top, bottom, left, right, bitmap, srcTop, srcBottom, srcLeft, srcRight, mode, argb);
}

void TacopsContactBatch::bitmapCell(float left, float top, float right, float bottom, uint32_t argb, int cell,
    int cellWidth, int cellHeight, float srcTop, float srcBottom, Bitmap* bitmap)
{
    below_.bitmapCell(left, top, right, bottom, argb, cell, cellWidth, cellHeight, srcTop, srcBottom, bitmap);
}

void TacopsContactBatch::bitmapCorners(const hud_point (&corners)[4], Bitmap* bitmap, float srcLeft, float srcTop,
    float srcRight, float srcBottom, int mode, uint32_t argb)
{
    below_.bitmapCorners(corners, bitmap, srcLeft, srcTop, srcRight, srcBottom, mode, argb);
}

void TacopsContactBatch::textureMode(bool on)
{
    below_.textureMode(on);
}

// A flush asks for everything held back to be drawn now, the gathered shapes as well.
void TacopsContactBatch::flush()
{
    // The gathered shapes must go down first, or the flush beneath would miss them.
    drawGathered();
    below_.flush();
}
