// The bare floor: one cleared frame.
#include "bench/floor_window.h"

int main()
{
    const FloorWindow floor = open_floor_window();
    if (floor.context == nullptr)
        return 1;
    using ClearColour = void (*)(float, float, float, float);
    using Clear = void (*)(unsigned);
    constexpr unsigned colour_buffer_bit = 0x00004000;
    // Looked up by name at run time, which needs the context already created. The colour must be
    // set before the clear that uses it.
    reinterpret_cast<ClearColour>(SDL_GL_GetProcAddress("glClearColor"))(0.0f, 0.0f, 0.0f, 1.0f);
    reinterpret_cast<Clear>(SDL_GL_GetProcAddress("glClear"))(colour_buffer_bit);
    present_floor_frame(floor);
    close_floor_window(floor);
    return 0;
}
