#include "platform/gpu/probe.h"

#include <SDL.h>

namespace platform {

GpuProbeResult probe_gpu()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return GpuProbeResult::no_display;
    // The driver stays loaded for the game window. No context is made here: a second one costs
    // as much as the game's own, and the device's creation reports a driver that cannot make one.
    return SDL_GL_LoadLibrary(nullptr) == 0 ? GpuProbeResult::ok : GpuProbeResult::no_device;
}

void release_gpu()
{
    SDL_GL_UnloadLibrary();
    SDL_Quit();
}

}  // namespace platform
