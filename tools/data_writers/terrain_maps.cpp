#include "tools/data_writers/terrain_maps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/data_writers/lookup_textures.h"

namespace {

constexpr double maps_pi = 3.14159265358979323846;
constexpr int maps_relief_side = 1024;
constexpr int maps_global_width = 512;
constexpr int maps_global_height = 256;
constexpr int maps_detail_side = 32;
constexpr int maps_crater_rows = 128;
constexpr int maps_crater_row = 256;
constexpr int maps_crater_half = 128;
constexpr int maps_mask_side = 128;
constexpr int maps_mask_tile = 32;
constexpr int maps_sky_entries = 1024;

uint8_t maps_byte(double value)
{
    return static_cast<uint8_t>(std::clamp(static_cast<int>(std::lround(value)), 0, 255));
}

// A wave that repeats `periods` times across `side`.
double maps_wave(int position, int side, int periods)
{
    return std::sin(2.0 * maps_pi * periods * position / side);
}

// -1..1, the same for the same texel and seed.
double maps_speckle(int x, int y, uint32_t seed)
{
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^ seed * 83492791u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<double>((h ^ (h >> 16)) & 0xFFFF) / 32767.5 - 1.0;
}

void maps_put_u32(terrain_image& image, std::size_t at, uint32_t value)
{
    for (int k = 0; k < 4; ++k)
        image[at + k] = static_cast<uint8_t>(value >> (8 * k));
}

void maps_put_u16(terrain_image& image, std::size_t at, int value)
{
    image[at] = static_cast<uint8_t>(value & 0xFF);
    image[at + 1] = static_cast<uint8_t>(value >> 8 & 0xFF);
}

}  // namespace

terrain_image terrain_relief_map(int hill_height, int sea_level)
{
    terrain_image map(static_cast<std::size_t>(maps_relief_side) * maps_relief_side);
    for (int y = 0; y < maps_relief_side; ++y) {
        for (int x = 0; x < maps_relief_side; ++x) {
            const double broad = maps_wave(x, maps_relief_side, 1) * maps_wave(y, maps_relief_side, 2);
            const double hills = maps_wave(x + y, maps_relief_side, 9) * maps_wave(x - y, maps_relief_side, 7);
            map[static_cast<std::size_t>(y) * maps_relief_side + x] =
                maps_byte(sea_level + hill_height * (0.6 * broad + 0.4 * hills));
        }
    }
    return map;
}

terrain_image terrain_global_map()
{
    terrain_image map(static_cast<std::size_t>(maps_global_width) * maps_global_height);
    for (int y = 0; y < maps_global_height; ++y) {
        for (int x = 0; x < maps_global_width; ++x)
            map[static_cast<std::size_t>(y) * maps_global_width + x] = maps_byte(
                128 + 60 * maps_wave(x, maps_global_width, 3) * maps_wave(y, maps_global_height, 1));
    }
    return map;
}

terrain_image terrain_detail_heights(int roughness)
{
    terrain_image map(maps_detail_side * maps_detail_side);
    for (int row = 0; row < maps_detail_side; ++row) {
        for (int column = 0; column < maps_detail_side; ++column)
            map[row * maps_detail_side + column] = maps_byte(
                2 + roughness * (1.0 + maps_wave(column, maps_detail_side, 2) * maps_wave(row, maps_detail_side, 3)));
    }
    return map;
}

terrain_image terrain_detail_weights()
{
    terrain_image map(maps_detail_side * maps_detail_side);
    for (int row = 0; row < maps_detail_side; ++row) {
        for (int column = 0; column < maps_detail_side; ++column)
            map[row * maps_detail_side + column] = maps_byte(128 + 127 * maps_wave(column + row, maps_detail_side, 1));
    }
    return map;
}

terrain_image terrain_crater_map()
{
    terrain_image map(static_cast<std::size_t>(maps_crater_rows) * maps_crater_row);
    const double centre = (maps_crater_half - 1) / 2.0;
    for (int j = 0; j < maps_crater_rows; ++j) {
        for (int i = 0; i < maps_crater_half; ++i) {
            const double r = std::hypot(i - centre, j - centre) / centre;
            const double depth = r < 1.0 ? -48.0 * (1.0 - r * r) + 12.0 * r * r : 0.0;
            const std::size_t at = static_cast<std::size_t>(j) * maps_crater_row + i;
            map[at] = maps_byte(128 + depth);
            map[at + maps_crater_half] = static_cast<uint8_t>(r < 0.4 ? 3 : r < 0.8 ? 2 : r < 1.0 ? 1 : 0);
        }
    }
    return map;
}

