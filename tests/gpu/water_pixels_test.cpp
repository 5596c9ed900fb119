// The water on the OpenGL device: "water.fx" builds, and seen from above the quad covers the
// view in the sky's blue, over whatever was drawn before.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/dv_math.h"
#include "platform/gpu/device_types.h"
#include "render/shader_program.h"
#include "support/effect_files.h"
#include "support/gl_renderer.h"
#include "terrain/sky_dome.h"
#include "terrain/terrain_view.h"
#include "terrain/water.h"

namespace {

namespace gpu = platform::gpu;

// Draws the water quad once on the OpenGL device and judges the frame by counting pixels. SetUp
// supplies the effect file, starts the water, fixes the sky and fog colours and aims the camera;
// the test clears to pure green, draws, and reads the screen back. Green left over means a gap in
// the quad, and blue shows that the sky colour reached the water. The sky colours are globals, so
// TearDown puts them back.
class WaterPixelsTest : public test_support::GlRendererTest {
protected:
    void SetUp() override
    {
        data.write("shaders/water.fx", test_support::demo_effect_file("water.fx"));
        GlRendererTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so this one must stop
        // itself before using the renderer.
        if (HasFatalFailure())
            return;
        water_init();
        saved_sky_ = sky_dome.sky_colour;
        saved_fog_ = sky_dome.fog_colour;
        sky_dome.sky_colour = 0xFF2060E0;
        sky_dome.fog_colour = 0xFF2060E0;
        view_height = 1000.0f;
        view_in_cell_u = view_in_cell_v = 0.0f;
        // 1,000 units over the water, looking straight down.
        dvMatrix eye;
        // The rows are the eye's right (+x), up (+z) and ahead (-y). They describe the eye's pose
        // in the world, so the view matrix is its inverse.
        eye.setRow0(dvVector(1.0f, 0.0f, 0.0f));
        eye.setRow1(dvVector(0.0f, 0.0f, 1.0f));
        eye.setRow2(dvVector(0.0f, -1.0f, 0.0f));
        eye.setTranslation(dvVector(0.0f, 1000.0f, 0.0f));
        dvMatrix view;
        view.inverse(eye);
        gfx->setPerspective(60.0f, 10.0f, 200000.0f);
        gfx->identityWorld();
        gfx->setViewMatrix(view);
    }

    void TearDown() override
    {
        water_release();
        sky_dome.sky_colour = saved_sky_;
        sky_dome.fog_colour = saved_fog_;
        GlRendererTest::TearDown();
    }

    uint32_t saved_sky_ = 0;
    uint32_t saved_fog_ = 0;
};

TEST_F(WaterPixelsTest, FromAboveTheWaterCoversTheViewInTheSkysBlue)
{
    ASSERT_NE(water.program, nullptr);
    ASSERT_NE(water.program->effect(), nullptr) << "water.fx builds";
    gfx->beginScene();
    gfx->device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, 0xFF00FF00, 1.0f, 0);
    water_draw();
    gfx->endScene();
    const std::vector<uint32_t> image = screen();
    int green = 0;
    int blue = 0;
    for (const uint32_t pixel : image) {
        const int r = static_cast<int>(pixel >> 16 & 0xFF);
        const int g = static_cast<int>(pixel >> 8 & 0xFF);
        const int b = static_cast<int>(pixel & 0xFF);
        // The mask drops alpha, so only the colour decides whether a pixel is still the cleared
        // one.
        green += (pixel & 0xFFFFFF) == 0x00FF00 ? 1 : 0;
        // The sky's own 0x20, 0x60, 0xE0 passes, as 224 > 32 and 224 > 56; the cleared green
        // fails, as its blue is not above its red.
        blue += b > r && b > g - 40 ? 1 : 0;
    }
    EXPECT_EQ(green, 0) << "the quad covers the view";
    EXPECT_GT(blue, static_cast<int>(image.size()) / 2) << "blue from the sky colour";
}

}  // namespace
