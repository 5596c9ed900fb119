/*
 * Draws the flat shapes of the 2-D layer: lines, rectangles, polygons, markers, circles and
 * whole-screen tints. The usual pattern is a local g2d_poly that gets its colour, blend, depth and
 * clipping before the first primitive, and whose destructor draws what is left. Colours come
 * either as a palette index or as a ready ARGB value. Fills pick depth_front or depth_back to lie
 * before or behind other drawing, while chamfered shapes, upright markers and filled circles are
 * built from horizontal lines.
 */
#include "draw/g2d_shapes.h"

#include <algorithm>

#include "draw/camera_view.h"
#include "draw/g2d_batch.h"
#include "draw/g2d_frame.h"
#include "draw/hud_visibility.h"
#include "render/gfx_d3d.h"
#include "render/host_services.h"

namespace gpu = platform::gpu;

namespace {

constexpr int opaque = 255;
constexpr int shadow_index = 0;
// Polygons whose first corner lies on a layer above this are drawn at the back.
constexpr int front_layer_limit = 6;

// The two triangles over the whole screen, at the back.
void fill_screen(uint32_t argb)
{
    const int w = screen_width - 1;
    const int h = screen_height - 1;
    g2d_poly poly;
    poly.setColourValue(argb);
    poly.setDepth(depth_back);
    poly.triangle(w, h, 0, h, 0, 0);
    poly.triangle(w, 0, w, h, 0, 0);
}

// Draws row by row and changes the ends after each row. With left 0, right 20, top 0, bottom 10
// and corner 3, row 0 runs from 3 to 17, rows 3 to 7 from 0 to 20, and row 10 from 3 to 17 again.
// The destination factor chooses between adding to the screen and blending over it.
void fill_chamfered(int left, int top, int right, int bottom, int corner, uint32_t argb, int destBlend)
{
    g2d_poly poly;
    poly.setColourValue(argb);
    poly.setBlend(blend_src_alpha, destBlend);
    texture_mode_off();
    int xa = left + corner;
    int xb = right - corner;
    for (int y = top; y <= bottom; ++y) {
        poly.hline(xa, xb, y);
        if (y < top + corner) {
            --xa;
            ++xb;
        } else if (y >= bottom - corner) {
            ++xa;
            --xb;
        }
    }
}

// The kept coordinate beyond its bounds moves onto them, or hides the marker while the HUD is
// shown; false when the marker is hidden.
bool keep_marker_inside(int& value, int minimum, int maximum)
{
    if (value >= minimum && value <= maximum)
        return true;
    if (hud_visible != 0)
        return false;
    // std::clamp needs its low bound not above the high one, so crossed bounds collapse onto the
    // minimum: value 20 with bounds 10 and 5 gives 10.
    value = std::clamp(value, minimum, std::max(minimum, maximum));
    return true;
}

// Rows (vertical) or columns (horizontal) widening away from the apex by step per pixel.
void draw_marker_lines(g2d_poly& poly, int x, int y, int size, int stepX, int stepY, int offset)
{
    // Line i reaches i pixels to either side of the axis, so the apex at i 0 is a single point.
    // With size 3 and stepY 1 at (50, 20) the rows are 50 to 50 at y 20, 49 to 51 at 21 and 48 to
    // 52 at 22. A stepY other than 0 selects rows, and stepX is then ignored.
    for (int i = 0; i < size; ++i) {
        if (stepY != 0)
            poly.hline(x - i + offset, x + i + offset, y + stepY * i + offset);
        else
            poly.line(x + stepX * i + offset, y - i + offset, x + stepX * i + offset, y + i + offset);
    }
}

// Only y is held to bounds, since the marker slides along a vertical scale.
void draw_side_marker(int x, int y, int minY, int maxY, int index, int size, bool clip, int step)
{
    if (!keep_marker_inside(y, minY, maxY))
        return;
    g2d_poly poly;
    // Pending vertices are shared by all g2d_poly objects, so those still waiting from another one
    // go out before the marker.
    poly.flush();
    poly.setClipping(clip);
    // The shadow goes first, one pixel right and down, and the marker then covers all but its rim.
    // In the other order the shadow would hide part of the marker.
    poly.setPaletteColour(shadow_index, opaque);
    draw_marker_lines(poly, x, y, size, step, 0, 1);
    poly.setPaletteColour(index, opaque);
    draw_marker_lines(poly, x, y, size, step, 0, 0);
}

// The counterpart for a horizontal scale: x is held to bounds and no shadow is drawn.
void draw_upright_marker(int x, int y, int minX, int maxX, int index, int size, int step)
{
    if (!keep_marker_inside(x, minX, maxX))
        return;
    g2d_poly poly;
    poly.flush();
    poly.setPaletteColour(index, opaque);
    draw_marker_lines(poly, x, y, size, 0, step, 0);
}

}  // namespace

