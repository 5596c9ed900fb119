#include "tools/make_demo_data/flash_art_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <system_error>

#include "tools/make_demo_data/canvas.h"

namespace {

namespace fs = std::filesystem;

constexpr int flash_size = 64;
// Warm colours of the six flare kinds, from yellow-white to green.
constexpr uint32_t flare_colours[6] = {0xFFF2B0, 0xFFC060, 0xFF8040, 0x80C0FF, 0xC080FF, 0x80FF90};

uint32_t faded(uint32_t rgb_colour, float fade)
{
    fade = std::clamp(fade, 0.0f, 1.0f);
    uint32_t argb = static_cast<uint32_t>(std::lround(fade * 255.0f)) << 24;
    for (const int shift : {16, 8, 0})
        argb |= static_cast<uint32_t>(std::lround(static_cast<float>(rgb_colour >> shift & 0xFF) * fade)) << shift;
    return argb;
}

// Fills each pixel from its offset to the centre in units of the half size.
template <typename Shade>
Canvas shaded(int width, int height, Shade shade)
{
    Canvas canvas(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / (static_cast<float>(width) * 0.5f) - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / (static_cast<float>(height) * 0.5f) - 1.0f;
            canvas.set(x, y, shade(dx, dy));
        }
    }
    return canvas;
}

// A four-pointed star over a soft disc.
Canvas flare(uint32_t colour)
{
    return shaded(flash_size, flash_size, [colour](float dx, float dy) {
        const float disc = 1.0f - std::hypot(dx, dy);
        const float rays = 1.0f - std::min(std::fabs(dx), std::fabs(dy)) * 6.0f - std::hypot(dx, dy) * 0.5f;
        return faded(colour, std::max(disc, rays));
    });
}

// Bright at the muzzle (u 0), thinning and fading toward the tip.
Canvas streak(uint32_t colour)
{
    return shaded(flash_size, flash_size / 2, [colour](float dx, float dy) {
        const float along = (dx + 1.0f) * 0.5f;
        return faded(colour, (1.0f - along) * (1.0f - std::fabs(dy) / (1.0f - along * 0.7f)));
    });
}

// Frame 15 is the flash at its brightest; the ring widens and fades as the frames count down.
Canvas numbered_flash(int frame)
{
    const float life = static_cast<float>(15 - frame) / 15.0f;
    return shaded(flash_size, flash_size, [life](float dx, float dy) {
        const float ring = 0.2f + 0.7f * life;
        const float distance = std::hypot(dx, dy);
        return faded(0xFFE0A0, (1.0f - life) * (1.0f - std::fabs(distance - ring) * 4.0f));
    });
}

// The strand across its width (u), the same along it.
Canvas tractor_strand()
{
    return shaded(16, 64, [](float dx, float) { return faded(0x60C0FF, 1.0f - std::fabs(dx)); });
}

}  // namespace

bool write_flash_art(const DemoDataDirs& dirs)
{
    const fs::path folder = dirs.out / "data" / "textures";
    std::error_code error;
    fs::create_directories(folder, error);
    bool ok = true;
    for (int kind = 0; kind < 6; ++kind) {
        char name[24];
        std::snprintf(name, sizeof name, "muzzle%d.tga", kind + 1);
        ok = save_canvas_tga(flare(flare_colours[kind]), folder / name) && ok;
        std::snprintf(name, sizeof name, "muzzle%db.tga", kind + 1);
        ok = save_canvas_tga(streak(flare_colours[kind]), folder / name) && ok;
    }
    for (int frame = 0; frame < 16; ++frame) {
        char name[16];
        std::snprintf(name, sizeof name, "%02d.tga", frame);
        ok = save_canvas_tga(numbered_flash(frame), folder / name) && ok;
    }
    return save_canvas_tga(tractor_strand(), folder / "TBTRAIL.TGA") && ok;
}
