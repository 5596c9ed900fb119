// The graphics probe of start-up: is there a display with an OpenGL 3.3 core context, and which
// display modes does it offer.
#pragma once

#include <vector>

namespace platform {

struct DisplayModeInfo {
    int width;
    int height;
    int refresh_rate;
    int bits_per_pixel;
};

enum class GpuProbeResult {
    ok,
    no_display,  // the video system cannot start
    no_device,   // no OpenGL 3.3 core context can be made
};

// Starts the video system, checks that an OpenGL 3.3 core context can be made and fills the
// modes of the primary display. The video system stays up for the game window.
GpuProbeResult probe_gpu(std::vector<DisplayModeInfo>& modes);

// Shuts the video system down (process exit).
void release_gpu();

}  // namespace platform
