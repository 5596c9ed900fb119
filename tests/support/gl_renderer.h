// A renderer on the OpenGL device in a hidden window, for tests that read back real pixels.
// Its working directory is a fresh folder holding the demo blit effect.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "render/gfx_d3d.h"
#include "support/temp_dir.h"

namespace test_support {

class GlRendererTest : public testing::Test {
protected:
    static constexpr int screen_w = 256;
    static constexpr int screen_h = 192;

    void SetUp() override;
    void TearDown() override;

    // The back buffer as 0xAARRGGBB words, rows top first.
    std::vector<uint32_t> screen();

    TempDir data;
    std::unique_ptr<ScopedWorkingDir> workingDir;
    SDL_Window* window = nullptr;
    std::unique_ptr<GfxD3D> gfx;
};

}  // namespace test_support
