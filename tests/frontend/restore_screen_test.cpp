// The restore screen: black over the whole screen, the caption at its centre and the gauge between
// a quarter and three quarters of the width, filled to the fraction done.
#include <gtest/gtest.h>

#include <vector>

#include "frontend/restore_screen.h"
#include "hud/bar_gauges.h"
#include "render/host_services.h"
#include "support/hud_recorder.h"

namespace {

using test_support::hud_call;
using test_support::hud_op;

class SaveRestoreProgressTest : public testing::Test {
protected:
    void SetUp() override
    {
        screen_width = 800;
        screen_height = 600;
    }
    void TearDown() override
    {
        screen_width = kept_width_;
        screen_height = kept_height_;
    }

    test_support::HudRecorder recorder;

private:
    const int kept_width_ = screen_width;
    const int kept_height_ = screen_height;
};

TEST_F(SaveRestoreProgressTest, TheScreenShowsTheCaptionAndTheShareDone)
{
    save_restore_progress_draw(0.5f);
    const std::vector<hud_call> fills = recorder.of(hud_op::fill_rect);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills.front().at, (std::vector<int>{0, 0, 799, 599}));
    EXPECT_EQ(fills.front().colour, 0xFF000000u);
    const hud_call* caption = recorder.text("GAME_RESTORE");
    ASSERT_NE(caption, nullptr) << "without a text table a key is its own text";
    EXPECT_EQ(caption->at, (std::vector<int>{400, 300}));

    // The same calls as a gauge drawn alone between the screen's corners.
    std::vector<hud_call> screen = recorder.calls;
    recorder.clear();
    hud_bar_gauge(200, 332, 600, 348, 50, 50, 1, false, false, nullptr, true);
    ASSERT_GE(screen.size(), recorder.calls.size());
    EXPECT_EQ(screen.back().at, recorder.calls.back().at);
}

TEST_F(SaveRestoreProgressTest, FractionsOutsideTheRangeFillTheGaugeToItsEnds)
{
    save_restore_progress_draw(1.7f);
    std::vector<hud_call> over = recorder.calls;
    recorder.clear();
    save_restore_progress_draw(1.0f);
    ASSERT_EQ(over.size(), recorder.calls.size());
    EXPECT_EQ(over.back().at, recorder.calls.back().at);
}

}  // namespace
