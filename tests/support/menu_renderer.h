// The main menu on the OpenGL renderer in a hidden window, headless, for benchmarks that measure
// real frames.
#pragma once

#include <filesystem>

#include "support/gl_renderer.h"
#include "support/temp_dir.h"

namespace test_support {

class MenuRenderer {
public:
    static constexpr int width = 1024;
    static constexpr int height = 768;

    // Works in the data folder, which must hold the menu picture and the blit effect; the shell's
    // window and screen size become the renderer's.
    explicit MenuRenderer(const std::filesystem::path& data_dir);
    ~MenuRenderer();
    MenuRenderer(const MenuRenderer&) = delete;
    MenuRenderer& operator=(const MenuRenderer&) = delete;

    // Null when the window or the device could not be made.
    GfxD3D* gfx() const { return gl_.gfx.get(); }

    // One main-menu frame as the menu loop draws it: clear, picture, hot spots and version
    // text, present.
    void drawFrame();

private:
    const bool headless_;
    ScopedWorkingDir cwd_;
    GlRenderer gl_;
    int background_ = -1;
};

}  // namespace test_support
