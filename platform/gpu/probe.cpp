#include "platform/gpu/probe.h"

#include <SDL.h>

namespace platform {

namespace {

bool can_make_core_context()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* const window = SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr)
        return false;
    const SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context != nullptr)
        SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    return context != nullptr;
}

}  // namespace

GpuProbeResult probe_gpu()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return GpuProbeResult::no_display;
    return can_make_core_context() ? GpuProbeResult::ok : GpuProbeResult::no_device;
}

void release_gpu()
{
    SDL_Quit();
}

}  // namespace platform
