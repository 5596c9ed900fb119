// The HDR chain on the OpenGL device: a bright emitter drawn into the HDR target comes out in the
// back buffer with a glow beyond its edge, which the same scene without HDR does not have; a lit
// scene, once the eye has adapted to it, looks as it does without HDR.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "render/gfx_d3d.h"
#include "render/shader_mgr.h"
#include "render/shader_program.h"
#include "support/effect_files.h"
#include "support/gl_renderer.h"

namespace {

namespace gpu = platform::gpu;

ShaderProgram* hdr_pixels_program = nullptr;

// A clock that moves a quarter of a second a frame, so that the adaptation settles in a few frames.
uint32_t hdr_pixels_clock_ms = 0;

uint32_t hdr_pixels_clock()
{
    return hdr_pixels_clock_ms;
}

// A rectangle of the screen filled with one colour: as the 8-bit light gives it, and as the light
// for the float target does. Models lit for the float target lack the 8-bit light's boost.
struct HdrPatch {
    gpu::Rect area;
    uint32_t colour;
    uint32_t floatColour;
};

// The emitter, a white square in the middle of the 256 x 192 screen.
constexpr gpu::Rect hdr_emitter{118, 86, 138, 106};

class HdrPixelsTest : public test_support::GlRendererTest {
protected:
    void SetUp() override
    {
        data.write("shaders/screen.fx", test_support::demo_effect_file("screen.fx"));
        GlRendererTest::SetUp();
        program = std::make_unique<ShaderProgram>("screen.fx");
        ASSERT_NE(program->effect(), nullptr);
        constexpr gpu::VertexElement position[] = {
            {0, 0, gpu::decltype_float3, gpu::declmethod_default, gpu::declusage_position, 0},
            gpu::decl_end(),
        };
        program->createVertexDeclaration(position);
        hdr_pixels_program = program.get();
        shader_mgr_hooks.effects_screen_program = [] { return hdr_pixels_program; };
        hdr_disabled = 0;
        ShaderMgr::instance()->timerMs = hdr_pixels_clock;
        ShaderMgr::instance()->createHdrResources();
    }
    void TearDown() override
    {
        ShaderMgr::instance()->timerMs = platform::system_time_ms;
        shader_mgr_hooks.effects_screen_program = [] { return static_cast<ShaderProgram*>(nullptr); };
        program.reset();
        hdr_pixels_program = nullptr;
        GlRendererTest::TearDown();
    }
    // One frame of the emitter on black, through the chain when it is on.
    std::vector<uint32_t> drawEmitter()
    {
        ShaderMgr* const manager = ShaderMgr::instance();
        gfx->device->clear(0, nullptr, gpu::clear_target, 0xff000000, 1.0f, 0);
        manager->beginHdrTarget();
        gfx->device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, 0xff000000, 1.0f, 0);
        gfx->device->clear(1, &hdr_emitter, gpu::clear_target, 0xffffffff, 1.0f, 0);
        manager->renderHdr(1.2f);
        return screen();
    }
    // One frame of the patches, each filled over the last, through the chain when it is on.
    std::vector<uint32_t> drawPatches(const std::vector<HdrPatch>& patches, float neutral, uint32_t HdrPatch::*colour)
    {
        ShaderMgr* const manager = ShaderMgr::instance();
        hdr_pixels_clock_ms += 250;
        gfx->device->clear(0, nullptr, gpu::clear_target, 0xff000000, 1.0f, 0);
        manager->beginHdrTarget();
        gfx->device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, 0xff000000, 1.0f, 0);
        for (const HdrPatch& patch : patches)
            gfx->device->clear(1, &patch.area, gpu::clear_target, patch.*colour, 1.0f, 0);
        manager->renderHdr(neutral);
        return screen();
    }
    static int brightness(const std::vector<uint32_t>& image, int x, int y)
    {
        const uint32_t c = image[y * screen_w + x];
        return static_cast<int>((c >> 16 & 0xff) + (c >> 8 & 0xff) + (c & 0xff));
    }

    static int channel(uint32_t colour, int shift) { return static_cast<int>(colour >> shift & 0xff); }

    std::unique_ptr<ShaderProgram> program;
};

TEST_F(HdrPixelsTest, ABrightEmitterGlowsBeyondItsEdgeOnlyWithHdr)
{
    ASSERT_NE(ShaderMgr::instance()->hdrTarget, nullptr);
    EXPECT_TRUE(ShaderMgr::instance()->floatHdr);
    const std::vector<uint32_t> lit = drawEmitter();
    // Four pixels right of and below the emitter, and its middle.
    const int outsideX = hdr_emitter.right + 3;
    const int outsideY = hdr_emitter.bottom + 3;
    EXPECT_GT(brightness(lit, outsideX, 96), 0);
    EXPECT_GT(brightness(lit, 128, outsideY), 0);
    EXPECT_GT(brightness(lit, 128, 96), 3 * 128);
    // Far away the screen stays black.
    EXPECT_EQ(brightness(lit, 5, 5), 0);

    hdr_disabled = 1;
    ShaderMgr::instance()->releaseHdrResources();
    const std::vector<uint32_t> plain = drawEmitter();
    EXPECT_EQ(brightness(plain, outsideX, 96), 0);
    EXPECT_EQ(brightness(plain, 128, outsideY), 0);
    EXPECT_EQ(brightness(plain, 128, 96), 3 * 255);
}

TEST_F(HdrPixelsTest, ALitSceneLooksAsItDoesWithoutHdrOnceTheEyeHasAdapted)
{
    struct Case {
        const char* scene;
        float neutral;
        std::vector<HdrPatch> patches;
    };
    const std::vector<Case> cases = {
        {"a planet surface at noon: sky, a cloud, ground and a tree", 2.6f,
            {{{0, 0, screen_w, 72}, 0xff6e8cc8, 0xff6e8cc8}, {{150, 20, 230, 56}, 0xffe6e6eb, 0xffe6e6eb},
                {{0, 72, screen_w, screen_h}, 0xff5a6e3c, 0xff5a6e3c}, {{30, 90, 90, 170}, 0xff1e5a1e, 0xff1e5a1e}}},
        {"space: a lit hull on black, half as bright in the float light", 1.2f,
            {{{80, 60, 176, 132}, 0xff8c8c96, 0xff46464b}}},
    };
    ASSERT_NE(ShaderMgr::instance()->hdrTarget, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        hdr_disabled = 0;
        ShaderMgr::instance()->createHdrResources();
        std::vector<uint32_t> lit;
        for (int frame = 0; frame < 24; ++frame)
            lit = drawPatches(c.patches, c.neutral, &HdrPatch::floatColour);
        hdr_disabled = 1;
        ShaderMgr::instance()->releaseHdrResources();
        const std::vector<uint32_t> plain = drawPatches(c.patches, c.neutral, &HdrPatch::colour);
        // The middle of each patch, away from any glow off its neighbours, channel by channel.
        for (const HdrPatch& patch : c.patches) {
            const int x = (patch.area.left + patch.area.right) / 2;
            const int y = (patch.area.top + patch.area.bottom) / 2;
            for (const int shift : {16, 8, 0})
                EXPECT_NEAR(channel(lit[y * screen_w + x], shift), channel(plain[y * screen_w + x], shift), 24)
                    << "at " << x << ", " << y << " channel shift " << shift;
        }
    }
}

}  // namespace
