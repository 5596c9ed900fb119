/*
 * Paints three planet textures pixel by pixel and saves them as DDS files. Hashed lattice values
 * are smoothed into noise that closes round the planet, and three octaves of it make a relief
 * height for each pixel. Each painter turns that height, and for two of them the row as well, into
 * a colour through its own thresholds. The painters share no state, only the texture size, and
 * each has its own seed, so a run gives the same pictures again.
 */
#include "tools/make_demo_data/planet_art_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <system_error>

#include "tools/make_demo_data/canvas.h"

namespace fs = std::filesystem;

namespace {

// Longitude across, latitude down: the first row is the north pole.
constexpr int planet_art_width = 256;
constexpr int planet_art_height = 128;

// Hashes a lattice point to 0..1, both ends included. The casts to unsigned make negative
// coordinates and overflow wrap in a defined way.
float lattice_value(int x, int y, uint32_t seed)
{
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// Smooth value noise that wraps round the planet every `cells` cells across.
float wrapped_noise(float x, float y, int cells, uint32_t seed)
{
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0);
    const float fy = y - static_cast<float>(y0);
    // Only x wraps: with 8 cells, a sample at x 7.9 blends column 7 with column 0, so the left and
    // right edges meet. The rows run on without wrapping.
    const auto at = [&](int dx, int dy) { return lattice_value(((x0 + dx) % cells + cells) % cells, y0 + dy, seed); };
    // The smoothing curve is flat at 0 and 1, which hides the lattice lines that a linear blend
    // would show.
    const float sx = fx * fx * (3.0f - 2.0f * fx);
    const float sy = fy * fy * (3.0f - 2.0f * fy);
    const float top = at(0, 0) + (at(1, 0) - at(0, 0)) * sx;
    const float bottom = at(0, 1) + (at(1, 1) - at(0, 1)) * sx;
    return top + (bottom - top) * sy;
}

// Three octaves, 0..1, over the texture's pixel grid.
float planet_relief(int x, int y, uint32_t seed)
{
    float sum = 0.0f;
    float weight = 0.5f;
    for (int cells = 8; cells <= 32; cells *= 2) {
        // The wrap period passed below must match this scale: 8 cells over 256 pixels is 32 pixels
        // a cell. The same scale down the rows keeps the cells square.
        const float scale = static_cast<float>(cells) / planet_art_width;
        sum += weight * wrapped_noise(static_cast<float>(x) * scale, static_cast<float>(y) * scale, cells, seed);
        weight *= 0.5f;
    }
    // The weights 0.5, 0.25 and 0.125 add up to 0.875.
    return sum / 0.875f;
}

// Blends a to b by channel and forces the result opaque. t is clamped, so callers may pass heights
// beyond their range.
uint32_t mix_colour(uint32_t a, uint32_t b, float t)
{
    const auto channel = [&](int shift) {
        const float ca = static_cast<float>(a >> shift & 0xFF);
        const float cb = static_cast<float>(b >> shift & 0xFF);
        return static_cast<uint32_t>(std::lround(ca + (cb - ca) * std::clamp(t, 0.0f, 1.0f))) << shift;
    };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

// 0 at the equator, 1 at the poles.
float latitude_of(int y)
{
    return std::fabs((static_cast<float>(y) + 0.5f) / planet_art_height * 2.0f - 1.0f);
}

Canvas earth_like()
{
    Canvas canvas(planet_art_width, planet_art_height);
    for (int y = 0; y < planet_art_height; ++y) {
        for (int x = 0; x < planet_art_width; ++x) {
            const float h = planet_relief(x, y, 7);
            uint32_t colour = h < 0.52f ? mix_colour(0xFF0A2A6E, 0xFF1E5AA8, h / 0.52f)
                                        : mix_colour(0xFF3C8C3C, 0xFF8C7850, (h - 0.52f) / 0.3f);
            const float lat = latitude_of(y);
            // High ground freezes nearer the equator: the limit is 0.85 at height 0 and 0.75 at
            // height 1. The test comes last, so ice covers sea and land alike.
            if (lat > 0.85f - 0.1f * h)
                colour = 0xFFF0F4F8;
            canvas.set(x, y, colour);
        }
    }
    return canvas;
}

Canvas cratered_moon()
{
    Canvas canvas(planet_art_width, planet_art_height);
    for (int y = 0; y < planet_art_height; ++y) {
        for (int x = 0; x < planet_art_width; ++x) {
            const float h = planet_relief(x, y, 23);
            // Dark basins where the relief is low, bright highlands elsewhere.
            const uint32_t colour = h < 0.42f ? mix_colour(0xFF3A3A3C, 0xFF5A5A5C, h / 0.42f)
                                              : mix_colour(0xFF7A7A78, 0xFFB4B4B0, (h - 0.42f) / 0.4f);
            canvas.set(x, y, colour);
        }
    }
    return canvas;
}

Canvas banded_desert()
{
    Canvas canvas(planet_art_width, planet_art_height);
    for (int y = 0; y < planet_art_height; ++y) {
        for (int x = 0; x < planet_art_width; ++x) {
            // One band cycle takes about 18 rows; the relief shifts the phase by up to 4 radians,
            // about 11 rows, which makes the bands wavy.
            const float bands = 0.5f + 0.5f * std::sin(static_cast<float>(y) * 0.35f + planet_relief(x, y, 41) * 4.0f);
            canvas.set(x, y, mix_colour(0xFF8C3C1E, 0xFFD2A064, bands));
        }
    }
    return canvas;
}

}  // namespace

bool write_planet_art(const DemoDataDirs& dirs)
{
    const fs::path folder = dirs.out / "data" / "textures";
    std::error_code error;
    fs::create_directories(folder, error);
    // The first save that fails stops the rest.
    return save_canvas_dds(earth_like(), folder / "TERRA.dds") && save_canvas_dds(cratered_moon(), folder / "LUNA.dds") &&
           save_canvas_dds(banded_desert(), folder / "VEGAPRIME.dds");
}