terrain_image terrain_transition_masks(bool coast)
{
    terrain_image atlas(maps_mask_side * maps_mask_side);
    for (int t = 0; t < 16; ++t) {
        for (int y = 0; y < maps_mask_tile; ++y) {
            for (int x = 0; x < maps_mask_tile; ++x) {
                // Mask t fades along one of four edges, more softly for the coast.
                const int along = (t % 4 == 0) ? x : (t % 4 == 1) ? y : (t % 4 == 2) ? maps_mask_tile - 1 - x
                                                                                     : maps_mask_tile - 1 - y;
                const double ramp = static_cast<double>(along) / (maps_mask_tile - 1);
                const double value = 255.0 * std::pow(ramp, coast ? 0.5 : 1.0 + t / 4);
                atlas[static_cast<std::size_t>((t / 4) * maps_mask_tile + y) * maps_mask_side + (t % 4) * maps_mask_tile + x] =
                    maps_byte(value);
            }
        }
    }
    return atlas;
}

terrain_image terrain_coast_heights()
{
    return terrain_image(65536, 0);
}

terrain_image terrain_gas_map()
{
    terrain_image map(static_cast<std::size_t>(maps_global_width) * maps_global_height);
    for (int y = 0; y < maps_global_height; ++y) {
        for (int x = 0; x < maps_global_height; ++x) {
            const std::size_t row = static_cast<std::size_t>(y) * maps_global_width;
            map[row + x] = maps_byte(128 + 100 * maps_wave(y, maps_global_height, 5) * maps_wave(x, maps_global_height, 1));
            map[row + maps_global_height + x] = maps_byte(128 + 90 * maps_wave(x + 2 * y, maps_global_height, 3));
        }
    }
    return map;
}

terrain_image terrain_sky_table()
{
    terrain_image table(maps_sky_entries * 4);
    for (int k = 0; k < maps_sky_entries; ++k) {
        const double day = 0.5 - 0.5 * std::cos(2.0 * maps_pi * k / maps_sky_entries);
        // Bytes 0, 1, 2 are red, green and blue of the entry.
        table[4 * k] = maps_byte(10 + 140 * day);
        table[4 * k + 1] = maps_byte(15 + 170 * day);
        table[4 * k + 2] = maps_byte(40 + 200 * day);
        table[4 * k + 3] = 0xFF;
    }
    return table;
}

std::string terrain_star_list(int stars)
{
    std::string text;
    char line[64];
    for (int k = 0; k < stars; ++k) {
        // Spread evenly in right ascension, weaving in declination, fainter as k grows.
        const int hours = k * 24 / stars;
        const int minutes = k * 1440 / stars % 60;
        const int degrees = static_cast<int>(std::lround(80.0 * maps_wave(k, stars, 7)));
        const double magnitude = 1.0 + 5.0 * k / stars;
        std::snprintf(line, sizeof line, "%d %d %.2f\n", hours * 10000 + minutes * 100, degrees * 10000, magnitude);
        text += line;
    }
    return text;
}

terrain_image terrain_tga_image(int width, int height, const std::vector<uint32_t>& pixels)
{
    terrain_image image(18 + pixels.size() * 4);
    image[2] = 2;  // uncompressed true colour
    maps_put_u16(image, 12, width);
    maps_put_u16(image, 14, height);
    image[16] = 32;
    image[17] = 0x28;  // 8 alpha bits, rows from the top
    for (std::size_t k = 0; k < pixels.size(); ++k)
        maps_put_u32(image, 18 + 4 * k, pixels[k]);
    return image;
}

terrain_image terrain_dds_image(int width, int height, const std::vector<uint32_t>& pixels)
{
    terrain_image image(128 + pixels.size() * 3);
    maps_put_u32(image, 0, 0x20534444);  // "DDS "
    maps_put_u32(image, 4, 124);
    maps_put_u32(image, 8, 0x100F);  // caps, height, width, pitch, pixel format
    maps_put_u32(image, 12, static_cast<uint32_t>(height));
    maps_put_u32(image, 16, static_cast<uint32_t>(width));
    maps_put_u32(image, 20, static_cast<uint32_t>(width * 3));
    maps_put_u32(image, 28, 1);
    maps_put_u32(image, 76, 32);
    maps_put_u32(image, 80, 0x40);  // RGB
    maps_put_u32(image, 88, 24);
    maps_put_u32(image, 92, 0xFF0000);
    maps_put_u32(image, 96, 0xFF00);
    maps_put_u32(image, 100, 0xFF);
    maps_put_u32(image, 108, 0x1000);  // a texture
    for (std::size_t k = 0; k < pixels.size(); ++k) {
        image[128 + 3 * k] = static_cast<uint8_t>(pixels[k] & 0xFF);
        image[128 + 3 * k + 1] = static_cast<uint8_t>(pixels[k] >> 8 & 0xFF);
        image[128 + 3 * k + 2] = static_cast<uint8_t>(pixels[k] >> 16 & 0xFF);
    }
    return image;
}

