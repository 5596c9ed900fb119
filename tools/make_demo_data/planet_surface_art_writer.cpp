/*
 * Draws five pictures of 256 or 128 pixels square and saves them as PNG or TGA. The water pictures
 * and the cloud atlas are shaped from tiling noise read through a wrapping sampler, while the sun
 * and its flare come from distance to the centre. Colours are worked out as floats and packed into
 * ARGB pixels at the end. Pictures whose outline lies in their alpha go through a PNG encoder here
 * that keeps it; the two water pictures are opaque and use the canvas's own savers.
 */
#include "tools/make_demo_data/planet_surface_art_writer.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <system_error>
#include <vector>

#include "tools/data_writers/lookup_textures.h"
#include "tools/make_demo_data/canvas.h"
#include "tools/make_demo_data/effect_texture_writer.h"

namespace fs = std::filesystem;

namespace {

constexpr int surface_art_size = 256;
// Must divide surface_art_size evenly: 256 / 4 gives cells of 64 pixels.
constexpr int puff_cells = 4;

// Callback for the PNG encoder; context is the vector that collects the file. It appends, so the
// data may come in one piece or several.
void append_png_bytes(void* context, void* data, int size)
{
    auto* const out = static_cast<std::vector<uint8_t>*>(context);
    const auto* const bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// A PNG that keeps the canvas's alpha: the sun, its flare and the puffs are shaped by it.
bool save_canvas_png_with_alpha(const Canvas& canvas, const fs::path& path)
{
    std::vector<uint8_t> rgba;
    rgba.reserve(canvas.pixels.size() * 4);
    for (const uint32_t pixel : canvas.pixels) {
        // The canvas holds ARGB words and the encoder wants bytes in the order R, G, B, A.
        // Shifting gives that order whatever the machine's byte order.
        for (const int shift : {16, 8, 0, 24})
            rgba.push_back(static_cast<uint8_t>(pixel >> shift));
    }
    std::vector<uint8_t> encoded;
    // A failed encoding and a failed write both fall through to the one message below.
    if (stbi_write_png_to_func(append_png_bytes, &encoded, canvas.width, canvas.height, 4, rgba.data(),
            canvas.width * 4) != 0) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(encoded.data()), static_cast<std::streamsize>(encoded.size()));
        if (out.good())
            return true;
    }
    std::fprintf(stderr, "make_demo_data: cannot write %s\n", path.string().c_str());
    return false;
}

// Takes channels in 0..1 and clamps those outside. Adding 0.5 rounds to nearest, so 0.5 becomes
// 128 and 1.0 stays 255.
uint32_t argb(float a, float r, float g, float b)
{
    const auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

// Noise that tiles, read with wrapping so the slopes also tile.
struct TiledNoise {
    // Row by row, size x size values; at() relies on that count.
    std::vector<uint8_t> values;
    int size;

    float at(int x, int y) const
    {
        // The second remainder brings negatives back into range: x -1 at size 256 reads column
        // 255.
        const int wx = (x % size + size) % size;
        const int wy = (y % size + size) % size;
        return static_cast<float>(values[static_cast<size_t>(wy) * size + wx]) / 255.0f;
    }
};

// The water's ripples: the slope of the noise around the middle grey, so two samples added
// less one give a small tilt either way.
Canvas perlin_bump()
{
    const TiledNoise noise{tiling_noise(surface_art_size, 5, 71), surface_art_size};
    Canvas canvas(surface_art_size, surface_art_size);
    for (int y = 0; y < surface_art_size; ++y) {
        for (int x = 0; x < surface_art_size; ++x) {
            // The difference of the two neighbours, scaled up. Level ground gives 0.5, and a
            // difference of 0.125 or more reaches the end of the channel and is clipped.
            const float dx = (noise.at(x + 1, y) - noise.at(x - 1, y)) * 4.0f;
            const float dy = (noise.at(x, y + 1) - noise.at(x, y - 1)) * 4.0f;
            canvas.set(x, y, argb(1.0f, 0.5f + dx, 0.5f + dy, 0.5f + noise.at(x, y) * 0.25f));
        }
    }
    return canvas;
}

// Bright threads where the noise crosses its middle: light focused by the waves on the sea floor.
Canvas water_caustics()
{
    const TiledNoise noise{tiling_noise(surface_art_size, 4, 83), surface_art_size};
    Canvas canvas(surface_art_size, surface_art_size);
    for (int y = 0; y < surface_art_size; ++y) {
        for (int x = 0; x < surface_art_size; ++x) {
            // The sixth power thins the ridge: noise 0.5 gives 1, noise 0.4 gives 0.8, which drops
            // to about 0.26.
            const float ridge = std::pow(1.0f - std::fabs(noise.at(x, y) * 2.0f - 1.0f), 6.0f);
            canvas.set(x, y, argb(1.0f, ridge * 0.8f, ridge * 0.95f, ridge));
        }
    }
    return canvas;
}

// A round glow: full at the centre, gone at the edge, shaped by the power.
Canvas soft_disc(int size, float power, float core, uint32_t rgb_colour)
{
    Canvas canvas(size, size);
    const float centre = (static_cast<float>(size) - 1.0f) / 2.0f;
    const float red = static_cast<float>(rgb_colour >> 16 & 0xFF) / 255.0f;
    const float green = static_cast<float>(rgb_colour >> 8 & 0xFF) / 255.0f;
    const float blue = static_cast<float>(rgb_colour & 0xFF) / 255.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float r = std::hypot(static_cast<float>(x) - centre, static_cast<float>(y) - centre) / centre;
            // Opaque out to core, a fraction of the radius that must stay below 1 because of the
            // division. With core 0.35 and power 1.5, r 0.675 is halfway down the slope and gives
            // about 0.35. The corners lie beyond r 1, where max keeps pow from taking a negative
            // base.
            const float a = r < core ? 1.0f : std::pow(std::max(0.0f, 1.0f - (r - core) / (1.0f - core)), power);
            canvas.set(x, y, argb(a, red, green, blue));
        }
    }
    return canvas;
}

