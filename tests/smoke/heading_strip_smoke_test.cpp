// In instant action the heading strip draws the craft's heading in degrees above the flight box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"

namespace {

bool start_instant_action(test_support::DemoGameRun& run)
{
    if (!run.start_at_menu())
        return false;
    run.script().press_key(test_support::scan::i);
    if (!run.wait_for_frame(test_support::shows_front_end_page))
        return false;
    run.script().click(150, 146);  // on the first scenario's file name
    run.script().click(150, 705);
    return run.wait_for_log("Leaving restart()") && run.wait_for_new_frame(test_support::shows_sky_in_corners);
}

// The heading read-out's place above the flight box at 1024 x 768.
constexpr size_t readout_left = 470;
constexpr size_t readout_right = 555;
constexpr size_t readout_top = 188;
constexpr size_t readout_bottom = 216;

// The HUD's green, red and blue alike: the stars are white and the skies teal or blue-grey.
bool hud_green(const unsigned char* p)
{
    return p[1] > 150 && p[0] + 100 < p[1] && p[0] <= p[2] + 12 && p[2] <= p[0] + 12;
}

// The read-out's lit pixels, one flag per pixel of its place; empty for a frame not yet whole.
std::vector<bool> readout_picture(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    if (pixels.width != 1024 || pixels.height != 768)
        return {};
    std::vector<bool> lit;
    for (size_t y = readout_top; y < readout_bottom; ++y)
        for (size_t x = readout_left; x < readout_right; ++x)
            lit.push_back(hud_green(pixels.at(x, y)));
    return lit;
}

size_t lit_count(const std::vector<bool>& picture)
{
    return static_cast<size_t>(std::count(picture.begin(), picture.end(), true));
}

TEST(HeadingStripSmoke, TheHeadingReadOutShowsAboveTheFlightBox)
{
    constexpr size_t digit_pixels = 12;
    test_support::DemoGameRun run;
    ASSERT_TRUE(start_instant_action(run)) << run.dir().read("game_debug.log");
    EXPECT_TRUE(run.wait_for_new_frame([&](const std::string& ppm) {
        return lit_count(readout_picture(ppm)) >= digit_pixels;
    })) << "no heading read-out above the flight box";
    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
