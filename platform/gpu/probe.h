// The graphics probe of start-up: can the video system start, and can it load the OpenGL
// driver. Whether the driver makes a 3.3 core context is learnt when the device is created.
#pragma once

namespace platform {

enum class GpuProbeResult {
    ok,
    no_display,  // the video system cannot start
    no_device,   // the OpenGL driver cannot be loaded
};

// Starts the video system and loads the OpenGL driver; both stay up for the game window.
GpuProbeResult probe_gpu();

// Shuts the video system down (process exit).
void release_gpu();

}  // namespace platform
