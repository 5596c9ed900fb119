/*
 * Sends HUD drawing to the 2-D batch, text and image functions through a canvas pointer that can
 * be swapped. Line and triangle calls build a g2d_poly, apply the pen and add the shape; the other
 * calls pass on to a draw function, with their arguments put in the order it wants. The base class
 * versions of lines and pixels break a batch into single calls, so another canvas need not
 * implement them.
 */
#include "hud/hud_canvas.h"

#include "draw/g2d_batch.h"
#include "draw/g2d_frame.h"
#include "draw/g2d_images.h"
#include "draw/g2d_text.h"
#include "render/gfx.h"

namespace {

// Sets the pen on a batch before the shape goes in. At an alpha of 0x80, alpha_blend gives about
// half the source plus half the screen; without it the half source is added to the full screen,
// which can only brighten it.
void hud_canvas_apply_pen(g2d_poly& poly, const hud_pen& pen)
{
    poly.setColourValue(pen.argb);
    poly.setClipping(pen.clip);
    poly.setDepth(pen.depth);
    // With depth testing off, the scene cannot hide a line, whatever depth the pen gives.
    poly.setDepthTest(false);
    // The blend is shared by every line batch, so each pen sets it.
    poly.setBlend(blend_src_alpha, pen.alpha_blend ? blend_inv_src_alpha : blend_one);
}

// The 2-D layer itself.
class hud_screen_canvas final : public hud_canvas {
public:
    void line(const hud_pen& pen, int x1, int y1, int x2, int y2) override
    {
        g2d_poly poly;
        hud_canvas_apply_pen(poly, pen);
        poly.line(x1, y1, x2, y2);
    }

    void triangle(const hud_pen& pen, int x1, int y1, int x2, int y2, int x3, int y3) override
    {
        g2d_poly poly;
        hud_canvas_apply_pen(poly, pen);
        poly.triangle(x1, y1, x2, y2, x3, y3);
    }

    void shadedTriangle(const hud_pen& pen, int x1, int y1, uint32_t colour1, int x2, int y2, uint32_t colour2,
        int x3, int y3, uint32_t colour3) override
    {
        g2d_poly poly;
        hud_canvas_apply_pen(poly, pen);
        poly.shadedTriangle(x1, y1, colour1, x2, y2, colour2, x3, y3, colour3);
    }

    void textPalette(const char* text, int x, int y, int align, int font, uint32_t colours, bool clip) override
    {
        draw_text_palette(text, x, y, align, font, colours, clip);
    }

    void textFont(const char* text, int x, int y, int align, int font, uint32_t colour, uint32_t background,
        bool clip, bool shadow) override
    {
        draw_text_font(text, x, y, align, font, colour, background, clip, shadow);
    }

    int textWidth(int font, const char* text) override { return text_width_font(font, text); }

    void rect(int left, int top, int right, int bottom, int index, bool clip) override
    {
        draw_rect(left, top, right, bottom, index, clip);
    }

    void fillRect(int x1, int y1, int x2, int y2, uint32_t argb, bool clip) override
    {
        fill_rect_clip(x1, y1, x2, y2, argb, clip);
    }

    void fillQuad(uint32_t argb, const PolyPoint& p1, const PolyPoint& p2, const PolyPoint& p3,
        const PolyPoint& p4) override
    {
        fill_quad(argb, p1, p2, p3, p4);
    }

    void circle(int cx, int cy, int radius, int index, int alpha) override
    {
        draw_circle(cx, cy, radius, index, alpha);
    }

    void fillCircle(int cx, int cy, int radius, int index, int alpha) override
    {
        fill_circle(cx, cy, radius, index, alpha);
    }

    void marker(hud_marker_side side, int x, int y, int low, int high, int index, int size, bool clip) override
    {
        // The up and down functions take no clip flag, so clip has an effect only for left and
        // right. There is no default: a value outside the four sides draws nothing.
        switch (side) {
        case hud_marker_side::left:
            draw_marker_left(x, y, low, high, index, size, clip);
            break;
        case hud_marker_side::right:
            draw_marker_right(x, y, low, high, index, size, clip);
            break;
        case hud_marker_side::up:
            draw_marker_up(x, y, low, high, index, size);
            break;
        case hud_marker_side::down:
            draw_marker_down(x, y, low, high, index, size);
            break;
        }
    }

    // The edges come as top, bottom, left, right here, but as left, top, right, bottom in
    // bitmapCell. All are floats, so a swapped pair still compiles.
    void bitmap(float top, float bottom, float left, float right, Bitmap* bitmap, float srcTop, float srcBottom,
        float srcLeft, float srcRight, int mode, uint32_t argb) override
    {
        draw_bitmap(top, bottom, left, right, bitmap, srcTop, srcBottom, srcLeft, srcRight, mode, argb);
    }

    void bitmapCell(float left, float top, float right, float bottom, uint32_t argb, int cell, int cellWidth,
        int cellHeight, float srcTop, float srcBottom, Bitmap* bitmap) override
    {
        draw_bitmap_cell(left, top, right, bottom, argb, cell, cellWidth, cellHeight, srcTop, srcBottom, bitmap);
    }

    void bitmapCorners(const hud_point (&corners)[4], Bitmap* bitmap, float srcLeft, float srcTop, float srcRight,
        float srcBottom, int mode, uint32_t argb) override
    {
        draw_bitmap_corners(corners[0].x, corners[0].y, corners[1].x, corners[1].y, corners[2].x, corners[2].y,
            corners[3].x, corners[3].y, srcLeft, srcTop, srcRight, srcBottom, bitmap, mode, argb);
    }

    void lines(std::span<const hud_line> batch) override
    {
        // One batch serves the whole span and is flushed only where the blend changes: for add,
        // add, alpha, the first two lines are flushed before the third pen is applied. Flushing
        // after the pen would lay the queued lines down with the new blend. Colour, clipping and
        // depth may differ from line to line without a flush.
        g2d_poly poly;
        for (size_t i = 0; i < batch.size(); ++i) {
            // The blend is shared by the whole draw.
            if (i > 0 && batch[i].pen.alpha_blend != batch[i - 1].pen.alpha_blend)
                poly.flush();
            hud_canvas_apply_pen(poly, batch[i].pen);
            poly.queueLine(batch[i].x1, batch[i].y1, batch[i].x2, batch[i].y2);
        }
    }

    void pixels(std::span<const g2d_pixel> batch) override { fill_pixels(batch); }

    void textureMode(bool on) override
    {
        if (on)
            texture_mode_on();
        else
            texture_mode_off();
    }

    void flush() override
    {
        if (renderer != nullptr)
            renderer->flushText();
    }
};

hud_screen_canvas hud_screen;
// Never null, so hud_target can dereference it unchecked.
hud_canvas* hud_current_canvas = &hud_screen;

}  // namespace

void hud_canvas::lines(std::span<const hud_line> batch)
{
    for (const hud_line& l : batch)
        line(l.pen, l.x1, l.y1, l.x2, l.y2);
}

void hud_canvas::pixels(std::span<const g2d_pixel> batch)
{
    // Both corners are the same point; as fillRect includes both ends, this covers one pixel.
    for (const g2d_pixel& p : batch)
        fillRect(p.x, p.y, p.x, p.y, p.argb, false);
}

hud_canvas& hud_target()
{
    return *hud_current_canvas;
}

// Keeps the bare pointer without taking ownership, so the canvas must stay alive until another
// one, or null, is set.
void hud_set_canvas(hud_canvas* canvas)
{
    hud_current_canvas = canvas != nullptr ? canvas : &hud_screen;
}
