// The effects manager's effects on the OpenGL device with the demo effect files, read back by
// region: a shield tints its sphere by its strength and leaves the rest of the picture alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/file_layer.h"
#include "core/random.h"
#include "effects/effects_manager.h"
#include "effects/shield_effects.h"
#include "platform/gpu/device_types.h"
#include "platform/sys/effect_clock.h"
#include "render/gfx_d3d.h"
#include "support/effect_files.h"
#include "support/gl_renderer.h"
#include "support/image_files.h"

namespace gpu = platform::gpu;

namespace {

constexpr uint32_t effect_pixels_dark = 0xff101010;

int effect_pixels_channel(uint32_t argb, int shift)
{
    return static_cast<int>(argb >> shift & 0xff);
}

class EffectPixelsTest : public test_support::GlRendererTest {
protected:
    void SetUp() override
    {
        GlRendererTest::SetUp();
        test_support::copy_demo_effect_files(data);
        const std::vector<uint32_t> white(16 * 16, 0xffffffff);
        data.write("textures/decay.png", test_support::png_file(16, 16, white));
        const std::string grey = test_support::dxt1_solid_block(0x8410);
        for (const char* name : {"blueshield.dds", "redshield.dds"})
            data.write(std::string("textures/") + name, test_support::dds_file(0x31545844, 4, 4, 1, 1, false, grey));
        fsmgr_shutdown();
        ASSERT_TRUE(fsmgr_init());
        game_srand(77);
        platform::effect_clock_fake(50000);
        effects_frame_time = -1;
        effects_manager.loadResources();
        ASSERT_NE(effects_manager.screenProgram, nullptr);
    }

    void TearDown() override
    {
        effects_manager.releaseResources();
        effects_frame_time = -1;
        platform::effect_clock_real();
        GlRendererTest::TearDown();
    }

    uint32_t centre(const std::vector<uint32_t>& pixels) const
    {
        return pixels[static_cast<size_t>(screen_h / 2 * screen_w + screen_w / 2)];
    }
};

TEST_F(EffectPixelsTest, AShieldTintsItsSphereBlueWhenStrongAndRedWhenWeak)
{
    struct Case {
        float strength;
        int tinted;  // the channel the sphere raises
        int other;
    };
    const Case cases[] = {{1.0f, 0, 16}, {0.0f, 16, 0}};
    for (const Case& c : cases) {
        dvFastShield shield(nullptr);
        gfx->setPerspective(60.0f, 0.5f, 100.0f);
        gfx->identityView();
        dvMatrix world;
        world.setTranslation(dvVector(0.0f, 0.0f, 5.0f));
        gfx->setWorldMatrix(world);
        gfx->beginScene();
        gfx->device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, effect_pixels_dark, 1.0f, 0);
        shield.captureTransform();
        shield.flash(dvVector(0.0f, 1.0f, 0.0f), dvVector(0.0f, 0.0f, 0.0f), c.strength);
        shield.update(0.5f);
        shield.render();
        gfx->endScene();
        const std::vector<uint32_t> pixels = screen();
        const uint32_t middle = centre(pixels);
        EXPECT_GT(effect_pixels_channel(middle, c.tinted), effect_pixels_channel(middle, c.other) + 40)
            << c.strength;
        EXPECT_EQ(pixels.front(), effect_pixels_dark) << "outside the sphere nothing changes";
        EXPECT_EQ(pixels.back(), effect_pixels_dark);
    }
}

TEST_F(EffectPixelsTest, AWhiteFlashCoversTheScreenThenFades)
{
    struct Case {
        uint64_t after_ms;
        int low, high;  // the red channel over the dark picture
    };
    // Opaque for the first half of its 6000 ms, then linear: a quarter left is half covered.
    const Case cases[] = {{0, 255, 255}, {2900, 255, 255}, {4500, 120, 145}, {6100, 16, 16}};
    for (const Case& c : cases) {
        platform::effect_clock_fake(50000);
        effects_frame_time = -1;
        effects_manager.startWhiteFlash(6000.0f);
        platform::effect_clock_fake(50000 + c.after_ms);
        gfx->beginScene();
        gfx->device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, effect_pixels_dark, 1.0f, 0);
        effects_manager.postPass();
        gfx->endScene();
        const std::vector<uint32_t> pixels = screen();
        for (const uint32_t pixel : {pixels.front(), centre(pixels), pixels.back()}) {
            EXPECT_GE(effect_pixels_channel(pixel, 16), c.low) << c.after_ms;
            EXPECT_LE(effect_pixels_channel(pixel, 16), c.high) << c.after_ms;
        }
    }
}

}  // namespace
