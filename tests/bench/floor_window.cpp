// The floor for the start-up benchmark: a bare program that opens the game's 1024x768 window with
// an OpenGL 3.3 core context, presents one cleared frame and ends. Whatever the game does before
// its first menu frame beyond this is its own start-up cost. With DEEPFIELD_FRAME_DUMP set it
// reads the frame back and writes it as the game writes its frames, so that both times end when
// a frame's file is written.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gpu/frame_dump.h"

namespace {

constexpr int floor_width = 1024;
constexpr int floor_height = 768;

template <class Function>
Function gl_function(const char* name)
{
    return reinterpret_cast<Function>(SDL_GL_GetProcAddress(name));
}

void dump_frame(const std::string& path)
{
    using PixelStore = void (*)(unsigned, int);
    using ReadPixels = void (*)(int, int, int, int, unsigned, unsigned, void*);
    constexpr unsigned pack_alignment = 0x0D05;
    constexpr unsigned rgb = 0x1907;
    constexpr unsigned unsigned_byte = 0x1401;
    std::vector<uint8_t> pixels(static_cast<size_t>(floor_width) * floor_height * 3);
    gl_function<PixelStore>("glPixelStorei")(pack_alignment, 1);
    gl_function<ReadPixels>("glReadPixels")(0, 0, floor_width, floor_height, rgb, unsigned_byte, pixels.data());
    platform::gpu::write_frame_dump(path, pixels, floor_width, floor_height);
}

}  // namespace

int main()
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* const window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, floor_width,
        floor_height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext const context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr)
        return 1;
    using ClearColour = void (*)(float, float, float, float);
    using Clear = void (*)(unsigned);
    constexpr unsigned colour_buffer_bit = 0x00004000;
    gl_function<ClearColour>("glClearColor")(0.0f, 0.0f, 0.0f, 1.0f);
    gl_function<Clear>("glClear")(colour_buffer_bit);
    SDL_GL_SwapWindow(window);
    if (const std::string dump = platform::gpu::frame_dump_path(); !dump.empty())
        dump_frame(dump);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
