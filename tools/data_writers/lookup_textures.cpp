/*
 * Computes lookup pictures from formulas and hashed noise, so the same arguments give the same
 * pixels, and writes them as DDS, TGA and PNG files. Pixels travel between the helpers as
 * 0xAARRGGBB words. write_lookup_textures drives the work: it makes noise, tints it through
 * lookup_grey and hands the result to the writer of the format. The normalizer cubes and the
 * specular map are computed directly, without noise.
 */
#include "tools/data_writers/lookup_textures.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <system_error>

#include "platform/image/image.h"
#include "tools/data_writers/file_image.h"
#include "tools/data_writers/terrain_maps.h"

namespace {

namespace fs = std::filesystem;

void lookup_put_u32(std::vector<uint8_t>& image, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        image[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The 128-byte header of an uncompressed 32-bit DDS with alpha.
std::vector<uint8_t> lookup_dds_header(uint32_t width, uint32_t height, bool cube)
{
    std::vector<uint8_t> image(128);
    lookup_put_u32(image, 0, 0x20534444);  // "DDS "
    lookup_put_u32(image, 4, 124);
    lookup_put_u32(image, 8, 0x100F);  // caps, height, width, pitch, pixel format
    lookup_put_u32(image, 12, height);
    lookup_put_u32(image, 16, width);
    lookup_put_u32(image, 20, width * 4);
    lookup_put_u32(image, 28, 1);
    lookup_put_u32(image, 76, 32);
    lookup_put_u32(image, 80, 0x41);  // RGB with alpha
    lookup_put_u32(image, 88, 32);
    // These masks match lookup_put_u32, which lays 0xAARRGGBB in memory as blue, green, red,
    // alpha.
    lookup_put_u32(image, 92, 0xFF0000);
    lookup_put_u32(image, 96, 0xFF00);
    lookup_put_u32(image, 100, 0xFF);
    lookup_put_u32(image, 104, 0xFF000000);
    lookup_put_u32(image, 108, cube ? 0x1008 : 0x1000);  // a texture, complex for a cube
    lookup_put_u32(image, 112, cube ? 0xFE00 : 0);        // a cube with all six faces
    return image;
}

void lookup_append_pixels(std::vector<uint8_t>& image, const std::vector<uint32_t>& pixels)
{
    const size_t start = image.size();
    image.resize(start + pixels.size() * 4);
    for (size_t k = 0; k < pixels.size(); ++k)
        lookup_put_u32(image, start + 4 * k, pixels[k]);
}

// The direction through texel (u, v), both in -1..1, of a cube face.
void lookup_face_direction(int face, float u, float v, float d[3])
{
    // One component is always 1 or -1, so the vector's length is at least 1 and the caller can
    // divide by it.
    switch (face) {
    case 0: d[0] = 1; d[1] = -v; d[2] = -u; break;
    case 1: d[0] = -1; d[1] = -v; d[2] = u; break;
    case 2: d[0] = u; d[1] = 1; d[2] = v; break;
    case 3: d[0] = u; d[1] = -1; d[2] = -v; break;
    case 4: d[0] = u; d[1] = -v; d[2] = 1; break;
    default: d[0] = -u; d[1] = -v; d[2] = -1; break;
    }
}

uint32_t lookup_byte(float value)
{
    // Clamping comes first so that rounding error cannot leave 0..255; 0.5 gives 127.5, which
    // lround takes to 128.
    return static_cast<uint32_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// A repeatable hash of a lattice point, 0..1.
float lookup_lattice(uint32_t x, uint32_t y, uint32_t seed)
{
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

std::vector<uint32_t> lookup_grey(const std::vector<uint8_t>& noise, uint32_t tint, bool alpha_from_noise)
{
    std::vector<uint32_t> pixels(noise.size());
    for (size_t k = 0; k < noise.size(); ++k) {
        const uint32_t n = noise[k];
        uint32_t pixel = alpha_from_noise ? n << 24 : 0xFF000000u;
        // Each channel is scaled by n / 255, rounding down: tint 0xFFC080 with noise 128 gives
        // 128, 96 and 64, or 0xFF806040 when opaque.
        for (const int shift : {16, 8, 0})
            pixel |= ((tint >> shift & 0xFF) * n / 255) << shift;
        pixels[k] = pixel;
    }
    return pixels;
}

std::vector<uint8_t> lookup_argb_bytes(const std::vector<uint32_t>& pixels)
{
    std::vector<uint8_t> bytes(pixels.size() * 4);
    for (size_t k = 0; k < pixels.size(); ++k)
        lookup_put_u32(bytes, 4 * k, pixels[k]);
    return bytes;
}

bool lookup_png(const fs::path& path, uint32_t size, const std::vector<uint32_t>& pixels)
{
    const std::vector<uint8_t> bytes = lookup_argb_bytes(pixels);
    return platform::image::save_png(path.string(), size, size, bytes.data(), size * 4);
}

// A soft highlight around the middle of the picture: the specular environment map.
std::vector<uint32_t> lookup_specular_pixels(uint32_t size)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
    const float centre = (static_cast<float>(size) - 1.0f) / 2.0f;
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            // r is 0 at the centre and 1 at the middle of a side; corners exceed 1, and the max
            // below keeps them black. Halfway out, 0.5 cubed is 0.125, a level of 32. The size
            // must be at least 2, as centre is the divisor.
            const float r = std::hypot(static_cast<float>(x) - centre, static_cast<float>(y) - centre) / centre;
            const uint32_t level = lookup_byte(std::pow(std::max(0.0f, 1.0f - r), 3.0f));
            pixels[static_cast<size_t>(y) * size + x] = 0xFF000000u | level << 16 | level << 8 | level;
        }
    }
    return pixels;
}

}  // namespace

std::vector<uint8_t> normalizer_cube_dds(uint32_t edge)
{
    std::vector<uint8_t> image = lookup_dds_header(edge, edge, true);
    std::vector<uint32_t> face_pixels(static_cast<size_t>(edge) * edge);
    // Faces follow the DDS order +X, -X, +Y, -Y, +Z, -Z, which the cases of lookup_face_direction
    // share.
    for (int face = 0; face < 6; ++face) {
        for (uint32_t y = 0; y < edge; ++y) {
            for (uint32_t x = 0; x < edge; ++x) {
                // Samples at texel centres: with edge 128 the first u is 0.5 / 128 * 2 - 1, about
                // -0.992, so neighbouring faces do not repeat the direction of their common
                // border.
                const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(edge) * 2.0f - 1.0f;
                const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(edge) * 2.0f - 1.0f;
                float d[3];
                lookup_face_direction(face, u, v, d);
                const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
                uint32_t pixel = 0xFF000000u;
                // Maps -1..1 to a byte, with x in red, y in green and z in blue: the direction (0,
                // 0, 1) becomes 0xFF8080FF.
                for (int c = 0; c < 3; ++c)
                    pixel |= lookup_byte((d[c] / length + 1.0f) / 2.0f) << (16 - 8 * c);
                face_pixels[static_cast<size_t>(y) * edge + x] = pixel;
            }
        }
        lookup_append_pixels(image, face_pixels);
    }
    return image;
}

// The header is made from the sizes alone, so pixels must hold width * height words, row by row.
std::vector<uint8_t> argb_dds(uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels)
{
    std::vector<uint8_t> image = lookup_dds_header(width, height, false);
    lookup_append_pixels(image, pixels);
    return image;
}

// Sums octaves of smoothed lattice noise, each with twice the cells and half the weight of the one
// before. At least one octave is needed, since the summed weight is the final divisor.
std::vector<uint8_t> tiling_noise(uint32_t size, int octaves, uint32_t seed)
{
    std::vector<float> sum(static_cast<size_t>(size) * size, 0.0f);
    float weight = 0.5f;
    float total = 0.0f;
    for (int octave = 0; octave < octaves; ++octave) {
        const uint32_t cells = 4u << octave;
        const float step = static_cast<float>(cells) / static_cast<float>(size);
        for (uint32_t y = 0; y < size; ++y) {
            for (uint32_t x = 0; x < size; ++x) {
                const float fx = static_cast<float>(x) * step;
                const float fy = static_cast<float>(y) * step;
                // Wrapping the lattice indices makes the picture tile: with size 256 and 4 cells,
                // x = 255 gives an fx of about 3.98, cell 3, whose right neighbour is cell 0.
                const uint32_t x0 = static_cast<uint32_t>(fx) % cells;
                const uint32_t y0 = static_cast<uint32_t>(fy) % cells;
                const float tx = fx - std::floor(fx);
                const float ty = fy - std::floor(fy);
                // These smoothstep weights have zero slope at both ends, so cell borders show no
                // crease; 0.25 becomes 0.15625.
                const float sx = tx * tx * (3.0f - 2.0f * tx);
                const float sy = ty * ty * (3.0f - 2.0f * ty);
                const uint32_t s = seed + static_cast<uint32_t>(octave);
                const float top = std::lerp(lookup_lattice(x0, y0, s), lookup_lattice((x0 + 1) % cells, y0, s), sx);
                const float bottom = std::lerp(lookup_lattice(x0, (y0 + 1) % cells, s),
                    lookup_lattice((x0 + 1) % cells, (y0 + 1) % cells, s), sx);
                sum[static_cast<size_t>(y) * size + x] += weight * std::lerp(top, bottom, sy);
            }
        }
        total += weight;
        weight *= 0.5f;
    }
    std::vector<uint8_t> noise(sum.size());
    // Dividing by the summed weights, 0.875 for three octaves, brings the result back to 0..1.
    for (size_t k = 0; k < sum.size(); ++k)
        noise[k] = static_cast<uint8_t>(lookup_byte(sum[k] / total));
    return noise;
}

bool write_lookup_textures(const fs::path& folder)
{
    std::error_code error;
    fs::create_directories(folder, error);
    bool ok = true;
    // The call stands before && ok, here and below, so one failed file does not stop the others
    // from being tried.
    for (const uint32_t edge : {128u, 256u, 512u})
        ok = write_file_image(folder / ("normalizer_" + std::to_string(edge) + ".dds"), normalizer_cube_dds(edge)) && ok;
    // One noise field serves both cloud files: opaque in the DDS, with the noise as alpha too in
    // the TGA.
    const std::vector<uint8_t> clouds = tiling_noise(256, 5, 11);
    ok = write_file_image(folder / "ExtPlanetCloudMap.dds", argb_dds(256, 256, lookup_grey(clouds, 0xFFFFFF, false)))
        && ok;
    ok = write_file_image(folder / "Cloudsrgb.tga", terrain_tga_image(256, 256, lookup_grey(clouds, 0xFFFFFF, true)))
        && ok;
    ok = lookup_png(folder / "envmapSpec.png", 64, lookup_specular_pixels(64)) && ok;
    ok = lookup_png(folder / "decay.png", 128, lookup_grey(tiling_noise(128, 4, 23), 0xFFFFFF, false)) && ok;
    ok = lookup_png(folder / "deathfx.png", 128, lookup_grey(tiling_noise(128, 4, 37), 0xFFC080, false)) && ok;
    ok = lookup_png(folder / "transportfx.png", 128, lookup_grey(tiling_noise(128, 3, 53), 0xFFFFFF, false)) && ok;
    return ok;
}
