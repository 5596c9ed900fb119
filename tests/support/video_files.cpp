/*
 * Makes flat-colour videos and judges pixels read back from them. The writer asks for one RGBA
 * buffer per frame, which is filled with the colour of that frame's number.
 */
#include "support/video_files.h"

#include <cstdlib>

#include "platform/video/video_writer.h"

namespace test_support {

std::array<uint8_t, 3> video_frame_colour(int n)
{
    static constexpr std::array<std::array<uint8_t, 3>, 4> cycle{{
        {200, 40, 40},
        {40, 200, 40},
        {40, 40, 200},
        {200, 200, 40},
    }};
    // Frame 5 takes entry 1 (5 % 4), so neighbours differ while frames four apart look the same.
    return cycle[static_cast<size_t>(n) % cycle.size()];
}

bool write_colour_video(const std::filesystem::path& path, int width, int height, int frames_per_second,
    int frame_count)
{
    return platform::write_video(path.c_str(), width, height, frames_per_second, frame_count, [&](int n, uint8_t* rgba) {
        const std::array<uint8_t, 3> colour = video_frame_colour(n);
        for (int i = 0; i < width * height; ++i) {
            rgba[i * 4 + 0] = colour[0];
            rgba[i * 4 + 1] = colour[1];
            rgba[i * 4 + 2] = colour[2];
            rgba[i * 4 + 3] = 255;
        }
    });
}

bool near_colour(const uint8_t* rgb, const std::array<uint8_t, 3>& expected)
{
    // Counted per channel: 176 still passes for 200, 175 does not. Two different colours of the
    // cycle are 160 apart in at least one channel.
    constexpr int tolerance = 24;
    for (size_t i = 0; i < expected.size(); ++i) {
        if (std::abs(int{rgb[i]} - int{expected[i]}) > tolerance)
            return false;
    }
    return true;
}

}  // namespace test_support
