// The clouds on the OpenGL device: both effects build, and looking up from the ground the layer
// covers the sky overhead and the puffs show where they stand in front of the eye.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/dv_math.h"
#include "platform/gpu/device_types.h"
#include "render/shader_program.h"
#include "support/effect_files.h"
#include "support/gl_renderer.h"
#include "support/image_files.h"
#include "terrain/clouds.h"
#include "terrain/terrain_shader_set.h"
#include "terrain/terrain_view.h"

namespace {

namespace gpu = platform::gpu;

// Opaque blue, read as alpha, red, green, blue; covered() compares only the lower 24 bits, so
// alpha does not count as a change.
constexpr uint32_t cloud_pixels_sky = 0xFF0000FF;

class CloudPixelsTest : public test_support::GlRendererTest {
protected:
    void SetUp() override
    {
        // The effects and plain white textures are on disk before the base set-up and
        // cloud_layer_init() run, so they are there to be loaded.
        for (const char* name : {"clouds.fx", "volClouds.fx"})
            data.write(std::string("shaders/") + name, test_support::demo_effect_file(name));
        const std::string white = test_support::tga_file(2, 2, std::vector<uint32_t>(4, 0xFFFFFFFF));
        data.write("cloudsRGB.tga", white);
        data.write("clouds.png", white);
        GlRendererTest::SetUp();
        // A fatal failure in the base set-up leaves only that function, so it is checked here
        // before gfx is used.
        if (HasFatalFailure())
            return;
        cloud_layer_init();
        saved_quality_ = TerrainShaderSet::instance()->cloud_quality;
        view_height = 10.0f;
        view_in_cell_u = view_in_cell_v = 0.0f;
        gfx->setPerspective(60.0f, 10.0f, 400000.0f);
        gfx->identityWorld();
    }

    void TearDown() override
    {
        // Runs before the base class takes its part down, the reverse of the order in SetUp.
        cloud_layer_release();
        TerrainShaderSet::instance()->cloud_quality = saved_quality_;
        GlRendererTest::TearDown();
    }

    // The share of the frame not left the sky's blue.
    float covered(const dvMatrix& eye)
    {
        dvMatrix view;
        // The caller gives the eye's place and turn in the world; the view matrix is the inverse
        // of that.
        view.inverse(eye);
        gfx->setViewMatrix(view);
        gfx->beginScene();
        gfx->device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, cloud_pixels_sky, 1.0f, 0);
        cloud_layer_draw();
        gfx->endScene();
        const std::vector<uint32_t> image = screen();
        int changed = 0;
        for (const uint32_t pixel : image)
            changed += (pixel & 0xFFFFFF) != (cloud_pixels_sky & 0xFFFFFF) ? 1 : 0;
        return static_cast<float>(changed) / static_cast<float>(image.size());
    }

    int saved_quality_ = 1;
};

TEST_F(CloudPixelsTest, TheLayerCoversTheSkyOverheadAndThePuffsShowAhead)
{
    ASSERT_NE(cloud_layer.program->effect(), nullptr) << "clouds.fx builds";
    ASSERT_NE(volumetric_clouds.program->effect(), nullptr) << "volClouds.fx builds";
    dvMatrix up;
    // The rows are the eye's right, up and forward axes: forward is +y, so the eye looks straight
    // up, and -z serves as its up to keep the axes at right angles.
    up.setRow0(dvVector(1.0f, 0.0f, 0.0f));
    up.setRow1(dvVector(0.0f, 0.0f, -1.0f));
    up.setRow2(dvVector(0.0f, 1.0f, 0.0f));
    TerrainShaderSet::instance()->cloud_quality = 0;
    EXPECT_GT(covered(up), 0.9f) << "the layer overhead";
    // One puff 5,000 ahead at the eye's height, the others far behind.
    for (cloud_puff& puff : volumetric_clouds.puffs)
        puff = {0.0f, 100000.0f, -30000.0f, 0.0f, puff.number};
    volumetric_clouds.puffs[0] = {0.0f, 10.0f, 5000.0f, 0.0f, volumetric_clouds.puffs[0].number};
    // Reset after the puffs have moved, so the next draw starts with no sort or update time from
    // before the move.
    volumetric_clouds.last_sort = volumetric_clouds.last_update = 0;
    TerrainShaderSet::instance()->cloud_quality = 1;
    const float ahead = covered(dvMatrix());
    EXPECT_GT(ahead, 0.0f) << "the puff ahead";
    EXPECT_LT(ahead, 0.5f) << "only where it stands";
}

}  // namespace
