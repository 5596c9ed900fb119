// The clouds: which of the layer and the puffs each quality draws and at what height, the puffs
// following the view one cell a frame, drifting by the game's milliseconds, wrapping with a new
// height, sorted far to near, and a second start leaving one set of buffers and 500 puffs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/frame_clock.h"
#include "platform/gpu/device_types.h"
#include "platform/gpu/effect.h"
#include "render/render_fixture.h"
#include "render/shader_program.h"
#include "render/texture_entry.h"
#include "support/effect_files.h"
#include "support/image_files.h"
#include "terrain/clouds.h"
#include "terrain/pte_terrain.h"
#include "terrain/terrain_shader_set.h"
#include "terrain/terrain_view.h"

namespace {

constexpr float cloud_test_height = 3411.7646f - 250.0f;

class CloudsTest : public render_test::DataRendererTest {
protected:
    void SetUp() override
    {
        DataRendererTest::SetUp();
        layer_ = test_support::demo_effect_file("clouds.fx");
        sprites_ = test_support::demo_effect_file("volClouds.fx");
        picture_ = test_support::tga_file(2, 2, std::vector<uint32_t>(4, 0x80FFFFFF));
        startFiles({{"shaders/clouds.fx", layer_}, {"shaders/volClouds.fx", sprites_}, {"clouds.png", picture_},
            {"cloudsRGB.tga", picture_}});
        ASSERT_NO_FATAL_FAILURE(startRenderer());
        saved_quality_ = TerrainShaderSet::instance()->cloud_quality;
        terrain.map_width = 0;  // no planet loaded: the ground under every puff is sea level
        view_abs_cell_u = view_abs_cell_v = 0;
        cloud_last_cell_u = cloud_last_cell_v = 0;
        game_minute = 100;
        minute_ms_left = ms_per_game_minute;
        cloud_layer_init();
        ASSERT_NE(cloud_layer.program->effect(), nullptr);
        ASSERT_NE(volumetric_clouds.program->effect(), nullptr);
    }

    void TearDown() override
    {
        cloud_layer_release();
        volumetric_clouds.last_sort = volumetric_clouds.last_update = 0;
        TerrainShaderSet::instance()->cloud_quality = saved_quality_;
        DataRendererTest::TearDown();
    }

    int count(const char* call) const { return static_cast<int>(calls(call).size()); }

    // Live vertex buffers of the puffs' size.
    int puffBuffers() const
    {
        int found = 0;
        for (int id = 0; id < 256; ++id)
            found += gfx->vertexBufferCount(id) == cloud_puff_count * 4 * cloud_sprites_per_puff ? 1 : 0;
        return found;
    }

    std::string layer_;
    std::string sprites_;
    std::string picture_;
    int saved_quality_ = 1;
};

TEST_F(CloudsTest, EachQualityDrawsItsKinds)
{
    struct quality_case {
        int quality;
        int layer_draws;
        int puff_draws;
        float height;
    };
    for (const quality_case c : {quality_case{0, 1, 0, 10000.0f}, quality_case{1, 0, 500, 0.0f},
             quality_case{2, 1, 500, 15000.0f}}) {
        SCOPED_TRACE(c.quality);
        TerrainShaderSet::instance()->cloud_quality = c.quality;
        recorder()->clear_calls();
        cloud_layer_draw();
        EXPECT_EQ(count("draw_primitive"), c.layer_draws);
        EXPECT_EQ(count("draw_indexed_primitive"), c.puff_draws);
        if (c.layer_draws > 0) {
            // The world matrix goes transposed: its translation's y is element 7.
            EXPECT_FLOAT_EQ(cloud_layer.program->effect()->value("World")[7], c.height);
        }
    }
}

TEST_F(CloudsTest, AWarmFrameOfTheLayerAndThePuffsAllocatesNothing)
{
    TerrainShaderSet::instance()->cloud_quality = 2;
    // Half a second of game time between the frames: the puffs drift and are sorted again.
    EXPECT_EQ(warmAllocations([] {
        minute_ms_left -= 500;
        cloud_layer_draw();
    }), 0);
}

TEST_F(CloudsTest, PuffsFollowTheViewDriftWrapAndSortFarToNear)
{
    std::vector<cloud_puff>& puffs = volumetric_clouds.puffs;
    for (cloud_puff& puff : puffs)
        puff = {0.0f, 0.0f, 0.0f, 0.0f, puff.number};
    puffs[0].x = 37400.0f;
    uint32_t now = 600000;
    vol_clouds_advance(now);
    EXPECT_FLOAT_EQ(puffs[0].y, cloud_test_height) << "a puff without height gets the ground's";
    puffs[0].y = 1.0f;
    // 20 seconds of game time: 30 units a minute in x is 10, 10 a minute in z is 3.33.
    view_abs_cell_u = 1;
    view_abs_cell_v = 5;
    now += 20000;
    vol_clouds_advance(now);
    // The sort moves the records: find them by number.
    const auto puff_number = [&puffs](int n) {
        for (const cloud_puff& puff : puffs) {
            if (puff.number == n)
                return puff;
        }
        return cloud_puff{};
    };
    const cloud_puff moved = puff_number(1);
    const cloud_puff wrapped = puff_number(0);
    EXPECT_NEAR(moved.x, -800.0f + 10.0f, 0.01f) << "one cell in +u moves the puffs back one cell";
    EXPECT_NEAR(moved.z, 800.0f + 3.333f, 0.01f) << "a jump of five cells moves them one";
    EXPECT_NEAR(wrapped.x, 37400.0f - 800.0f + 10.0f, 0.01f);
    EXPECT_FLOAT_EQ(wrapped.y, 1.0f) << "a puff that did not wrap keeps its height";
    // Drifting on past the edge wraps it to the far side with a new height.
    cloud_last_cell_u = view_abs_cell_u;
    cloud_last_cell_v = view_abs_cell_v;
    now += 2 * 60 * 60000;
    vol_clouds_advance(now);
    EXPECT_LT(puff_number(0).x, 0.0f);
    EXPECT_FLOAT_EQ(puff_number(0).y, cloud_test_height);
    for (size_t i = 1; i < puffs.size(); ++i)
        ASSERT_GE(puffs[i - 1].key, puffs[i].key) << "far to near";
}

TEST_F(CloudsTest, ASecondStartLeavesOneSetOfPuffsAndBuffers)
{
    const int texture = volumetric_clouds.texture;
    ShaderProgram* const program = volumetric_clouds.program;
    vol_clouds_init();
    EXPECT_EQ(volumetric_clouds.puffs.size(), static_cast<size_t>(cloud_puff_count));
    EXPECT_EQ(puffBuffers(), 1);
    EXPECT_EQ(volumetric_clouds.program, program) << "one program";
    ASSERT_GE(volumetric_clouds.texture, 0);
    EXPECT_EQ(volumetric_clouds.texture, texture);
    EXPECT_EQ(gfx->textureEntry(volumetric_clouds.texture)->references, 1);
    for (const cloud_puff& puff : volumetric_clouds.puffs) {
        ASSERT_LE(std::abs(puff.x), cloud_field_size / 2);
        ASSERT_LE(std::abs(puff.z), cloud_field_size / 2);
    }
}

}  // namespace
