/*
 * Records HUD drawing calls instead of drawing them, so a test can check what was drawn and in
 * which order. Each drawing method gets a fresh record from add, directly or through addText or
 * add_circle, and fills in its arguments. The query methods then search calls by operation, text
 * or coordinates. The fields are shared between operations, so the meaning of at, source, colour,
 * background and mode depends on op.
 */
#include "support/hud_recorder.h"

#include <algorithm>
#include <cstring>

namespace test_support {

// Fill the returned record before the next add, because a growing list can move its elements.
hud_call& HudRecorder::add(hud_op op)
{
    hud_call& call = calls.emplace_back();
    call.op = op;
    // Stamps the record with the viewport current at the call, so a test can tell under which one
    // something was drawn.
    call.view = viewport;
    return call;
}

std::vector<hud_call> HudRecorder::of(hud_op op) const
{
    std::vector<hud_call> found;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(found), [op](const hud_call& c) { return c.op == op; });
    return found;
}

// Finds the first text equal to the whole string, not one containing it, and gives null when there
// is none. The pointer leads into calls, so use it before more is recorded.
const hud_call* HudRecorder::text(const std::string& shown) const
{
    const auto it = std::find_if(
        calls.begin(), calls.end(), [&](const hud_call& c) { return c.op == hud_op::text && c.text == shown; });
    return it == calls.end() ? nullptr : &*it;
}

std::vector<std::string> HudRecorder::texts() const
{
    std::vector<std::string> shown;
    for (const hud_call& c : calls)
        if (c.op == hud_op::text)
            shown.push_back(c.text);
    return shown;
}

// The direction counts: a line recorded from 0, 0 to 10, 0 is not found as 10, 0 to 0, 0.
bool HudRecorder::hasLine(int x1, int y1, int x2, int y2) const
{
    return std::any_of(calls.begin(), calls.end(), [&](const hud_call& c) {
        return c.op == hud_op::line && c.at == std::vector<int>{x1, y1, x2, y2};
    });
}

void HudRecorder::line(const hud_pen& pen, int x1, int y1, int x2, int y2)
{
    hud_call& c = add(hud_op::line);
    c.at = {x1, y1, x2, y2};
    c.colour = pen.argb;
    c.clip = pen.clip;
    // The whole pen is kept for its other settings; its colour and clip flag are also copied out,
    // so that checks can read them in the same fields as for other operations.
    c.pen = pen;
}

void HudRecorder::triangle(const hud_pen& pen, int x1, int y1, int x2, int y2, int x3, int y3)
{
    hud_call& c = add(hud_op::triangle);
    c.at = {x1, y1, x2, y2, x3, y3};
    c.colour = pen.argb;
    c.clip = pen.clip;
    c.pen = pen;
}

// The corner colours go to corner_colours and colour is left unset. The second corner is at[2],
// at[3] with corner_colours[1].
void HudRecorder::shadedTriangle(const hud_pen& pen, int x1, int y1, uint32_t colour1, int x2, int y2,
    uint32_t colour2, int x3, int y3, uint32_t colour3)
{
    hud_call& c = add(hud_op::shaded_triangle);
    c.at = {x1, y1, x2, y2, x3, y3};
    c.corner_colours = {colour1, colour2, colour3};
    c.clip = pen.clip;
    c.pen = pen;
}

// Fills what both text methods share. The colours are left to the caller, since each method
// encodes them differently.
hud_call& HudRecorder::addText(const char* text, int x, int y, int align, int font, bool clip)
{
    hud_call& c = add(hud_op::text);
    c.at = {x, y};
    c.text = text;
    c.align = align;
    c.font = font;
    c.clip = clip;
    return c;
}

void HudRecorder::textPalette(const char* text, int x, int y, int align, int font, uint32_t colours, bool clip)
{
    hud_call& c = addText(text, x, y, align, font, clip);
    // Two palette indices are packed into one word, the text's in bits 0 to 7 and the background's
    // in bits 16 to 23: 0x00050007 gives colour 7 and background 5. The other bits are dropped.
    c.colour = colours & 0xFF;
    c.background = colours >> 16 & 0xFF;
    c.palette_text = true;
}

void HudRecorder::textFont(const char* text, int x, int y, int align, int font, uint32_t colour, uint32_t background,
    bool clip, bool shadow)
{
    hud_call& c = addText(text, x, y, align, font, clip);
    c.colour = colour;
    c.background = background;
    // For text, mode holds the shadow flag as 1 or 0. palette_text is not set here, which tells
    // these full colours from the indices of textPalette.
    c.mode = shadow ? 1 : 0;
}