// The sun's flare: a faint halo with a brighter ring part way out.
Canvas sun_flare()
{
    Canvas canvas = soft_disc(128, 3.0f, 0.0f, 0xFFF0D0);
    const float centre = 63.5f;
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const float r = std::hypot(static_cast<float>(x) - centre, static_cast<float>(y) - centre) / centre;
            // The ring peaks at 0.5 where r is 0.7 and falls to about 0.18 at 0.06 to either side.
            const float ring = std::exp(-std::pow((r - 0.7f) / 0.06f, 2.0f)) * 0.5f;
            // Only the disc's alpha is carried over; the colour is set anew below.
            const float a = static_cast<float>(canvas.pixels[static_cast<size_t>(y) * 128 + x] >> 24) / 255.0f;
            canvas.set(x, y, argb(std::min(1.0f, a * 0.6f + ring), 1.0f, 0.9f, 0.75f));
        }
    }
    return canvas;
}

// Sixteen cloud puffs in a 4 x 4 atlas: each a white blob whose edge the noise frays.
Canvas cloud_puffs()
{
    const int cell = surface_art_size / puff_cells;
    const TiledNoise noise{tiling_noise(surface_art_size, 4, 97), surface_art_size};
    Canvas canvas(surface_art_size, surface_art_size);
    const float centre = (static_cast<float>(cell) - 1.0f) / 2.0f;
    for (int y = 0; y < surface_art_size; ++y) {
        for (int x = 0; x < surface_art_size; ++x) {
            const float dx = static_cast<float>(x % cell) - centre;
            const float dy = static_cast<float>(y % cell) - centre;
            // The noise is read over the whole atlas rather than by cell, so the puffs get
            // different edges. It moves r by up to 0.3 either way.
            const float r = std::hypot(dx, dy) / centre + (noise.at(x, y) - 0.5f) * 0.6f;
            const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
            // Lit from above: the shade runs from 1.0 in a cell's top row to about 0.8 in its
            // bottom row.
            const float shade = 0.8f + 0.2f * (1.0f - static_cast<float>(y % cell) / static_cast<float>(cell));
            canvas.set(x, y, argb(a * a * (3.0f - 2.0f * a), shade, shade, shade));
        }
    }
    return canvas;
}

}  // namespace

bool write_planet_surface_art(const DemoDataDirs& dirs)
{
    const fs::path folder = dirs.out / "data" / "textures";
    std::error_code error;
    fs::create_directories(folder, error);
    return save_canvas_png(perlin_bump(), folder / "PerlinBump.png") &&
           save_canvas_tga(water_caustics(), folder / "waterrefract.tga") &&
           save_canvas_png_with_alpha(soft_disc(128, 1.5f, 0.35f, 0xFFF8E0), folder / "Sun.png") &&
           save_canvas_png_with_alpha(sun_flare(), folder / "Flare.png") &&
           save_canvas_png_with_alpha(cloud_puffs(), folder / "clouds.png");
}
