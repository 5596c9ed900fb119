/*
 * Raises the colour channels of a texture by half, in place. texture_brighten locks the texture
 * and hands its memory to brighten_pixels, which picks a row routine by format; both routines
 * scale channels through brighter. A second call works on the result of the first: 100, 150, 225.
 */
#include "frontend/texture_brighten.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "frontend/ui_toolkit.h"
#include "render/gfx.h"

namespace {

// The renderer's pixel format codes.
constexpr int format_r8g8b8 = 20;
constexpr int format_a8r8g8b8 = 21;
constexpr int format_x8r8g8b8 = 22;
constexpr int format_r5g6b5 = 23;

int brighter(int value, int limit)
{
    // Integer division rounds down and the limit stops wrap-around: with limit 255, 101 gives 151
    // and 200 gives 255.
    return std::min(value * 3 / 2, limit);
}

void brighten_565_row(uint8_t* row, int width)
{
    for (int x = 0; x < width; ++x) {
        uint16_t pixel = 0;
        std::memcpy(&pixel, row + x * 2, sizeof pixel);
        const int first = brighter(pixel >> 11, 31);
        // Takes the upper five of the six middle bits, so one limit of 31 serves all three fields;
        // bit 5 is written as 0.
        const int second = brighter((pixel >> 6) & 31, 31);
        const int third = brighter(pixel & 31, 31);
        pixel = static_cast<uint16_t>((first << 11) | (second << 6) | third);
        std::memcpy(row + x * 2, &pixel, sizeof pixel);
    }
}

void brighten_byte_row(uint8_t* row, int width, int bytes_per_pixel)
{
    for (int x = 0; x < width; ++x) {
        uint8_t* const pixel = row + x * bytes_per_pixel;
        // In the 32-bit formats the fourth byte, alpha or unused, stays as it is.
        for (int c = 0; c < 3; ++c)
            pixel[c] = static_cast<uint8_t>(brighter(pixel[c], 255));
    }
}

}  // namespace

void brighten_pixels(void* pixels, int format, int pitch, int width, int height)
{
    auto* const bytes = static_cast<uint8_t*>(pixels);
    for (int y = 0; y < height; ++y) {
        // Rows are pitch bytes apart, which may be more than the pixels of one row take.
        uint8_t* const row = bytes + static_cast<std::ptrdiff_t>(y) * pitch;
        if (format == format_r5g6b5)
            brighten_565_row(row, width);
        else if (format == format_r8g8b8)
            brighten_byte_row(row, width, 3);
        else if (format == format_a8r8g8b8 || format == format_x8r8g8b8)
            brighten_byte_row(row, width, 4);
    }
}

int texture_brighten(const ui_bitmap& bitmap)
{
    if (bitmap.render_target != 0 || renderer == nullptr)
        return 0;
    int format = 0;
    int pitch = 0;
    void* const pixels = renderer->lockTexture(bitmap.texture, &format, &pitch);
    if (pixels == nullptr)
        return 0;
    brighten_pixels(pixels, format, pitch, bitmap.width, bitmap.height);
    renderer->unlockTexture(bitmap.texture, 0);
    return 0;
}
