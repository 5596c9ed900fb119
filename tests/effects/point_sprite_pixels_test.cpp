// Point sprites on the OpenGL device: a particle's square shows the whole texture and shrinks
// with its distance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "core/random.h"
#include "effects/particle_system.h"
#include "effects/particle_system_list.h"
#include "platform/gpu/device_types.h"
#include "render/texture_entry.h"
#include "support/gl_renderer.h"

namespace {

namespace gpu = platform::gpu;

constexpr uint32_t point_left_colour = 0xffff0000;
constexpr uint32_t point_right_colour = 0xff00ff00;

// The software GL driver's point-sprite path leaks a little of its own memory; what this test
// allocates is not checked, the rest of the executable's tests are.
struct DriverLeaksUnchecked {
#if defined(__SANITIZE_ADDRESS__)
    DriverLeaksUnchecked() { __lsan_disable(); }
    ~DriverLeaksUnchecked() { __lsan_enable(); }
#endif
};

class PointSpritePixelsTest : public test_support::GlRendererTest {
protected:
    const DriverLeaksUnchecked unchecked_{};

    void SetUp() override
    {
        GlRendererTest::SetUp();
        if (HasFatalFailure())
            return;
        gfx->setPerspective(60.0f, 1.0f, 1000.0f);
        gfx->identityView();
        game_srand(8);
    }

    void TearDown() override
    {
        particle_systems.deleteAll();
        GlRendererTest::TearDown();
    }

    // Red in the left half, green in the right.
    int halvesTexture()
    {
        const int texture = gfx->createTexture(8, 8, nullptr, gpu::fmt_a8r8g8b8, TEX_NO_MIPMAPS);
        int format = 0;
        int pitch = 0;
        auto* const bits = static_cast<uint8_t*>(gfx->lockTexture(texture, &format, &pitch));
        EXPECT_NE(bits, nullptr);
        if (bits == nullptr)
            return texture;
        std::vector<uint32_t> row(8, point_left_colour);
        std::fill(row.begin() + 4, row.end(), point_right_colour);
        for (int y = 0; y < 8; ++y)
            std::memcpy(bits + y * pitch, row.data(), row.size() * 4);
        gfx->unlockTexture(texture, 0);
        return texture;
    }

    // The centre row after drawing the system's one particle straight ahead at the distance.
    std::vector<uint32_t> centreRow(dvParticleSystem& system, float distance)
    {
        Particle& p = system.particles[0];
        p.position = dvVector(0.0f, 0.0f, distance);
        p.alpha = 255.0f;
        p.colour = 0xffffff;
        gfx->beginScene();
        gfx->device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, 0xff000000, 1.0f, 0);
        system.drawPointSprites();
        gfx->endScene();
        const std::vector<uint32_t> image = screen();
        return {image.begin() + screen_h / 2 * screen_w, image.begin() + (screen_h / 2 + 1) * screen_w};
    }

    static int lit(const std::vector<uint32_t>& row)
    {
        return static_cast<int>(std::count_if(row.begin(), row.end(), [](uint32_t c) { return c != 0xff000000; }));
    }
};

TEST_F(PointSpritePixelsTest, APointShowsItsTextureAcrossASquareThatHalvesAtTwiceTheDistance)
{
    auto* const system = new dvParticleSystem(1, dvVector(0.0f, 0.0f, 5.0f), 0, "", 0);
    system->init();
    system->texture = halvesTexture();
    particle_systems.add(system);

    // The viewport's height over the distance: 192 / 5 pixels wide.
    const std::vector<uint32_t> near = centreRow(*system, 5.0f);
    EXPECT_NEAR(lit(near), 38, 2);
    EXPECT_EQ(near[screen_w / 2 - 10], point_left_colour);
    EXPECT_EQ(near[screen_w / 2 + 10], point_right_colour);

    EXPECT_NEAR(lit(centreRow(*system, 10.0f)), 19, 2);
}

}  // namespace
