/*
 * Loads and releases terrain textures through the renderer and averages the colour of a texture
 * rectangle. For an average the rectangle is checked against the texture's size, the texture is
 * locked, its texels are summed at 8 bits a channel, and the lock is given back before the sums
 * are divided. Mid-grey comes back wherever the pixels cannot be read, so a grey result does not
 * tell a failure from a truly grey texture.
 */
#include "terrain/pte_textures.h"

#include <cstddef>
#include <cstring>

#include "platform/gpu/device_types.h"
#include "render/gfx.h"

namespace {

constexpr uint32_t textures_terrain_flag = 0x20;
constexpr uint32_t textures_grey = 0x808080;

struct textures_sum {
    uint64_t r = 0;
    uint64_t g = 0;
    uint64_t b = 0;

    // The count must not be 0. A texel adds at most 255 to a channel, so each quotient, cut to a
    // whole number, stays within 255 and the shifted channels cannot overlap.
    uint32_t mean(uint64_t count) const
    {
        return static_cast<uint32_t>(((r / count) << 16) | ((g / count) << 8) | (b / count));
    }
};

uint32_t textures_texel32(const uint8_t* row, int x)
{
    uint32_t texel;
    // Copying the bytes reads the texel without needing the row to be aligned for a 32-bit load.
    std::memcpy(&texel, row + 4 * x, sizeof texel);
    return texel;
}

uint16_t textures_texel16(const uint8_t* row, int x)
{
    uint16_t texel;
    std::memcpy(&texel, row + 2 * x, sizeof texel);
    return texel;
}

// One texel expanded to 8 bits a channel, by format; false for a format without plain RGB.
bool textures_add(int format, const uint8_t* row, int x, textures_sum& sum)
{
    using namespace platform::gpu;
    if (format == fmt_a8r8g8b8 || format == fmt_x8r8g8b8) {
        const uint32_t t = textures_texel32(row, x);
        sum.r += (t >> 16) & 0xFF;
        sum.g += (t >> 8) & 0xFF;
        sum.b += t & 0xFF;
        return true;
    }
    if (format == fmt_a1r5g5b5 || format == fmt_r5g6b5) {
        const uint16_t t = textures_texel16(row, x);
        const bool wide_green = format == fmt_r5g6b5;
        const uint32_t r = (t >> (wide_green ? 11 : 10)) & 0x1F;
        const uint32_t g = wide_green ? (t >> 5) & 0x3F : (t >> 5) & 0x1F;
        const uint32_t b = t & 0x1F;
        // The top bits are repeated below so that full intensity reaches 255: 5-bit 31 gives 248 +
        // 7, 5-bit 16 gives 128 + 4 = 132, and 6-bit 63 gives 252 + 3.
        sum.r += r * 8 + r / 4;
        sum.g += wide_green ? g * 4 + g / 16 : g * 8 + g / 4;
        sum.b += b * 8 + b / 4;
        return true;
    }
    return false;
}

}  // namespace

int pte2LoadTexture(const char* file, int format, uint32_t flags)
{
    const int chosen = format == 0 ? static_cast<int>(platform::gpu::fmt_r8g8b8) : format;
    return renderer->loadTexture(file, chosen, flags | textures_terrain_flag, 0, 0);
}

int pte2LoadTerrainTexture(const char* file, uint32_t flags)
{
    const int format = renderer->defaultTextureFormat == platform::gpu::fmt_a8r8g8b8
                           ? static_cast<int>(platform::gpu::fmt_a8r8g8b8)
                           : static_cast<int>(platform::gpu::fmt_a4r4g4b4);
    return renderer->loadTexture(file, format, flags | textures_terrain_flag, 0, 0);
}

void pte2ReleaseTexture(int texture)
{
    if (texture != 0)
        renderer->releaseTexture(texture);
}

uint32_t pte2AverageColour(int texture, int x, int y, int width, int height)
{
    // A texture smaller than the rectangle (a ground texture not of 256 x 256) is not read past.
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > renderer->textureWidth(texture) ||
        y + height > renderer->textureHeight(texture))
        return textures_grey;
    int format = 0;
    int pitch = 0;
    const auto* const bits = static_cast<const uint8_t*>(renderer->lockTexture(texture, &format, &pitch));
    if (bits == nullptr)
        return textures_grey;
    textures_sum sum;
    bool plain = true;
    // A refused format ends both loops through plain, yet control still reaches the unlock below.
    for (int row = y; plain && row < y + height; ++row) {
        for (int column = x; plain && column < x + width; ++column)
            plain = textures_add(format, bits + static_cast<std::ptrdiff_t>(row) * pitch, column, sum);
    }
    renderer->unlockTexture(texture, 0);
    // Widening before the multiplication keeps the texel count from overflowing int.
    return plain ? sum.mean(static_cast<uint64_t>(width) * height) : textures_grey;
}
