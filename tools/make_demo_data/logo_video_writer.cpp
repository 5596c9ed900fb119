/*
 * Renders a short video of the game's name and writes it to gfx/avi/nvlogo.avi in the output
 * directory. The video writer asks for a frame by number; the callback draws it on a new canvas
 * and unpacks the pixels into the writer's buffer. Nothing is carried from one frame to the next.
 */
#include "tools/make_demo_data/logo_video_writer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/video/video_writer.h"
#include "tools/make_demo_data/canvas.h"

namespace {

// Small frames keep the data light; the player scales them to its 640 x 480 picture.
constexpr int logo_width = 160;
constexpr int logo_height = 120;
constexpr int logo_rate = 15;
constexpr int logo_frames = 45;

// Fixed stars, then the name brightening over the first two thirds of the video.
Canvas logo_frame(int n)
{
    Canvas canvas(logo_width, logo_height);
    // The positions depend on the star's index alone, so the stars stand still while the name
    // brightens.
    for (int i = 0; i < 60; ++i)
        canvas.set((i * 97 + 13) % logo_width, (i * 53 + 7) % logo_height, rgb(160, 160, 190));
    // Frame 10 gives 85 and frame 30 gives 255; the clamp holds that level to the end.
    const int level = std::min(255, n * 255 * 3 / (logo_frames * 2));
    draw_label(canvas, "DEEPFIELD", logo_width / 2, logo_height / 2, 2, rgb(level, level * 3 / 4, level / 3));
    return canvas;
}

}  // namespace

bool write_logo_video(const DemoDataDirs& dirs)
{
    const std::filesystem::path folder = dirs.out / "gfx" / "avi";
    std::error_code error;
    // The error is not looked at; the result of the video write decides success.
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path path = folder / "nvlogo.avi";
    const bool written = platform::write_video(path.c_str(), logo_width, logo_height, logo_rate, logo_frames,
        [](int n, uint8_t* rgba) {
            const Canvas canvas = logo_frame(n);
            for (size_t i = 0; i < canvas.pixels.size(); ++i) {
                const uint32_t argb = canvas.pixels[i];
                // Canvas pixels are packed as ARGB, while the buffer takes R, G, B, A bytes.
                rgba[i * 4 + 0] = static_cast<uint8_t>(argb >> 16);
                rgba[i * 4 + 1] = static_cast<uint8_t>(argb >> 8);
                rgba[i * 4 + 2] = static_cast<uint8_t>(argb);
                rgba[i * 4 + 3] = 255;
            }
        });
    if (!written)
        std::fprintf(stderr, "make_demo_data: cannot write %s\n", path.c_str());
    return written;
}
