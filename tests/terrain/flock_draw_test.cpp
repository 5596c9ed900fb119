// The flock pass on the device: each drawn member gets its own world turn and view translation
// under the vegetation light, which is on only during the pass; no flock set draws nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/dv_model.h"
#include "platform/gpu/recording_device.h"
#include "render/gfx_d3d.h"
#include "render/render_fixture.h"
#include "terrain/flocks.h"
#include "terrain/pte_climate.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_vegetation_lists.h"
#include "terrain/terrain_view.h"
#include "terrain/trees.h"

namespace {

// The fixture draws through a recorded device, and the test judges the pass by the calls logged
// there. SetUp builds one flock of three members by hand, with the view above zero height, and
// leaves current_flock_set for the test to choose. The flock code works on globals that point into
// the fixture, so TearDown has to unhook them before the fixture goes.
class FlockDrawTest : public render_test::RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(createRenderer());
        renderer = gfx.get();
        view_cell_u = view_cell_v = view_abs_cell_u = view_abs_cell_v = 10;
        flock_last_cell_u = flock_last_cell_v = 10;
        view_in_cell_u = view_in_cell_v = 400.0f;
        view_height = 20.0f;
        view_ground = 10.0f;
        birds_ = pte_flock_list_entry{};
        birds_.kind = flock_air;
        birds_.member_count = 3;
        birds_.half_range = 300;
        birds_.lowest_speed = 100.0f;
        birds_.highest_speed = 200.0f;
        birds_.turn_scale = 1.0f;
        set_.flocks[0] = &birds_;
        set_.flock_count = 1;
        pte2InitFlocks();
        pte2CreateVegetationLight();
        gfx->setState(RS_LIGHTING, 0);
        // Drops the calls made while the renderer and the light were created, so the counts cover
        // only the draw.
        recorder()->clear_calls();
    }

    void TearDown() override
    {
        // The draw makes the model and leaves it in the entry, and the fixture frees it here; if
        // no draw ran, deleting null does nothing.
        delete birds_.model;
        birds_.model = nullptr;
        current_flock_set = nullptr;
        // Needs the live renderer and the light's index, so it comes before both are reset.
        renderer->deleteLight(vegetation_light);
        vegetation_light = -1;
        view_height = 0.0f;
        view_ground = 0.0f;
        renderer = nullptr;
        RendererTest::TearDown();
    }

    int worldTurns() const
    {
        int count = 0;
        for (const std::string& line : calls("set_transform"))
            count += line == "set_transform 256" ? 1 : 0;
        return count;
    }

    pte_flock_list_entry birds_{};
    pte_flock_set set_{};
};

TEST_F(FlockDrawTest, EachDrawnMemberIsPlacedUnderTheVegetationLightThenTheLightGoesOff)
{
    current_flock_set = &set_;
    pte2DrawFlocks();
    EXPECT_EQ(worldTurns(), 3);
    ASSERT_NE(birds_.model, nullptr) << "made on first need";
    const std::vector<std::string> lights = calls("light_enable");
    // Two calls for three members: the light is switched once around the whole flock, not once per
    // member, which would log six.
    ASSERT_EQ(lights.size(), 2u);
    EXPECT_EQ(lights.front().back(), '1');
    EXPECT_EQ(lights.back().back(), '0');
    EXPECT_EQ(gfx->getState(RS_LIGHTING), 0);

    recorder()->clear_calls();
    current_flock_set = nullptr;
    pte2DrawFlocks();
    EXPECT_EQ(worldTurns(), 0);
    EXPECT_TRUE(calls("light_enable").empty());
}

}  // namespace
