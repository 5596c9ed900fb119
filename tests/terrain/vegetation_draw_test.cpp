// Grass and trees on the device: drawn through their programs with the blades and trees the update
// wrote, not at all from too high above the ground or with the setting off, and the trees' alpha
// test put back after them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gpu/device_types.h"
#include "platform/gpu/recording_device.h"
#include "render/gfx_d3d.h"
#include "render/render_fixture.h"
#include "support/vegetation_field.h"
#include "terrain/grass.h"
#include "terrain/pte_climate.h"
#include "terrain/terrain_view.h"
#include "terrain/trees.h"

namespace {

namespace gpu = platform::gpu;

// Fixture with a renderer on a recording device and a planted field. The tests read the logged
// device calls to see what was drawn.
class VegetationDrawTest : public render_test::RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(createRenderer());
        renderer = gfx.get();
        field_.plant();
        // Planting and creating the renderer log calls too; they are dropped so that a test sees
        // its own draws.
        recorder()->clear_calls();
    }

    // Undone in reverse order: the field and the global renderer pointer go before the base class
    // takes the renderer down.
    void TearDown() override
    {
        field_.clear();
        renderer = nullptr;
        RendererTest::TearDown();
    }

    // Adds up the triangle counts of the logged calls. The count is the third word, after the
    // second space: "draw_primitive_up 4 120" adds 120.
    int grass_triangles() const
    {
        int triangles = 0;
        for (const std::string& line : calls("draw_primitive_up"))
            triangles += std::stoi(line.substr(line.find(' ', line.find(' ') + 1) + 1));
        return triangles;
    }

    test_support::VegetationField field_;
};

TEST_F(VegetationDrawTest, GrassDrawsItsVisibleBladesUpTo30UnitsAboveTheGroundWhileOn)
{
    const struct {
        const char* name;
        float above_ground;
        bool on;
        bool drawn;
    } cases[] = {
        {"standing", 2.0f, true, true},
        {"at 30", 30.0f, true, true},
        {"above 30", 30.5f, true, false},
        {"grass off", 2.0f, false, false},
    };
    // A known culling mode, so that the check after each case can tell whether the draw put it
    // back.
    gfx->setState(RS_CULLMODE, gpu::cull_ccw);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorder()->clear_calls();
        view_height = view_ground + c.above_ground;
        grass_on = c.on ? 1 : 0;
        pte2DrawGrass();
        int visible = 0;
        for (const grass_instance& blade : grass_instances)
            visible += blade.visible;
        // With no visible blade the expected count would be 0 and the drawn cases would prove
        // nothing.
        ASSERT_GT(visible, 0);
        // Two triangles a blade. Blades stay visible in the list in the undrawn cases as well, so
        // the 0 there comes from the height or the setting.
        EXPECT_EQ(grass_triangles(), c.drawn ? 2 * visible : 0);
        EXPECT_EQ(gfx->getState(RS_CULLMODE), gpu::cull_ccw);  // the blades' own culling popped
    }
}

TEST_F(VegetationDrawTest, TreesDrawTheWrittenBufferWithAlphaTestThenPutItBack)
{
    pte2DrawTrees();
    ASSERT_GT(tree_triangle_count, 0);
    const std::vector<std::string> draws = calls("draw_primitive");
    // All trees go out in one call, from vertex 0 and with the triangle count the update left.
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0], "draw_primitive " + std::to_string(gpu::pt_trianglelist) + " 0 " +
                            std::to_string(tree_triangle_count));
    // Starts at 1, so the 0 expected below must have come from the recorder.
    uint32_t alpha_test = 1;
    recorder()->get_render_state(gpu::rs_alphatestenable, &alpha_test);
    EXPECT_EQ(alpha_test, 0u);

    // Without an update the next frame draws what the last one wrote.
    recorder()->clear_calls();
    // The view has not moved, so the buffer is not written again, yet it still has to be drawn.
    const int before = tree_triangle_count;
    pte2DrawTrees();
    EXPECT_EQ(calls("draw_primitive").size(), 1u);
    EXPECT_EQ(tree_triangle_count, before);

    recorder()->clear_calls();
    view_height = view_ground + 1000.5f;
    pte2DrawTrees();
    EXPECT_TRUE(calls("draw_primitive").empty());
    trees_on = 0;
    // The height comes back into range first, so that trees_on alone is what stops this draw.
    view_height = view_ground + 2.0f;
    pte2DrawTrees();
    EXPECT_TRUE(calls("draw_primitive").empty());
}

TEST_F(VegetationDrawTest, ADeviceResetMakesTheTreeBufferAgain)
{
    pte2DrawTrees();
    ASSERT_NE(tree_vertex_buffer, -1);
    // -1 means there is no buffer. The next draw has to notice that and make one, since nothing
    // else here does.
    pte2ReleaseTreeBuffer();
    EXPECT_EQ(tree_vertex_buffer, -1);
    pte2DrawTrees();
    EXPECT_NE(tree_vertex_buffer, -1);
}

}  // namespace
