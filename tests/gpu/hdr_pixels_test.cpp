// The HDR chain on the OpenGL device: a bright emitter drawn into the HDR target comes out in the
// back buffer with a glow beyond its edge, which the same scene without HDR does not have.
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
        ShaderMgr::instance()->createHdrResources();
    }
    void TearDown() override
    {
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
    static int brightness(const std::vector<uint32_t>& image, int x, int y)
    {
        const uint32_t c = image[y * screen_w + x];
        return static_cast<int>((c >> 16 & 0xff) + (c >> 8 & 0xff) + (c & 0xff));
    }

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

}  // namespace
