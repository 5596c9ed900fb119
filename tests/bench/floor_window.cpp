/*
 * Opens, presents and closes the window shared by the floor programs. Opening must come first,
 * since the GL lookups and the swap need its context. Presenting also writes the frame to a file
 * when a dump path is set.
 */
#include "bench/floor_window.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gpu/frame_dump.h"

namespace {

template <class Function>
Function gl_function(const char* name)
{
    return reinterpret_cast<Function>(SDL_GL_GetProcAddress(name));
}

void dump_frame(const std::string& path, std::filesystem::file_time_type presented)
{
    using PixelStore = void (*)(unsigned, int);
    using ReadPixels = void (*)(int, int, int, int, unsigned, unsigned, void*);
    constexpr unsigned pack_alignment = 0x0D05;
    constexpr unsigned rgb = 0x1907;
    constexpr unsigned unsigned_byte = 0x1401;
    std::vector<uint8_t> pixels(static_cast<size_t>(floor_width) * floor_height * 3);
    // Rows are packed without padding, to match a buffer of exactly width x height x 3 bytes. The
    // default alignment of 4 would pad rows of some widths.
    gl_function<PixelStore>("glPixelStorei")(pack_alignment, 1);
    gl_function<ReadPixels>("glReadPixels")(0, 0, floor_width, floor_height, rgb, unsigned_byte, pixels.data());
    platform::gpu::write_frame_dump(path, pixels, floor_width, floor_height, presented);
}

}  // namespace

FloorWindow open_floor_window()
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return {};
    // The attributes apply to windows and contexts created later, so they must be set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    FloorWindow floor;
    floor.window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, floor_width,
        floor_height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    floor.context = floor.window != nullptr ? SDL_GL_CreateContext(floor.window) : nullptr;
    if (floor.context == nullptr)
        return {};
    return floor;
}

void present_floor_frame(const FloorWindow& floor)
{
    SDL_GL_SwapWindow(floor.window);
    // Taken right after the swap, before the dump, so the time of reading back and writing the
    // pixels is not included.
    const auto presented = std::filesystem::file_time_type::clock::now();
    if (const std::string dump = platform::gpu::frame_dump_path(); !dump.empty())
        dump_frame(dump, presented);
}

void close_floor_window(const FloorWindow& floor)
{
    // Reverse order of creation: the context goes before its window, and SDL itself last.
    SDL_GL_DeleteContext(floor.context);
    SDL_DestroyWindow(floor.window);
    SDL_Quit();
}
