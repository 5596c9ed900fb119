// The water: its quad and reflection target made once however often the engine starts, the
// "Tile" remainders keeping their signs, the fog on while it draws and put back after, and the
// hook drawing only on a loaded planet with water.
#include <gtest/gtest.h>

#include <string>

#include "platform/gpu/device_types.h"
#include "platform/gpu/effect.h"
#include "render/render_fixture.h"
#include "render/shader_program.h"
#include "support/effect_files.h"
#include "terrain/pte_planet_load.h"
#include "terrain/terrain_view.h"
#include "terrain/water.h"

namespace {

namespace gpu = platform::gpu;

// Fixture that starts the renderer with a demo water effect and sets up the water. Its tests look
// at the effect's values and the logged device calls.
class WaterTest : public render_test::DataRendererTest {
protected:
    void SetUp() override
    {
        DataRendererTest::SetUp();
        effect_ = test_support::demo_effect_file("water.fx");
        // The effect file has to be in place before water_init loads the program. effect_ is a
        // member, so the text outlives SetUp.
        startFiles({{"shaders/water.fx", effect_}});
        ASSERT_NO_FATAL_FAILURE(startRenderer());
        water_init();
        // Stops here when the effect did not load, because the tests below use the program and its
        // effect without checking.
        ASSERT_NE(water.program, nullptr);
        ASSERT_NE(water.program->effect(), nullptr);
    }

    // The water's buffers and target belong to the renderer's device, so they are released before
    // the base class ends it.
    void TearDown() override
    {
        water_release();
        water_hook_has_water = 0;
        DataRendererTest::TearDown();
    }

    int draws() const { return static_cast<int>(calls("draw_indexed_primitive").size()); }

    std::string effect_;
};

TEST_F(WaterTest, ASecondStartMakesNothingNew)
{
    // The handles are kept to compare after the second call; a new buffer or target would show as
    // another number.
    const int vertex_buffer = water.vertex_buffer;
    const int target = water.reflection_target;
    ShaderProgram* const program = water.program;
    water_init();
    EXPECT_EQ(water.vertex_buffer, vertex_buffer);
    EXPECT_EQ(water.reflection_target, target);
    EXPECT_EQ(water.program, program);
    EXPECT_EQ(water_reflection_texture(), target);
    EXPECT_EQ(gfx->textureWidth(target), 256);
}

TEST_F(WaterTest, AWarmDrawAllocatesNothing)
{
    EXPECT_EQ(warmAllocations([] { water_draw(); }), 0);
}

TEST_F(WaterTest, TheTilesKeepTheirSignsAndTheFogIsOnOnlyWhileDrawing)
{
    // The absolute cells match the cells within the block: 517 = 2 * 256 + 5 and 1018 = 3 * 256 +
    // 250.
    view_abs_cell_u = 517;
    view_abs_cell_v = 1018;
    view_cell_u = 5;
    view_cell_v = 250;
    gfx->setState(RS_FOGENABLE, 0);
    water_draw();
    const gpu::Effect& effect = *water.program->effect();
    const float* const tile = effect.value("Tile");
    // Both values are remainders by 48: 517 = 10 * 48 + 37, and -1018 = -21 * 48 - 10.
    EXPECT_FLOAT_EQ(tile[0], 37.0f);
    EXPECT_FLOAT_EQ(tile[1], -10.0f) << "the remainder of -1018 stays negative";
    const float* const tile2 = effect.value("Tile2");
    // In world units of 800 a cell: -4000 is minus five cells and 1600 is two. The signs run
    // opposite to those of Tile.
    EXPECT_FLOAT_EQ(tile2[0], -4000.0f);
    EXPECT_FLOAT_EQ(tile2[1], 1600.0f);
    EXPECT_EQ(draws(), 1);
    const std::string fog_on = "set_render_state " + std::to_string(gpu::rs_fogenable) + " 1";
    // Checked before the order below, where a call that was never logged would otherwise count as
    // early.
    EXPECT_GE(indexOf(fog_on), 0) << "fog on for the water";
    EXPECT_LT(indexOf(fog_on), indexOf("draw_indexed_primitive"));
    EXPECT_EQ(gfx->getState(RS_FOGENABLE), 0) << "and off again after";
}

TEST_F(WaterTest, TheHookDrawsOnlyOnALoadedPlanetWithWater)
{
    struct hook_case {
        int full_load;
        int has_water;
        int draws;
    };
    // Each flag is tried alone and then both together, so neither can be enough by itself.
    for (const hook_case c : {hook_case{1, 0, 0}, hook_case{0, 1, 0}, hook_case{1, 1, 1}}) {
        pte_full_load = static_cast<uint8_t>(c.full_load);
        water_hook_has_water = static_cast<uint8_t>(c.has_water);
        recorder()->clear_calls();
        pte2WaterHookDraw();
        EXPECT_EQ(draws(), c.draws) << c.full_load << c.has_water;
    }
    // TearDown resets just the water flag, so the load flag is left at 1 here.
    pte_full_load = 1;
}

}  // namespace
