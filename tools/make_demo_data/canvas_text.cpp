/*
 * Draws a line of text in two passes: the glyphs are rasterised side by side into a coverage
 * buffer just as large as the text, then that buffer is blended over the canvas. Both the buffer's
 * width and the pen steps come from the font's measure, so they must stay in agreement.
 */
#include "tools/make_demo_data/canvas_text.h"

#include <cstdio>
#include <vector>

namespace {

// Signed arithmetic matters, as the new colour may be darker: from 200 to 100 at coverage 128
// gives 200 - 12800 / 255 = 150. Coverage 255 gives exactly the new colour.
uint32_t blend_channel(uint32_t under, uint32_t over, int shift, int coverage)
{
    const int a = static_cast<int>((under >> shift) & 0xFF);
    const int b = static_cast<int>((over >> shift) & 0xFF);
    return static_cast<uint32_t>(a + (b - a) * coverage / 255) << shift;
}

uint32_t blend(uint32_t under, uint32_t over, int coverage)
{
    return 0xFF000000u | blend_channel(under, over, 16, coverage) | blend_channel(under, over, 8, coverage) |
           blend_channel(under, over, 0, coverage);
}

}  // namespace

std::unique_ptr<platform::font::Font> open_canvas_font(const char* face, int pixels, bool bold)
{
    platform::font::LogicalFont request;
    request.height = -pixels;
    request.weight = bold ? platform::font::weight_bold : platform::font::weight_normal;
    // Bounded copy: an overlong face name is cut to fit and still terminated.
    std::snprintf(request.faceName, sizeof request.faceName, "%s", face);
    return platform::font::Font::open(request);
}

int canvas_text_width(const platform::font::Font& font, const std::string& text)
{
    int width = 0;
    // The cast keeps bytes above 127 from becoming negative codes where char is signed.
    for (const char c : text)
        width += font.measure(static_cast<uint8_t>(c)).cx;
    return width;
}

void draw_canvas_text(Canvas& canvas, const platform::font::Font& font, const std::string& text, int x, int top,
    uint32_t argb)
{
    const int width = canvas_text_width(font, text);
    const int height = font.cellHeight();
    if (width <= 0 || height <= 0)
        return;
    std::vector<uint8_t> coverage(static_cast<size_t>(width) * height, 0);
    int pen = 0;
    for (const char c : text) {
        const auto code = static_cast<uint8_t>(c);
        font.draw(code, pen, 0, coverage.data(), width, height, width);
        pen += font.measure(code).cx;
    }
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const int cx = x + column;
            const int cy = top + row;
            const uint8_t ink = coverage[static_cast<size_t>(row) * width + column];
            // Pixels are indexed directly below, without Canvas::set, so clipping has to happen
            // here.
            if (ink == 0 || cx < 0 || cy < 0 || cx >= canvas.width || cy >= canvas.height)
                continue;
            uint32_t& pixel = canvas.pixels[static_cast<size_t>(cy) * canvas.width + cx];
            pixel = blend(pixel, argb, ink);
        }
    }
}
