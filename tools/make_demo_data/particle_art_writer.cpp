#include "tools/make_demo_data/particle_art_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "tools/make_demo_data/canvas.h"

namespace {

namespace fs = std::filesystem;

// Frame `frame` of a scorch mark spreading out: a dark ring whose radius grows with the frame.
Canvas scorch_frame(int size, int frame, int frames)
{
    Canvas canvas(size, size);
    const float centre = (static_cast<float>(size) - 1.0f) / 2.0f;
    const float ring = centre * (0.3f + 0.6f * static_cast<float>(frame) / static_cast<float>(frames - 1));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float distance = std::hypot(static_cast<float>(x) - centre, static_cast<float>(y) - centre);
            const float fade = std::max(0.0f, 1.0f - std::fabs(distance - ring) / (centre * 0.25f));
            canvas.set(x, y, static_cast<uint32_t>(std::lround(fade * 230.0f)) << 24 | 0x201008u);
        }
    }
    return canvas;
}

}  // namespace

// A disc of the colour that fades from the centre to nothing at the edge, raised to `softness`
// (above 1: a sharper core). Colour and opacity fade together: additive particles ignore the
// texture's alpha and show its colour alone.
Canvas radial_gradient(int size, uint32_t rgb_colour, float softness)
{
    Canvas canvas(size, size);
    const float centre = (static_cast<float>(size) - 1.0f) / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float distance = std::hypot(static_cast<float>(x) - centre, static_cast<float>(y) - centre);
            const float fade = std::pow(std::max(0.0f, 1.0f - distance / (centre + 0.5f)), softness);
            uint32_t argb = static_cast<uint32_t>(std::lround(fade * 255.0f)) << 24;
            for (const int shift : {16, 8, 0}) {
                const float channel = static_cast<float>(rgb_colour >> shift & 0xFF) * fade;
                argb |= static_cast<uint32_t>(std::lround(channel)) << shift;
            }
            canvas.set(x, y, argb);
        }
    }
    return canvas;
}

// A ribbon's cross-section: bright white-blue along the middle of u, clear at both edges, the
// same all along v.
Canvas ribbon_profile(int width, int height)
{
    Canvas canvas(width, height);
    const float centre = (static_cast<float>(width) - 1.0f) / 2.0f;
    for (int x = 0; x < width; ++x) {
        const float fade = std::pow(std::max(0.0f, 1.0f - std::fabs(static_cast<float>(x) - centre) / (centre + 0.5f)), 1.5f);
        const auto level = static_cast<uint32_t>(std::lround(fade * 255.0f));
        const auto blue = static_cast<uint32_t>(std::lround(std::min(255.0f, fade * 320.0f)));
        for (int y = 0; y < height; ++y)
            canvas.set(x, y, level << 24 | level << 16 | level << 8 | blue);
    }
    return canvas;
}


bool write_particle_art(const DemoDataDirs& dirs)
{
    const fs::path folder = dirs.out / "data" / "textures";
    std::error_code error;
    fs::create_directories(folder, error);
    constexpr int scorch_frames = 4;
    for (int frame = 0; frame < scorch_frames; ++frame) {
        char name[24];
        std::snprintf(name, sizeof name, "scorch%02d.tga", frame);
        if (!save_canvas_tga(scorch_frame(64, frame, scorch_frames), folder / name))
            return false;
    }
    return save_canvas_tga(radial_gradient(64, 0xFFD890, 1.5f), folder / "particle_fire1.tga") &&
           save_canvas_tga(radial_gradient(64, 0x8C8C8C, 1.0f), folder / "particle_smoke1.tga") &&
           save_canvas_tga(ribbon_profile(32, 64), folder / "lightning.tga") &&
           save_canvas_dds(radial_gradient(128, 0xFFF4E0, 2.5f), folder / "SunFlare.dds");
}
