// OpenGL contexts as this system makes them: 3.3 core, through SDL.
#pragma once

#include <SDL.h>

namespace platform::gpu {

// Contexts made from now on are OpenGL 3.3 core.
void request_core_context();

// A hidden window with a context of its own, current on this thread while it lives: for
// questions to the GL before the game's window has a context.
class HiddenContext {
public:
    HiddenContext();
    ~HiddenContext();
    HiddenContext(const HiddenContext&) = delete;
    HiddenContext& operator=(const HiddenContext&) = delete;
    bool made() const { return context_ != nullptr; }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

}  // namespace platform::gpu