void draw_line_palette(int x1, int y1, int x2, int y2, int index, bool clip)
{
    g2d_poly poly;
    poly.setPaletteColour(index, opaque);
    poly.setClipping(clip);
    poly.line(x1, y1, x2, y2);
}

void draw_line_colour(int x1, int y1, int x2, int y2, uint32_t argb, bool clip)
{
    g2d_poly poly;
    poly.setColourValue(argb);
    poly.setClipping(clip);
    poly.line(x1, y1, x2, y2);
}

void draw_point_palette(int x, int y, int index)
{
    g2d_poly poly;
    poly.setPaletteColour(index, opaque);
    poly.point(x, y);
}

void draw_hline_palette(int x1, int x2, int y, int index)
{
    g2d_poly poly;
    poly.setPaletteColour(index, opaque);
    poly.setClipping(true);
    poly.hline(x1, x2, y);
}

void draw_rect(int left, int top, int right, int bottom, int index, bool clip)
{
    g2d_poly poly;
    poly.setPaletteColour(index, opaque);
    poly.setClipping(clip);
    poly.line(left, top, right, top);
    poly.line(left, bottom, right, bottom);
    poly.line(left, top, left, bottom);
    poly.line(right, top, right, bottom);
}

void draw_bracket_rect(int left, int top, int right, int bottom, int index, bool clip)
{
    // The ticks are a thirty-second of the width: 10 for a width of 320. Below 32 the shift gives
    // 0, so at least 1 is kept.
    const int tick = std::max(1, (right - left) >> 5);
    g2d_poly poly;
    poly.setPaletteColour(index, opaque);
    poly.setClipping(clip);
    poly.line(left, top, left, bottom);
    poly.line(right, top, right, bottom);
    poly.line(left, top, left + tick, top);
    poly.line(right - tick, top, right, top);
    poly.line(left, bottom, left + tick, bottom);
    poly.line(right - tick, bottom, right, bottom);
}

// The parameters run left, right, top, bottom, unlike draw_rect's. The corners are used as given,
// without the extra pixel that fill_rect_triangles adds.
void fill_rect(int left, int right, int top, int bottom, uint32_t argb)
{
    g2d_poly poly;
    poly.setBlend(blend_src_alpha, blend_inv_src_alpha);
    poly.setColourValue(argb);
    poly.setDepthTest(false);
    poly.setDepth(depth_back);
    poly.triangle(left, top, right, top, right, bottom);
    poly.triangle(left, top, right, bottom, left, bottom);
}

namespace {

// Rectangle fills blend over the screen in front of everything.
void begin_rect_fills(g2d_poly& poly)
{
    // The alpha test goes off on the device itself, behind the state cache.
    if (renderer != nullptr && renderer->isDirect3D()) {
        // The cast relies on the isDirect3D test just made; only that renderer has a device to
        // reach.
        gpu::Device* const device = static_cast<GfxD3D*>(renderer)->device;
        if (device != nullptr)
            device->set_render_state(gpu::rs_alphatestenable, 0);
    }
    poly.setBlend(blend_src_alpha, blend_inv_src_alpha);
    poly.setDepthTest(false);
    poly.setDepth(depth_front);
}

// x2 and y2 are the last pixels to fill, and the added 1 takes the edges past them. The single
// pixel (5, 5) becomes the square from 5 to 6; without it both triangles would have no area, and
// fill_pixels depends on that case.
void fill_rect_triangles(g2d_poly& poly, int x1, int y1, int x2, int y2)
{
    poly.triangle(x2 + 1, y2 + 1, x1, y2 + 1, x1, y1);
    poly.triangle(x2 + 1, y2 + 1, x1, y1, x2 + 1, y1);
}

}  // namespace

