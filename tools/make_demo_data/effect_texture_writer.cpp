#include "tools/make_demo_data/effect_texture_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "platform/image/image.h"
#include "tools/make_demo_data/numbered_name.h"
#include "tools/make_demo_data/particle_art_writer.h"

namespace {

namespace fs = std::filesystem;

constexpr int flip_book_frames = 8;
constexpr int flip_book_size = 32;

uint32_t argb_of(float alpha, float red, float green, float blue)
{
    const auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return byte(alpha) << 24 | byte(red) << 16 | byte(green) << 8 | byte(blue);
}

// Smooth value noise in 0..1 over a grid of `cells` cells across, the same for a seed.
float value_noise(float x, float y, int cells, uint32_t seed)
{
    const auto lattice = [cells, seed](int i, int j) {
        uint32_t h = static_cast<uint32_t>((i % cells + cells) % cells) * 73856093u ^
                     static_cast<uint32_t>((j % cells + cells) % cells) * 19349663u ^ seed * 83492791u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<float>(h >> 8 & 0xFFFF) / 65535.0f;
    };
    const float fx = x * static_cast<float>(cells);
    const float fy = y * static_cast<float>(cells);
    const int i = static_cast<int>(std::floor(fx));
    const int j = static_cast<int>(std::floor(fy));
    const float u = fx - static_cast<float>(i);
    const float v = fy - static_cast<float>(j);
    const float top = lattice(i, j) + (lattice(i + 1, j) - lattice(i, j)) * u;
    const float bottom = lattice(i, j + 1) + (lattice(i + 1, j + 1) - lattice(i, j + 1)) * u;
    return top + (bottom - top) * v;
}

// Distance of a pixel from the middle as a share of the half-size.
float radius_at(int size, int x, int y)
{
    const float centre = (static_cast<float>(size) - 1.0f) / 2.0f;
    return std::hypot(static_cast<float>(x) - centre, static_cast<float>(y) - centre) / (centre + 0.5f);
}

// How a glow's strength is stored: in the colour as well as the alpha for the draws that blend
// the colour as it is, or in the alpha alone for the draws that scale the colour by it (source
// alpha, one), where a colour scaled already would be scaled twice and burn faint.
enum class glow_strength { premultiplied, alpha_only };

// A pixel of the colour at the strength `level`.
uint32_t glow_pixel(float level, uint32_t rgb_colour, glow_strength strength)
{
    const float scale = strength == glow_strength::premultiplied ? level : 1.0f;
    return argb_of(level, scale * static_cast<float>(rgb_colour >> 16 & 0xFF) / 255.0f,
        scale * static_cast<float>(rgb_colour >> 8 & 0xFF) / 255.0f, scale * static_cast<float>(rgb_colour & 0xFF) / 255.0f);
}

// How much of its square a burst fills in its first frame: a spark starts as a point, a
// fireball fills most of its square at once, so that a blast far off reads from its first frame.
constexpr float spark_first_reach = 0.35f;
constexpr float fireball_first_reach = 0.7f;

// Frame `frame` of a burst: a noisy ball of the colour that swells from `first_reach` of the
// half-size to all of it and burns out.
Canvas burst_frame(int frame, uint32_t rgb_colour, uint32_t seed, glow_strength strength, float first_reach)
{
    Canvas canvas(flip_book_size, flip_book_size);
    const float t = static_cast<float>(frame) / static_cast<float>(flip_book_frames - 1);
    const float reach = first_reach + (1.0f - first_reach) * t;
    const float heat = 1.0f - t * t;
    for (int y = 0; y < flip_book_size; ++y) {
        for (int x = 0; x < flip_book_size; ++x) {
            const float n = value_noise(static_cast<float>(x) / flip_book_size, static_cast<float>(y) / flip_book_size, 4,
                seed + static_cast<uint32_t>(frame));
            const float level = std::max(0.0f, 1.0f - radius_at(flip_book_size, x, y) / reach) * (0.6f + 0.4f * n) * heat;
            canvas.set(x, y, glow_pixel(level, rgb_colour, strength));
        }
    }
    return canvas;
}

std::vector<Canvas> burst_book(uint32_t rgb_colour, uint32_t seed, glow_strength strength = glow_strength::premultiplied,
    float first_reach = spark_first_reach)
{
    std::vector<Canvas> frames;
    for (int frame = 0; frame < flip_book_frames; ++frame)
        frames.push_back(burst_frame(frame, rgb_colour, seed, strength, first_reach));
    return frames;
}

// Frame `frame` of a puff of smoke of the grey: soft, spreading and thinning.
std::vector<Canvas> smoke_book(float grey, uint32_t seed)
{
    std::vector<Canvas> frames;
    for (int frame = 0; frame < flip_book_frames; ++frame) {
        Canvas canvas(flip_book_size, flip_book_size);
        const float t = static_cast<float>(frame) / static_cast<float>(flip_book_frames - 1);
        for (int y = 0; y < flip_book_size; ++y) {
            for (int x = 0; x < flip_book_size; ++x) {
                const float n = value_noise(static_cast<float>(x) / flip_book_size, static_cast<float>(y) / flip_book_size,
                    3, seed + static_cast<uint32_t>(frame));
                const float body = std::max(0.0f, 1.0f - radius_at(flip_book_size, x, y) / (0.5f + 0.5f * t));
                canvas.set(x, y, argb_of(body * n * (1.0f - 0.7f * t), grey, grey, grey));
            }
        }
        frames.push_back(std::move(canvas));
    }
    return frames;
}

// A thin bright ring at `ring` of the half-size: a shockwave, or a shield's rim glow.
Canvas ring_glow(int size, float ring, float width, uint32_t rgb_colour,
    glow_strength strength = glow_strength::premultiplied)
{
    Canvas canvas(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float level = std::max(0.0f, 1.0f - std::fabs(radius_at(size, x, y) - ring) / width);
            canvas.set(x, y, glow_pixel(level, rgb_colour, strength));
        }
    }
    return canvas;
}

