// Video fixtures: short videos whose every frame is one flat colour, so a reader can tell the
// frames apart after lossy coding.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>

namespace test_support {

// The colour of frame n: far from black and from the colours of its neighbours.
std::array<uint8_t, 3> video_frame_colour(int n);

// Writes frame_count frames of width x height at frames_per_second; false when it failed.
bool write_colour_video(const std::filesystem::path& path, int width, int height, int frames_per_second,
    int frame_count);

// Whether two colours agree within what the video coding changes.
bool near_colour(const uint8_t* rgb, const std::array<uint8_t, 3>& expected);

}  // namespace test_support
