#include "tools/make_demo_data/strike_flare_writer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "tools/make_demo_data/canvas.h"

namespace {

constexpr int strike_flare_size = 64;
// How sharply the glow and the rays fall off from the centre and from their axis.
constexpr float strike_glow_falloff = 2.0f;
constexpr float strike_ray_width = 1.5f;

// A round glow plus thin rays along both axes, brightest at the centre; black outside.
Canvas strike_flare_burst(int size)
{
    Canvas canvas(size, size);
    const float centre = (static_cast<float>(size) - 1.0f) / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) - centre;
            const float dy = static_cast<float>(y) - centre;
            const float reach = 1.0f - std::hypot(dx, dy) / (centre + 0.5f);
            const float glow = std::pow(std::max(0.0f, reach), strike_glow_falloff);
            const float ray = std::max(0.0f, reach) * std::exp(-std::min(std::fabs(dx), std::fabs(dy)) / strike_ray_width);
            const int level = static_cast<int>(std::lround(std::min(1.0f, glow + ray) * 255.0f));
            canvas.set(x, y, rgb(level, level, level));
        }
    }
    return canvas;
}

}  // namespace

bool write_strike_flare(const DemoDataDirs& dirs)
{
    const std::filesystem::path folder = dirs.out / "data" / "gfx";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return save_bmp(strike_flare_burst(strike_flare_size), folder / "flare4.bmp");
}
