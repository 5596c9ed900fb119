/*
 * Draws RGBA pictures through an SDL renderer and one streaming texture of the picture's size.
 * `open` takes or makes the window and builds the renderer and texture on it, `show` uploads and
 * presents a picture, and `close` undoes whatever `open` got done. The offset used by `show` is
 * worked out in `fit`, so that has to run again when the window changes size.
 */
#include "platform/video/video_screen.h"

#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/gpu/frame_dump.h"

namespace platform {

VideoScreen::~VideoScreen()
{
    close();
}

bool VideoScreen::open(WindowHandle window, const char* title, int width, int height)
{
    // A second `open` first gives up what the earlier one held.
    close();
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    if (window == nullptr) {
        window = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
            SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS);
        if (window == nullptr)
            return false;
        own_window_ = true;
    }
    window_ = window;
    width_ = width;
    height_ = height;
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    // On a little-endian machine ABGR8888 lies in memory as the bytes R, G, B, A, which is what
    // `show` is given.
    if (renderer_ != nullptr)
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    // A null texture covers a failed renderer too; `close` then also destroys a window made above
    // but leaves a given one alone.
    if (texture_ == nullptr) {
        close();
        return false;
    }
    SDL_ShowWindow(window_);
    fit();
    return true;
}

void VideoScreen::close()
{
    // The order matters: the texture belongs to the renderer, and the renderer to the window.
    if (texture_ != nullptr)
        SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr)
        SDL_DestroyRenderer(renderer_);
    if (own_window_)
        SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    own_window_ = false;
}

void VideoScreen::fit()
{
    if (renderer_ == nullptr)
        return;
    int client_width = 0;
    int client_height = 0;
    SDL_GetRendererOutputSize(renderer_, &client_width, &client_height);
    // A 1920 wide client area and a 640 wide picture give 640; a picture wider than the window
    // gives a negative offset and is cut equally on both sides.
    left_ = (client_width - width_) / 2;
    top_ = (client_height - height_) / 2;
}

void VideoScreen::show(const uint8_t* rgba)
{
    if (renderer_ == nullptr)
        return;
    SDL_UpdateTexture(texture_, nullptr, rgba, width_ * 4);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect place{left_, top_, width_, height_};
    SDL_RenderCopy(renderer_, texture_, nullptr, &place);
    // The dump is read back before presenting, since the back buffer's contents are not defined
    // afterwards.
    const std::string dump = gpu::frame_dump_path();
    if (!dump.empty()) {
        int client_width = 0;
        int client_height = 0;
        SDL_GetRendererOutputSize(renderer_, &client_width, &client_height);
        std::vector<uint8_t> shown(static_cast<size_t>(client_width) * static_cast<size_t>(client_height) * 3);
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, shown.data(), client_width * 3) == 0)
            gpu::write_frame_dump(dump, shown, static_cast<uint32_t>(client_width), static_cast<uint32_t>(client_height),
                std::filesystem::file_time_type::clock::now());
    }
    SDL_RenderPresent(renderer_);
}

}  // namespace platform
