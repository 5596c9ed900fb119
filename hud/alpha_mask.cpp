/*
 * Writes a mask image into the alpha bytes of a locked texture, or sets them all back to opaque.
 * No record is kept of which textures are masked: the alpha of the first texel tells. The mask is
 * loaded only when the texture is found unmasked, so repeated calls do not load it again once that
 * texel has changed.
 */
#include "hud/alpha_mask.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "core/diagnostics.h"
#include "draw/bitmap_cache.h"
#include "render/gfx.h"

namespace {

constexpr int format_a8r8g8b8 = 21;
constexpr int format_x8r8g8b8 = 22;
constexpr int alpha_byte = 3;
constexpr uint8_t opaque = 255;

// The mask's first byte per pixel into the alpha of each texel; rows follow the locked pitch.
void mask_copy(uint8_t* texels, int pitch, int width, int height, const Bitmap& mask)
{
    for (int y = 0; y < height; ++y) {
        uint8_t* row = texels + static_cast<ptrdiff_t>(y) * pitch;
        const uint8_t* source = mask.rows[y];
        // Pixel 2 takes source byte 8 into texel byte 11; the three colour bytes stay untouched.
        for (int x = 0; x < width; ++x)
            row[x * 4 + alpha_byte] = source[x * 4];
    }
}

void mask_clear(uint8_t* texels, int pitch, int width, int height)
{
    for (int y = 0; y < height; ++y) {
        uint8_t* row = texels + static_cast<ptrdiff_t>(y) * pitch;
        for (int x = 0; x < width; ++x)
            row[x * 4 + alpha_byte] = opaque;
    }
}

// The mask bitmap when it covers the texture; a smaller one would be read past its end.
const Bitmap* mask_for(const char* name, int width, int height)
{
    const Bitmap* mask = bitmap_load(name, BITMAP_TYPE_BMP, PIXELS_8888, BITMAP_PURGEABLE);
    if (mask == nullptr)
        return nullptr;
    // A larger mask is accepted and not scaled: its first rows and columns are used.
    if (mask->width < width || mask->height < height) {
        if (debug_log != nullptr)
            std::fprintf(debug_log, "Mask %s (%d,%d) is smaller than the texture (%d,%d)\n", name, mask->width,
                mask->height, width, height);
        return nullptr;
    }
    return mask;
}

}  // namespace

int texture_apply_alpha_mask(int texture, const char* mask_name)
{
    if (renderer == nullptr)
        return 0;
    int format = 0;
    int pitch = 0;
    auto* texels = static_cast<uint8_t*>(renderer->lockTexture(texture, &format, &pitch));
    const int width = renderer->textureWidth(texture);
    const int height = renderer->textureHeight(texture);
    if (texels != nullptr && (format == format_a8r8g8b8 || format == format_x8r8g8b8) && width > 0 && height > 0) {
        // This works only for masks whose own first byte is not 255; with 255 there, the texture
        // would still count as unmasked.
        const bool masked = texels[alpha_byte] != opaque;
        if (!masked && mask_name != nullptr) {
            if (const Bitmap* mask = mask_for(mask_name, width, height))
                mask_copy(texels, pitch, width, height, *mask);
        } else if (masked && mask_name == nullptr) {
            mask_clear(texels, pitch, width, height);
        }
    }
    // Reached on every path after the lock, also when the format or the mask was refused.
    return renderer->unlockTexture(texture, 0);
}
