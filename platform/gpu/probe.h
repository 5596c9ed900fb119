// The graphics probe of start-up: can the video system start, and can it make an OpenGL 3.3
// core context.
#pragma once

namespace platform {

enum class GpuProbeResult {
    ok,
    no_display,  // the video system cannot start
    no_device,   // no OpenGL 3.3 core context can be made
};

// Starts the video system and checks that an OpenGL 3.3 core context can be made. The video
// system stays up for the game window.
GpuProbeResult probe_gpu();

// Shuts the video system down (process exit).
void release_gpu();

}  // namespace platform
