#include "platform/gpu/probe.h"

#include <SDL.h>

#include "platform/gpu/gl_context.h"

namespace platform {

GpuProbeResult probe_gpu()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return GpuProbeResult::no_display;
    return gpu::HiddenContext().made() ? GpuProbeResult::ok : GpuProbeResult::no_device;
}

void release_gpu()
{
    SDL_Quit();
}

}  // namespace platform
