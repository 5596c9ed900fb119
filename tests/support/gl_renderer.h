// A renderer on the OpenGL device in a hidden window, for tests and benchmarks that draw real
// pixels. The file layer is started in the current working directory.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "render/gfx_d3d.h"
#include "support/temp_dir.h"

namespace test_support {

class GlRenderer {
public:
    // Opens the window and the device; ok() tells whether that worked.
    GlRenderer(int width, int height);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    bool ok() const { return gfx != nullptr; }

    // The back buffer as 0xAARRGGBB words, rows top first.
    std::vector<uint32_t> screen();

    SDL_Window* window = nullptr;
    std::unique_ptr<GfxD3D> gfx;
};

// The renderer for a test, working in a fresh folder that holds the demo blit effect.
class GlRendererTest : public testing::Test {
protected:
    static constexpr int screen_w = 256;
    static constexpr int screen_h = 192;

    void SetUp() override;
    void TearDown() override;

    std::vector<uint32_t> screen() { return renderer_->screen(); }

    // A scene begun and cleared to the colour, looking down +z at a world origin 5 units ahead.
    void beginSceneAhead(uint32_t clear_colour);

    TempDir data;
    std::unique_ptr<ScopedWorkingDir> workingDir;
    std::unique_ptr<GlRenderer> renderer_;
    GfxD3D* gfx = nullptr;
};

}  // namespace test_support
