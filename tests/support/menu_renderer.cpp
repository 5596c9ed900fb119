#include "support/menu_renderer.h"

#include <cstdlib>

#include "draw/g2d_text.h"
#include "shell/main_menu.h"
#include "shell/window_proc.h"
#include "shell/window_size.h"

namespace test_support {

namespace {

// An offscreen GL context unless the caller chose a video driver.
bool use_headless_video()
{
    return setenv("SDL_VIDEODRIVER", "offscreen", 0) == 0;
}

}  // namespace

MenuRenderer::MenuRenderer(const std::filesystem::path& data_dir)
    : headless_(use_headless_video()), cwd_(data_dir), gl_(width, height)
{
    window_handle = gl_.window;
    screen_width = width;
    screen_height = height;
    // Over a hot spot's column, off its row: every spot is tested, none lit.
    mouse_x = 100;
    mouse_y = 10;
    if (gfx() != nullptr)
        background_ = gfx()->loadTexture("mmenu_1024x768.png", 0, 0, width, height);
}

MenuRenderer::~MenuRenderer()
{
    // The 2-D fonts belong to this renderer; a later one makes its own.
    g2d_release();
    window_handle = nullptr;
}

void MenuRenderer::drawFrame()
{
    gfx()->clear(1);
    main_menu_draw(background_, nullptr);
    gfx()->flip(-1, 0, 0);
}

}  // namespace test_support