void fill_rect_clip(int x1, int y1, int x2, int y2, uint32_t argb, bool clip)
{
    // The corners may come in either order, but the viewport tests below need the smaller one
    // first.
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    if (clip) {
        // A rectangle wholly outside has to leave before the clamping, which would turn it inside
        // out: x from 700 to 720 against a right edge of 639 would become 700 to 639.
        if (y1 > viewport.bottom || y2 < viewport.top || x1 > viewport.right || x2 < viewport.left)
            return;
        y1 = std::max(y1, viewport.top);
        y2 = std::min(y2, viewport.bottom);
        x1 = std::max(x1, viewport.left);
        x2 = std::min(x2, viewport.right);
    }
    g2d_poly poly;
    begin_rect_fills(poly);
    poly.setColourValue(argb);
    fill_rect_triangles(poly, x1, y1, x2, y2);
}

void fill_pixels(std::span<const g2d_pixel> pixels)
{
    g2d_poly poly;
    begin_rect_fills(poly);
    // The colour is stored per vertex, so pixels of different colours can share one batch and one
    // set of states.
    for (const g2d_pixel& pixel : pixels) {
        poly.setColourValue(pixel.argb);
        fill_rect_triangles(poly, pixel.x, pixel.y, pixel.x, pixel.y);
    }
}

void fill_chamfered_rect(int left, int top, int right, int bottom, int corner, uint32_t argb)
{
    fill_chamfered(left, top, right, bottom, corner, argb, blend_one);
}

void fill_chamfered_rect_alpha(int left, int top, int right, int bottom, int corner, uint32_t argb)
{
    fill_chamfered(left, top, right, bottom, corner, argb, blend_inv_src_alpha);
}

void fill_triangle(uint32_t argb, const PolyPoint& p1, const PolyPoint& p2, const PolyPoint& p3)
{
    g2d_poly poly;
    poly.setBlend(blend_src_alpha, blend_inv_src_alpha);
    poly.setColourValue(argb);
    poly.setDepthTest(false);
    // Only the first corner's layer counts: 6 is still in front, 7 goes to the back.
    poly.setDepth(p1.layer > front_layer_limit ? depth_back : depth_front);
    // The corners go in backwards, which reverses the winding the caller gave; quads and pentagons
    // inherit this.
    poly.triangle(p3.x, p3.y, p2.x, p2.y, p1.x, p1.y);
}

// Splits into a fan from p1, which fits convex outlines. As p1 leads each triangle, they all get
// the same depth.
void fill_quad(uint32_t argb, const PolyPoint& p1, const PolyPoint& p2, const PolyPoint& p3, const PolyPoint& p4)
{
    fill_triangle(argb, p1, p2, p3);
    fill_triangle(argb, p1, p3, p4);
}

void fill_pentagon(uint32_t argb, const PolyPoint& p1, const PolyPoint& p2, const PolyPoint& p3,
    const PolyPoint& p4, const PolyPoint& p5)
{
    fill_triangle(argb, p1, p2, p3);
    fill_triangle(argb, p1, p3, p4);
    fill_triangle(argb, p1, p4, p5);
}

void fill_screen_grey(int level)
{
    // Capped so that a level above 255 cannot spill into the next byte. Level 64 gives 0x7F404040,
    // a tint of about half strength.
    const uint32_t grey = static_cast<uint32_t>(std::min(level, 255));
    fill_screen(127u << 24 | grey << 16 | grey << 8 | grey);
}

