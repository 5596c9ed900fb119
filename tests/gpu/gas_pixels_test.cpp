// A gas giant's layers on the OpenGL device: looking level from between its layers, the eye sees
// the layers above it tint the upper part of the view by their colour.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/dv_math.h"
#include "platform/gpu/device_types.h"
#include "support/gl_renderer.h"
#include "support/image_files.h"
#include "terrain/gas_layers.h"
#include "terrain/pte_planet_load.h"
#include "terrain/terrain_view.h"

namespace {

namespace gpu = platform::gpu;

// Opaque black, so a pixel the layers leave untouched has red 0, fails the test for red above 40
// and adds nothing to the tinted count.
constexpr uint32_t gas_pixels_background = 0xFF000000;

class GasPixelsTest : public test_support::GlRendererTest {
protected:
    void SetUp() override
    {
        // An opaque white image has no tint of its own, so the red has to come from the colour
        // given to pte2SetLayer.
        data.write("gaslayer.tga", test_support::tga_file(2, 2, std::vector<uint32_t>(4, 0xFFFFFFFF)));
        GlRendererTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone; without this check
        // the lines below would go on to use gfx.
        if (HasFatalFailure())
            return;
        gas_layers.highest_layer = 0;
        gas_layers.flash_frequency = 1000000;
        // Red layers, two thirds opaque.
        for (int layer = 0; layer < 40; ++layer)
            pte2SetLayer(layer, "gaslayer", 0.001f, 0.002f, 0xFF2000, 170, 1, 10);
        view_move[0] = view_move[1] = view_move[2] = 0.0f;
        view_ground = 0.0f;
        view_height = 1100.0f;
        pte_full_load = 1;
        gfx->setPerspective(60.0f, 10.0f, 200000.0f);
        gfx->identityWorld();
        gfx->identityView();
    }

    void TearDown() override
    {
        // These are globals that outlive the fixture, so they are put back for whatever test runs
        // next in the process.
        pte_full_load = 0;
        pte2ReleaseLayerTexture();
        gas_layers.scroll_1 = gas_layers.scroll_2 = 0.0f;
        GlRendererTest::TearDown();
    }
};

TEST_F(GasPixelsTest, TheLayersAboveTheEyeTintTheViewByTheirColour)
{
    gfx->beginScene();
    gfx->device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, gas_pixels_background, 1.0f, 0);
    pte2DrawLayers();
    gfx->endScene();
    const std::vector<uint32_t> image = screen();
    int tinted = 0;
    for (const uint32_t pixel : image) {
        const int r = static_cast<int>(pixel >> 16 & 0xFF);
        const int g = static_cast<int>(pixel >> 8 & 0xFF);
        const int b = static_cast<int>(pixel & 0xFF);
        // Red must be more than twice green and blue. Blending 0xFF2000 at 170 of 255 over black
        // gives about (170, 21, 0), which passes; a grey such as (90, 90, 90) does not.
        tinted += r > 40 && r > g * 2 && r > b * 2 ? 1 : 0;
    }
    EXPECT_GT(tinted, static_cast<int>(image.size()) / 3) << "the layers cover much of the view in their red";
}

}  // namespace
