/*
 * Copies a map of the cell window into a texture, row by row. The map is a ring around the window
 * origin, so a row is first gathered in view order, then converted to the texture's format and
 * written at the locked pitch. Textures smaller than the window are left alone.
 */
#include "terrain/window_textures.h"

#include <cstddef>
#include <cstring>

#include "platform/gpu/device_types.h"
#include "render/gfx.h"
#include "terrain/terrain_cells.h"

namespace {

// Keeps the top bit of alpha and the top five of each colour: 0xFF804020 becomes 0x8000 + 0x4000 +
// 0x100 + 4 = 0xC104.
uint16_t upload_to_1555(uint32_t c)
{
    return static_cast<uint16_t>(((c >> 16) & 0x8000) | ((c >> 9) & 0x7C00) | ((c >> 6) & 0x03E0) | ((c >> 3) & 0x001F));
}

uint16_t upload_to_565(uint32_t c)
{
    return static_cast<uint16_t>(((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F));
}

// One row of texels in the texture's format; other formats are left untouched.
void upload_write_row(int format, uint8_t* row, const uint32_t* texels, int count)
{
    using namespace platform::gpu;
    if (format == fmt_a8r8g8b8 || format == fmt_x8r8g8b8) {
        std::memcpy(row, texels, static_cast<std::size_t>(count) * 4);
        return;
    }
    if (format != fmt_a1r5g5b5 && format != fmt_r5g6b5)
        return;
    for (int x = 0; x < count; ++x) {
        const uint16_t texel = format == fmt_a1r5g5b5 ? upload_to_1555(texels[x]) : upload_to_565(texels[x]);
        std::memcpy(row + 2 * x, &texel, sizeof texel);
    }
}

}  // namespace

void pte2UploadWindowMap(int texture, const uint32_t (&map)[256][256])
{
    if (renderer == nullptr || renderer->textureWidth(texture) < pte_window_cells ||
        renderer->textureHeight(texture) < pte_window_cells)
        return;
    int format = 0;
    int pitch = 0;
    auto* const bits = static_cast<uint8_t*>(renderer->lockTexture(texture, &format, &pitch));
    if (bits == nullptr)
        return;
    // With the origin at 10 the first column is cell -118, wrapped to 138, and column 128 reads
    // 138 + 128 = 266, wrapped to 10.
    const int x0 = pte_wrap_cell(window_origin[0] - 128);
    const int y0 = pte_wrap_cell(window_origin[1] - 128);
    uint32_t row[pte_window_cells];
    for (int r = 0; r < pte_window_cells; ++r) {
        const uint32_t* const source = map[pte_wrap_cell(r + y0)];
        for (int c = 0; c < pte_window_cells; ++c)
            row[c] = source[pte_wrap_cell(c + x0)];
        upload_write_row(format, bits + static_cast<std::ptrdiff_t>(r) * pitch, row, pte_window_cells);
    }
    renderer->unlockTexture(texture, 0);
}
