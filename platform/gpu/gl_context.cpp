/*
 * Asks SDL for 3.3 core contexts and makes a small hidden window with one.
 */
#include "platform/gpu/gl_context.h"

namespace platform::gpu {

void request_core_context()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
}

HiddenContext::HiddenContext()
{
    // SDL reads these attributes when the window and context are made, so they are set first.
    request_core_context();
    window_ = SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_ != nullptr)
        context_ = SDL_GL_CreateContext(window_);
}

HiddenContext::~HiddenContext()
{
    if (context_ != nullptr)
        SDL_GL_DeleteContext(context_);
    if (window_ != nullptr)
        SDL_DestroyWindow(window_);
}

}  // namespace platform::gpu
