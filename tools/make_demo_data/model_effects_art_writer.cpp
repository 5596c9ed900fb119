/*
 * Makes the textures and the video clip used by model tags and space phenomena. Each picture is
 * computed from a frame number, a cell number or a distance from the centre, so a run gives the
 * same pixels each time. The step saves the pictures one by one, remembers whether any save
 * failed, and still tries the rest before it reports.
 */
#include "tools/make_demo_data/model_effects_art_writer.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "platform/image/image.h"
#include "tools/data_writers/avi_writer.h"
#include "tools/data_writers/file_image.h"
#include "tools/make_demo_data/canvas.h"
#include "tools/make_demo_data/effect_texture_writer.h"

namespace {

namespace fs = std::filesystem;

constexpr int screen_frames = 12;
constexpr int screen_size = 64;
constexpr int video_frames = 8;
constexpr int video_size = 64;

// A monitor showing a scan line that walks down and the frame's number.
Canvas screen_frame(int frame)
{
    Canvas canvas(screen_size, screen_size);
    fill_box(canvas, 0, 0, screen_size - 1, screen_size - 1, rgb(8, 40, 24));
    // Frame 1 puts the line at 5 and frame 11 at 58, where its lower edge at 61 is still inside
    // the border.
    const int scan = frame * screen_size / screen_frames;
    fill_box(canvas, 2, scan, screen_size - 3, scan + 3, rgb(90, 255, 140));
    draw_label(canvas, std::to_string(frame), screen_size / 2, screen_size / 2, 3, rgb(200, 255, 210));
    draw_frame(canvas, 0, 0, screen_size - 1, screen_size - 1, rgb(60, 160, 90));
    return canvas;
}

// Sixteen numbered cells, each its own colour.
Canvas picture_atlas()
{
    constexpr int cell = 32;
    Canvas canvas(cell * 4, cell * 4);
    for (int n = 0; n < 16; ++n) {
        // Cells run left to right, then down: cell 5 lands at (32, 32).
        const int x = n % 4 * cell;
        const int y = n / 4 * cell;
        // The steps are small enough for cell 15 to stay in range, at (220, 50, 210).
        fill_box(canvas, x, y, x + cell - 1, y + cell - 1, rgb(40 + n * 12, 200 - n * 10, 90 + n * 8));
        draw_label(canvas, std::to_string(n), x + cell / 2, y + cell / 2, 2, rgb(255, 255, 255));
    }
    return canvas;
}

// Soft rings about the centre: `rings` bright bands over a dark disc, fading to clear at the edge.
Canvas ring_picture(uint32_t colour, int rings)
{
    constexpr int size = 128;
    Canvas canvas(size, size);
    const float centre = (size - 1) / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x - centre, y - centre) / centre;
            // The cosine peaks at the centre and at each 1 / rings of the radius, and drops to
            // zero midway. With three rings the bright bands lie at 0, 1/3 and 2/3; the one at the
            // edge is faded out.
            const float band = 0.5f + 0.5f * std::cos(d * static_cast<float>(rings) * 6.2831853f);
            // The corners lie beyond distance 1, where 1 - d is negative. They must be cut to
            // zero, because converting a negative float to an unsigned value is undefined.
            const float fade = d >= 1.0f ? 0.0f : (1.0f - d) * band;
            uint32_t argb = static_cast<uint32_t>(fade * 255.0f) << 24;
            // The colour is dimmed by the same factor as the alpha, so the picture darkens as it
            // clears.
            for (const int shift : {16, 8, 0})
                argb |= static_cast<uint32_t>(static_cast<float>(colour >> shift & 0xFF) * fade) << shift;
            canvas.set(x, y, argb);
        }
    }
    return canvas;
}

uint32_t video_pixel(int frame, int x, int y)
{
    // A checker that slides one square per frame, on a colour that turns from red to blue.
    const bool light = ((x + frame * 8) / 8 + y / 8) % 2 == 0;
    const int shade = light ? 255 : 80;
    // Red falls as blue rises: a light square has red 255 and blue 0 in frame 0, 127 of each in
    // frame 4, and 31 and 223 in the last frame.
    return 0xFF000000 | static_cast<uint32_t>(shade * (video_frames - frame) / video_frames) << 16 |
           static_cast<uint32_t>(shade / 2) << 8 | static_cast<uint32_t>(shade * frame / video_frames);
}

}  // namespace

bool write_model_effects_art(const DemoDataDirs& dirs)
{
    const fs::path textures = dirs.out / "data" / "textures";
    const fs::path video = dirs.out / "data" / "video";
    std::error_code error;
    fs::create_directories(textures, error);
    fs::create_directories(video, error);
    bool ok = true;
    for (int frame = 0; frame < screen_frames; ++frame) {
        char name[32];
        // The number is padded to two digits, giving SCREEN00 to SCREEN11.
        std::snprintf(name, sizeof name, "SCREEN%02d.tga", frame);
        // The save stands before `&& ok` so that it runs even after an earlier failure.
        ok = save_canvas_tga(screen_frame(frame), textures / name) && ok;
    }
    ok = save_canvas_tga(picture_atlas(), textures / "SIGNS.tga") && ok;
    ok = save_canvas_png(ring_picture(0xFFB060, 3), textures / "blackhole.png") && ok;
    ok = save_canvas_png(ring_picture(0x9060FF, 5), textures / "blackhole2.png") && ok;
    ok = save_canvas_png(ring_picture(0x60E0FF, 4), textures / "wormhole.png") && ok;
    ok = save_canvas_png(ring_picture(0x80FF90, 6), textures / "fluxfield.png") && ok;
    const std::vector<uint8_t> clip = avi_file_image(video_size, video_size, 24, video_frames, true, video_pixel);
    return write_file_image(video / "DEMOCLIP.avi", clip) && ok;
}
