// Shows decoded video frames in a window: a picture of fixed size centred in the client area over
// black, presented at once. It draws through a renderer of its own, opened for the playback only,
// so it needs no graphics device of the game.
#pragma once

#include <cstdint>

#include "platform/window/window.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

class VideoScreen {
public:
    VideoScreen() = default;
    ~VideoScreen();
    VideoScreen(const VideoScreen&) = delete;
    VideoScreen& operator=(const VideoScreen&) = delete;

    // Shows pictures of width x height in the window; without a window one is made (borderless,
    // covering the display, titled `title`). False when nothing can be shown.
    bool open(WindowHandle window, const char* title, int width, int height);
    void close();
    bool is_open() const { return renderer_ != nullptr; }
    // The window shown in (made here or given).
    WindowHandle window() const { return window_; }
    // Re-centres the picture in the window's client area (after a size change).
    void fit();
    // Draws the RGBA picture (the size given to `open`) and presents it.
    void show(const uint8_t* rgba);

private:
    WindowHandle window_ = nullptr;
    bool own_window_ = false;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int left_ = 0;
    int top_ = 0;
};

}  // namespace platform