// Light across the width, dark towards the right: the ramp a smoke trail's shading reads.
Canvas shade_ramp(int size)
{
    Canvas canvas(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float level = 1.0f - 0.8f * static_cast<float>(x) / static_cast<float>(size - 1);
            canvas.set(x, y, argb_of(1.0f, level, level, level));
        }
    }
    return canvas;
}

// The numbered fireballs and shockwaves the explosion definitions choose from, each its own
// colour; like the flares they add their colour scaled by their alpha.
bool write_explosion_sets(const fs::path& folder)
{
    constexpr uint32_t fireball_colours[] = {0xFFB050, 0xFF9040, 0xFFD080, 0xFF7030, 0xFFC070, 0xFFE0B0};
    constexpr uint32_t shockwave_colours[] = {0xFFE0B0, 0xFFC080, 0xD0E0FF, 0xFFFFFF};
    bool ok = true;
    int number = 1;
    for (const uint32_t colour : fireball_colours) {
        ok = save_canvas_dds_slices(burst_book(colour, 30 + static_cast<uint32_t>(number), glow_strength::alpha_only,
                                        fireball_first_reach),
                 folder / numbered_name("explosion%02d.dds", number)) && ok;
        ++number;
    }
    number = 2;
    for (const uint32_t colour : shockwave_colours) {
        const float width = 0.08f + 0.04f * static_cast<float>(number);
        ok = save_canvas_dds(ring_glow(64, 0.85f, width, colour, glow_strength::alpha_only),
                 folder / numbered_name("shockwave%02d.dds", number)) && ok;
        ++number;
    }
    return ok;
}

// The hyperspace tunnel's wall: blue streaks running along v.
Canvas tunnel_streaks(int size)
{
    Canvas canvas(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float n = value_noise(static_cast<float>(x) / size, static_cast<float>(y) / (8.0f * size), 16, 7);
            const float level = n * n;
            canvas.set(x, y, argb_of(1.0f, level * 0.5f, level * 0.7f, 0.3f + 0.7f * level));
        }
    }
    return canvas;
}