void fill_screen_white(int alpha)
{
    // The cap keeps a large value from losing its high bits in the shift: 128 gives 0x80FFFFFF,
    // and 300 counts as 255.
    fill_screen(static_cast<uint32_t>(std::min(alpha, 255)) << 24 | 0xFFFFFF);
}

void fill_screen_red(int alpha)
{
    fill_screen(static_cast<uint32_t>(std::min(alpha, 255)) << 24 | 0xFF0000);
}

void draw_screen_flash()
{
    // A flash time of 1000 ms gives alpha 255 and 500 ms gives 127, the fraction being cut off.
    const uint32_t alpha = static_cast<uint32_t>(static_cast<int>(screen_flash_ms / 1000.0f * 255.0f)) & 0xFF;
    // Red sits in the top byte of the flash colour, so the shift moves it to where ARGB wants it:
    // 0xFF800000 becomes 0xFF8000.
    const uint32_t rgb = screen_flash_colour >> 8 & 0xFFFFFF;
    fill_screen(alpha << 24 | rgb);
}

void draw_marker_down(int x, int y, int minX, int maxX, int index, int size)
{
    // Step 1 puts each wider row one pixel lower, so the apex at (x, y) is the topmost point;
    // draw_marker_up mirrors this.
    draw_upright_marker(x, y, minX, maxX, index, size, 1);
}

void draw_marker_up(int x, int y, int minX, int maxX, int index, int size)
{
    draw_upright_marker(x, y, minX, maxX, index, size, -1);
}

void draw_marker_right(int x, int y, int minY, int maxY, int index, int size, bool clip)
{
    // Step 1 puts the wider columns to the right of the apex, and draw_marker_left puts them to
    // its left.
    draw_side_marker(x, y, minY, maxY, index, size, clip, 1);
}

void draw_marker_left(int x, int y, int minY, int maxY, int index, int size, bool clip)
{
    draw_side_marker(x, y, minY, maxY, index, size, clip, -1);
}

void fill_circle(int cx, int cy, int radius, int index, int alpha)
{
    g2d_poly poly;
    poly.setPaletteColour(index, alpha);
    poly.setClipping(true);
    int i = 0;
    int j = radius;
    // Walks one eighth of the circle in integers: a negative d keeps j, otherwise j moves in by
    // one. For radius 3 the pairs (i, j) are (0, 3), (1, 3) and (2, 2).
    int d = 3 - 2 * radius;
    while (j >= i) {
        poly.hline(cx - j, cx + j, cy - i);
        // Rows must not be drawn twice, as a translucent colour would show them stronger. The
        // middle row has no mirror image, and the loop stops when i meets j.
        if (i > 0)
            poly.hline(cx - j, cx + j, cy + i);
        if (i == j)
            break;
        if (d < 0) {
            d += 4 * i + 6;
        } else {
            // The rows at distance j are drawn only when j is about to change, at their widest.
            // For radius 3 the half widths are 3, 3, 2 and 1 at distances 0 to 3.
            poly.hline(cx - i, cx + i, cy + j);
            poly.hline(cx - i, cx + i, cy - j);
            d += 4 * (i - j) + 10;
            --j;
        }
        ++i;
    }
}

void draw_circle(int cx, int cy, int radius, int index, int alpha)
{
    g2d_poly poly;
    poly.setPaletteColour(index, alpha);
    poly.setClipping(true);
    int i = 0;
    int j = radius;
    int d = 3 - 2 * radius;
    while (j >= i) {
        // The same walk as in fill_circle, with each step mirrored into the eight octants as
        // single points.
        const int offsets[8][2] = {{i, j}, {-i, j}, {i, -j}, {-i, -j}, {j, i}, {-j, i}, {j, -i}, {-j, -i}};
        for (const auto& [dx, dy] : offsets)
            poly.point(cx + dx, cy + dy);
        if (i == j)
            break;
        if (d < 0) {
            d += 4 * i + 6;
        } else {
            d += 4 * (i - j) + 10;
            --j;
        }
        ++i;
    }
}
