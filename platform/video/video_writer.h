// Writes short videos (Motion JPEG in AVI) from RGBA pictures: the demo data and the tests make
// their videos with it.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// Fills the RGBA picture (width x height x 4, rows top first) of frame n.
using VideoPainter = std::function<void(int n, uint8_t* rgba)>;

// Writes frame_count frames at frames_per_second; false when the file cannot be written.
bool write_video(const char* path, int width, int height, int frames_per_second, int frame_count,
    const VideoPainter& paint);

}  // namespace platform
