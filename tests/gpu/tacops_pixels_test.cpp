// The tactical map drawn on the OpenGL device and read back: a frame of the map over an empty
// space region lights its grid through the screen's centre, a contact's dot where the camera puts
// it, and the command panel's menu button in the lower left corner.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "computers/tacops.h"
#include "core/fixed_math.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "draw/g2d_text.h"
#include "hud/hud_canvas.h"
#include "mission/save_file_globals.h"
#include "render/host_services.h"
#include "objects/dynamic.h"
#include "platform/gpu/device_types.h"
#include "support/gl_renderer.h"
#include "support/tacops_map_scope.h"
#include "world/command_state.h"
#include "world/contact_list.h"
#include "world/tacops_state.h"

namespace {

namespace gpu = platform::gpu;

constexpr int tacops_pixels_w = 320;
constexpr int tacops_pixels_h = 240;
// The contact sits this far along the map's y axis from the cursor; looking straight down from a
// zoom of 10000 that is a fifth of the half-height up or down the screen.
constexpr double tacops_pixels_offset = 2000.0;
constexpr int tacops_pixels_contact_colour = 12;

int tacops_pixels_brightness(uint32_t argb)
{
    return static_cast<int>((argb >> 16 & 0xff) + (argb >> 8 & 0xff) + (argb & 0xff));
}

class TacopsPixels : public testing::Test {
protected:
    void SetUp() override
    {
        workingDir_ = std::make_unique<test_support::ScopedWorkingDir>(data_.path());
        gl_ = std::make_unique<test_support::GlRenderer>(tacops_pixels_w, tacops_pixels_h);
        ASSERT_TRUE(gl_->ok()) << SDL_GetError();
        // The renderer draws world lines through the state block of its first font: a fresh
        // renderer has none until the first text, and drops the lines before it.
        font_load(0);
        map_ = std::make_unique<test_support::TacopsMapScope>(space_, tacops_pixels_w, tacops_pixels_h);
        // The grid grown out and no labels or objects.
        tacops_mode_ms = 100000;
        tacops_flags = 0x8;
        contact_list[0] = {&contact_, tacops_pixels_contact_colour, {0.0, tacops_pixels_offset, 0.0}};
        contact_count = 1;
        contacts_region = &space_;
    }
    void TearDown() override
    {
        map_.reset();
        gl_.reset();
        workingDir_.reset();
    }

    std::vector<uint32_t> frame()
    {
        gl_->gfx->beginScene();
        tacops_run(16);
        hud_target().flush();
        gl_->gfx->endScene();
        return gl_->screen();
    }

    static uint32_t at(const std::vector<uint32_t>& image, int x, int y)
    {
        return image[static_cast<size_t>(y) * tacops_pixels_w + x];
    }

    // The brightest pixel within reach of the point.
    static int brightest_near(const std::vector<uint32_t>& image, int x, int y, int reach)
    {
        int best = 0;
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                const int px = x + dx;
                const int py = y + dy;
                if (px >= 0 && py >= 0 && px < tacops_pixels_w && py < tacops_pixels_h)
                    best = std::max(best, tacops_pixels_brightness(at(image, px, py)));
            }
        return best;
    }

    test_support::TempDir data_;
    std::unique_ptr<test_support::ScopedWorkingDir> workingDir_;
    std::unique_ptr<test_support::GlRenderer> gl_;
    region space_{};
    std::unique_ptr<test_support::TacopsMapScope> map_;
    dynamic contact_;
};

TEST_F(TacopsPixels, TheMapFrameLightsTheGridTheContactAndTheMenuButton)
{
    const std::vector<uint32_t> image = frame();
    ASSERT_EQ(tacops_label_count, 1);
    const int cx = tacops_pixels_w / 2;
    const int cy = tacops_pixels_h / 2;
    // The grid's centre lines cross under the cursor; halfway to the edge only they are lit.
    EXPECT_GT(brightest_near(image, cx / 2, cy, 1), 60) << "the grid's line across";
    EXPECT_GT(brightest_near(image, cx, cy / 2, 1), 60) << "the grid's line down";
    EXPECT_LT(brightest_near(image, cx / 2, cy / 2, 2), 30) << "between the lines";
    // The contact's dot, where its pick label says.
    const TacopsLabel& label = tacops_labels[0];
    EXPECT_GT(label.sx, cx) << "the contact lies to the right of the cursor";
    EXPECT_GT(brightest_near(image, label.sx, label.sy, 0), 60) << "the contact's dot";
    // The menu button's green outline along its top edge, under the button's tinted fill.
    const int menu_x = fmuldiv(31.0f, tacops_pixels_w, 640.0f);
    const int menu_top = fmuldiv(466.0f, tacops_pixels_h, 480.0f);
    const uint32_t edge = at(image, menu_x, menu_top);
    EXPECT_GT(edge >> 8 & 0xff, 200u) << std::hex << edge;
    EXPECT_LT(edge >> 16 & 0xff, 60u) << std::hex << edge;
    EXPECT_LT(tacops_pixels_brightness(at(image, menu_x, menu_top - 2)), 30) << "above the button";
}

}  // namespace