std::vector<uint32_t> terrain_ground_pixels(int width, int height, uint32_t colour, int variation)
{
    std::vector<uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double shade = variation * maps_wave(x, width, 3) * maps_wave(y, height, 2);
            uint32_t pixel = 0xFF000000;
            for (int shift = 0; shift <= 16; shift += 8)
                pixel |= static_cast<uint32_t>(maps_byte(((colour >> shift) & 0xFF) + shade)) << shift;
            pixels[static_cast<std::size_t>(y) * width + x] = pixel;
        }
    }
    return pixels;
}

std::vector<uint32_t> terrain_ground_texture(int side, uint32_t colour, int variation, uint32_t seed)
{
    const auto size = static_cast<uint32_t>(side);
    // Octaves from four blotches across down to two texels; a speckle varies each texel.
    const int octaves = std::max(1, static_cast<int>(std::log2(side)) - 2);
    const std::vector<uint8_t> blotches = tiling_noise(size, octaves, seed);
    const std::vector<uint8_t> grain = tiling_noise(size, octaves, seed + 101);
    std::vector<uint32_t> pixels(static_cast<std::size_t>(side) * side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * side + x;
            // Summed octaves gather near the middle: stretched, they span about -1..1.
            const double light = (blotches[at] - 127.5) / 48.0 + 0.5 * maps_speckle(x, y, seed);
            const double tint = (grain[at] - 127.5) / 48.0;
            const double shade = variation * maps_wave(x, side, 3) * maps_wave(y, side, 2);
            uint32_t pixel = 0xFF000000;
            for (int shift = 0; shift <= 16; shift += 8) {
                const double channel = (colour >> shift) & 0xFF;
                // Light and dark patches in proportion to the colour, the grain a little apart per channel.
                const double value = channel * (1.0 + 0.3 * light) + 10.0 * tint * (shift == 8 ? 1.0 : -1.0) + shade;
                pixel |= static_cast<uint32_t>(maps_byte(value)) << shift;
            }
            pixels[at] = pixel;
        }
    }
    return pixels;
}

namespace {

// The shade of a tree at a point of its sprite (`up` 0 at the foot, `across` -0.5..0.5), 0 where it
// is clear. The crown is three tiers, each wide at its foot and in the shadow of the one above; the
// light comes from the left, so the crown and the trunk darken to the right as a cone and a pole
// would, and the needles speckle it.
double maps_tree_shade(double up, double across, int x, int y, bool& trunk)
{
    constexpr int tiers = 3;
    constexpr double crown_foot = 0.3;
    trunk = false;
    if (up < crown_foot) {
        trunk = std::abs(across) < 0.06;
        return trunk ? 0.75 - across * 4.0 : 0.0;
    }
    const double height = (up - crown_foot) / (1.0 - crown_foot);
    const double tier = std::min(height * tiers, tiers - 1e-9);
    const double in_tier = tier - std::floor(tier);
    // Each tier narrows upwards from its foot to two thirds of the width the cone has there.
    const double cone = 0.45 * (1.0 - height);
    const double half = cone * (1.0 - 0.35 * in_tier) + 0.04 * (1.0 - in_tier);
    if (std::abs(across) >= half)
        return 0.0;
    const double side = across / half;  // -1 at the left edge, 1 at the right
    // The top of a tier lies in the shadow of the one above it; the top tier has none over it.
    const double shadow = tier < tiers - 1 ? 0.35 * in_tier * in_tier : 0.0;
    const double lit = 0.85 - 0.35 * side - shadow;
    return std::max(0.2, lit + 0.15 * maps_speckle(x, y, 7));
}

}  // namespace

std::vector<uint32_t> terrain_sprite_atlas(int side, bool trees)
{
    constexpr int cells = 4;
    const int cell = side / cells;
    std::vector<uint32_t> pixels(static_cast<std::size_t>(side) * side, 0x00000000u);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int index = (y / cell) * cells + x / cell;
            // Rows count down the picture: 0 at the sprite's top.
            const double up = 1.0 - static_cast<double>(y % cell) / cell;
            const double across = static_cast<double>(x % cell) / cell - 0.5;
            bool trunk = false;
            double shade = 1.0;
            if (trees) {
                shade = maps_tree_shade(up, across, x, y, trunk);
                if (shade <= 0.0)
                    continue;
            } else {
                const double half = 0.25 * (1.0 - up) + 0.02;
                if (std::abs(across) >= half)
                    continue;
                // A blade lit from the left, darker at its root than at its tip.
                shade = 0.7 + 0.3 * up - 0.2 * across / half + 0.08 * maps_speckle(x, y, 5);
            }
            const double red = trunk ? 0x60 : 30 + index * 12;
            const double green = trunk ? 0x40 : trees ? 90 + index * 8 : 120 + index * 8;
            const double blue = trunk ? 0x20 : 20 + (index % 4) * 25;
            const auto channel = [shade](double value) { return static_cast<uint32_t>(maps_byte(value * shade)); };
            pixels[static_cast<std::size_t>(y) * side + x] =
                0xFF000000u | channel(red) << 16 | channel(green) << 8 | channel(blue);
        }
    }
    return pixels;
}
