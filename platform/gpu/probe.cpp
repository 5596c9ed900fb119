#include "platform/gpu/probe.h"

#include <SDL.h>

#include "platform/gpu/gl_context.h"

namespace platform {

GpuProbeResult probe_gpu()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return GpuProbeResult::no_display;
    // The driver stays loaded for the game window: loading it is most of what a context costs,
    // and the probe's window going away would otherwise unload it again.
    if (SDL_GL_LoadLibrary(nullptr) != 0)
        return GpuProbeResult::no_device;
    return gpu::HiddenContext().made() ? GpuProbeResult::ok : GpuProbeResult::no_device;
}

void release_gpu()
{
    SDL_GL_UnloadLibrary();
    SDL_Quit();
}

}  // namespace platform
