// In flight, Shift+H shows the key card over the game and the down arrow turns its page, H
// returns to the flight; Alt+M shows the galaxy map and G returns.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"

namespace {

constexpr int viewer_key_h = 0x23;
constexpr int viewer_key_m = 0x32;
constexpr int viewer_key_down = 0xD0;  // extended

bool viewer_pixel_near(const test_support::FramePixels& pixels, size_t x, size_t y, int r, int g, int b)
{
    const unsigned char* const p = pixels.at(x, y);
    return std::abs(p[0] - r) < 24 && std::abs(p[1] - g) < 24 && std::abs(p[2] - b) < 24;
}

// The key card's paper at its left margin; a key cap in the fourteenth row, which page 1 (flight,
// fifteen rows) has and page 2 (weapons, thirteen rows) has not.
bool shows_key_card_page(const std::string& ppm, int page)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    if (pixels.width != 1024 || pixels.height != 768)
        return false;
    constexpr int paper[3] = {16, 26, 44};
    if (!viewer_pixel_near(pixels, 8, 384, paper[0], paper[1], paper[2]))
        return false;
    const bool fourteenth_row = viewer_pixel_near(pixels, 72, 660, 210, 214, 222);
    return fourteenth_row == (page == 1);
}

// The map's corner at scroll 0 is black space.
bool shows_galaxy_map(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    return pixels.width == 1024 && viewer_pixel_near(pixels, 2, 2, 0, 0, 0) &&
           viewer_pixel_near(pixels, 1021, 765, 0, 0, 0);
}

TEST(PictureViewerSmoke, TheKeyCardAndTheGalaxyMapShowOverTheFlightAndCloseAgain)
{
    test_support::DemoGameRun run;
    ASSERT_TRUE(run.start_at_menu());
    ASSERT_TRUE(run.start_instant_action()) << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_new_frame(test_support::shows_sky_in_corners)) << "no flight frame";

    ASSERT_TRUE(run.press_with(test_support::scan::shift, viewer_key_h,
        [](const std::string& ppm) { return shows_key_card_page(ppm, 1); }))
        << "the key card's first page is not shown";
    run.script().press_key(viewer_key_down);
    EXPECT_TRUE(run.wait_for_new_frame([](const std::string& ppm) { return shows_key_card_page(ppm, 2); }))
        << "the down arrow did not turn the page";
    run.script().press_key(viewer_key_h);
    EXPECT_TRUE(run.wait_for_new_frame(test_support::shows_sky_in_corners)) << "H did not return to the flight";

    EXPECT_TRUE(run.press_with(test_support::scan::alt, viewer_key_m, shows_galaxy_map))
        << "the galaxy map is not shown";
    run.script().press_key(test_support::scan::g);
    EXPECT_TRUE(run.wait_for_new_frame(test_support::shows_sky_in_corners)) << "G did not return to the flight";

    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