void HudRecorder::rect(int left, int top, int right, int bottom, int index, bool clip)
{
    hud_call& c = add(hud_op::rect);
    c.at = {left, top, right, bottom};
    // This is a colour index, while fillRect stores an ARGB value in the same field.
    c.colour = static_cast<uint32_t>(index);
    c.clip = clip;
}

void HudRecorder::fillRect(int x1, int y1, int x2, int y2, uint32_t argb, bool clip)
{
    hud_call& c = add(hud_op::fill_rect);
    c.at = {x1, y1, x2, y2};
    c.colour = argb;
    c.clip = clip;
}

void HudRecorder::fillQuad(uint32_t argb, const PolyPoint& p1, const PolyPoint& p2, const PolyPoint& p3,
    const PolyPoint& p4)
{
    hud_call& c = add(hud_op::fill_quad);
    // The corners are stored as x, y pairs in argument order, so the third one is at[4], at[5].
    c.at = {p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, p4.x, p4.y};
    c.colour = argb;
}

void HudRecorder::circle(int cx, int cy, int radius, int index, int alpha)
{
    add_circle(hud_op::circle, cx, cy, radius, index, alpha);
}

void HudRecorder::fillCircle(int cx, int cy, int radius, int index, int alpha)
{
    add_circle(hud_op::fill_circle, cx, cy, radius, index, alpha);
}

// Outline and filled circles differ only in op. The alpha goes into background: radius 10 at 50,
// 40 with index 3 and alpha 128 gives at 50, 40, 10, colour 3 and background 128.
void HudRecorder::add_circle(hud_op op, int cx, int cy, int radius, int index, int alpha)
{
    hud_call& c = add(op);
    c.at = {cx, cy, radius};
    c.colour = static_cast<uint32_t>(index);
    c.background = static_cast<uint32_t>(alpha);
}

void HudRecorder::marker(hud_marker_side side, int x, int y, int low, int high, int index, int size, bool clip)
{
    hud_call& c = add(hud_op::marker);
    // The size comes last, after the low and high values, although the index stands between them
    // in the arguments.
    c.at = {x, y, low, high, size};
    c.side = side;
    c.colour = static_cast<uint32_t>(index);
    c.clip = clip;
}

void HudRecorder::bitmap(float top, float bottom, float left, float right, Bitmap* bitmap, float srcTop,
    float srcBottom, float srcLeft, float srcRight, int mode, uint32_t argb)
{
    hud_call& c = add(hud_op::bitmap);
    // The arguments come as top, bottom, left, right but are stored as left, top, right, bottom:
    // 10, 20, 30, 40 becomes 30, 10, 40, 20. The casts cut toward zero, so 12.7 is recorded as 12.
    c.at = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom)};
    c.image = bitmap;
    // Unlike at, the source keeps the argument order: top, bottom, left, right.
    c.source = {srcTop, srcBottom, srcLeft, srcRight};
    c.mode = mode;
    c.colour = argb;
}

void HudRecorder::bitmapCell(float left, float top, float right, float bottom, uint32_t argb, int cell,
    int cellWidth, int cellHeight, float srcTop, float srcBottom, Bitmap* bitmap)
{
    hud_call& c = add(hud_op::bitmap_cell);
    c.at = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom)};
    c.image = bitmap;
    // Here source has five entries: the cell number, the cell's width and height, then the top and
    // bottom of the source.
    c.source = {static_cast<float>(cell), static_cast<float>(cellWidth), static_cast<float>(cellHeight), srcTop,
        srcBottom};
    c.colour = argb;
}

void HudRecorder::bitmapCorners(const hud_point (&corners)[4], Bitmap* bitmap, float srcLeft, float srcTop,
    float srcRight, float srcBottom, int mode, uint32_t argb)
{
    hud_call& c = add(hud_op::bitmap_corners);
    // Each corner adds two entries, so at ends up with eight, in the order of the array.
    for (const hud_point& p : corners) {
        c.at.push_back(static_cast<int>(p.x));
        c.at.push_back(static_cast<int>(p.y));
    }
    c.image = bitmap;
    // The order here is left, top, right, bottom, so a check written for bitmap() does not fit
    // this record.
    c.source = {srcLeft, srcTop, srcRight, srcBottom};
    c.mode = mode;
    c.colour = argb;
}

// Every byte counts the same width whatever the font, so layouts that depend on text width are
// predictable: "ABC" is 3 * text_pixels wide.
int HudRecorder::textWidth(int, const char* text)
{
    return static_cast<int>(std::strlen(text)) * text_pixels;
}

}  // namespace test_support