// Screen offsets for the distortion pass: red and green around the middle grey.
Canvas offset_noise(int size)
{
    Canvas canvas(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = static_cast<float>(x) / size;
            const float v = static_cast<float>(y) / size;
            canvas.set(x, y, argb_of(1.0f, value_noise(u, v, 8, 11), value_noise(u, v, 8, 12), 0.5f));
        }
    }
    return canvas;
}

}  // namespace

bool save_canvas_png(const Canvas& canvas, const fs::path& path)
{
    // Canvas pixels are 0xAARRGGBB words: in memory the bytes B, G, R, A the writer takes.
    if (platform::image::save_png(path.string(), static_cast<uint32_t>(canvas.width),
            static_cast<uint32_t>(canvas.height), reinterpret_cast<const uint8_t*>(canvas.pixels.data()),
            static_cast<uint32_t>(canvas.width) * 4))
        return true;
    std::fprintf(stderr, "make_demo_data: cannot write %s\n", path.string().c_str());
    return false;
}

bool write_effect_textures(const DemoDataDirs& dirs)
{
    const fs::path folder = dirs.out / "data" / "textures";
    std::error_code error;
    fs::create_directories(folder, error);
    const Canvas ribbon = ribbon_profile(32, 64);
    bool ok = save_canvas_png(tunnel_streaks(128), folder / "hspace.png");
    ok = save_canvas_png(ribbon, folder / "bolt.png") && ok;
    ok = save_canvas_png(ribbon, folder / "lightning.png") && ok;
    ok = save_canvas_dds(ribbon, folder / "lightning.dds") && ok;
    ok = save_canvas_tga(ribbon, folder / "turretshot01.tga") && ok;
    ok = save_canvas_tga(ribbon, folder / "gunshot01.tga") && ok;
    ok = save_canvas_png(radial_gradient(64, 0xFFFFFF, 2.0f), folder / "LightFX.png") && ok;
    ok = save_canvas_png(radial_gradient(64, 0xA0C0FF, 1.0f), folder / "LightFX2.png") && ok;
    ok = save_canvas_dds(offset_noise(64), folder / "TCOffset.dds") && ok;
    ok = save_canvas_dds(radial_gradient(64, 0xFFE0A0, 2.0f), folder / "contrail05_flare.dds") && ok;
    ok = save_canvas_dds(ring_glow(64, 0.8f, 0.3f, 0x4080FF), folder / "blueshield.dds") && ok;
    ok = save_canvas_dds(ring_glow(64, 0.8f, 0.3f, 0xFF4020), folder / "redshield.dds") && ok;
    // An explosion's shockwave and flares add their colour scaled by their alpha.
    ok = save_canvas_dds(ring_glow(64, 0.85f, 0.1f, 0xFFF0D0, glow_strength::alpha_only), folder / "shockwave01.dds") && ok;
    // The flip-books, frames as slices.
    ok = save_canvas_dds_slices(burst_book(0xFFFFFF, 1), folder / "hjFlare.dds") && ok;
    ok = save_canvas_dds_slices(burst_book(0xFFC060, 2, glow_strength::alpha_only), folder / "flare01.dds") && ok;
    ok = save_canvas_dds_slices(burst_book(0xFF8040, 3, glow_strength::alpha_only), folder / "flare02.dds") && ok;
    ok = save_canvas_dds_slices(burst_book(0xFFA050, 4), folder / "explosion.dds") && ok;
    ok = save_canvas_dds_slices(burst_book(0xFFD0A0, 5), folder / "sparks01.dds") && ok;
    ok = save_canvas_dds_slices(burst_book(0xFFF0C0, 6), folder / "sparks02.dds") && ok;
    for (int fire = 1; fire <= 4; ++fire) {
        char name[24];
        std::snprintf(name, sizeof name, "fire0%d.dds", fire);
        ok = save_canvas_dds_slices(burst_book(0xFF9030, 10 + static_cast<uint32_t>(fire)), folder / name) && ok;
    }
    ok = write_explosion_sets(folder) && ok;
    ok = save_canvas_png(shade_ramp(64), folder / "shade.png") && ok;
    ok = save_canvas_dds_slices(smoke_book(0.15f, 20), folder / "smoke_black.dds") && ok;
    return save_canvas_dds_slices(smoke_book(0.8f, 21), folder / "smoke_white.dds") && ok;
}
