// The game's renderer global made on a recording device, for the shell code that drives it
// (window messages, shutdown). The renderer belongs to the global, as in the game.
#pragma once

#include <utility>

#include "draw/sky_box.h"
#include "render/render_fixture.h"

namespace shell_test {

class RecordingRendererTest : public render_test::RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(createRenderer());
        game = gfx.get();
        device = recorder();
        renderer = gfx.release();
    }

    // The sky box keeps its program on the renderer's device: it goes first, as at shutdown.
    void TearDown() override
    {
        sky_box_release();
        delete std::exchange(renderer, nullptr);
        RendererTest::TearDown();
    }

    std::vector<std::string> deviceCalls(const char* name) const { return device->calls_named(name); }

    GfxD3D* game = nullptr;
    platform::gpu::RecordingDevice* device = nullptr;
};

}  // namespace shell_test
