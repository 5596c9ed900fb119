// Instant action from the main menu starts a real new game on the demo carrier, takes the first
// instant-action scenario and flies it, the flight keys acting.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"

namespace {

// A drawn flight frame: the four corners of the view show the sky, and the picture has many
// colours (sky, stars, HUD), unlike a plain fill or a page.
bool instant_action_shows_flight_frame(const std::string& ppm)
{
    if (!test_support::shows_sky_in_corners(ppm))
        return false;
    const test_support::FrameColours colours = test_support::frame_colours(ppm);
    return colours.distinct > 64 && colours.commonest_share < 0.5;
}

// The HUD's three displays: their outlines' top edge at 344 of 480 (550 pixels) in the frame
// colour, bright or dim over the display's dark background (white under the pointer), and the
// second display's tab strip with one lit tab (yellow) among unlit ones (blue).
bool instant_action_shows_displays(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    if (pixels.width != 1024 || pixels.height != 768)
        return false;
    for (const size_t x : {160u, 512u, 860u}) {
        const unsigned char* const edge = pixels.at(x, 550);
        // A display under the pointer (where the scenario page's OK was) is outlined in white.
        const bool hovered = edge[0] > 230 && edge[1] > 230 && edge[2] > 230;
        if (!hovered && (edge[0] < 140 || edge[0] <= edge[1] || edge[1] <= edge[2] || edge[0] < edge[2] + 80))
            return false;
    }
    size_t lit = 0;
    size_t unlit = 0;
    for (size_t y = 668; y < 756; ++y) {
        for (size_t x = 315; x < 346; ++x) {
            const unsigned char* const p = pixels.at(x, y);
            lit += p[0] > 200 && p[1] > 200 && p[2] < 120;
            unlit += p[2] > p[0] + 60 && p[2] > 100;
        }
    }
    return lit > 20 && unlit > 100;
}

// How much greener than red the middle of the view is on average: the open sky is blue-black,
// while a picture of the own craft in front of the cockpit eye tints it green.
double instant_action_view_green_excess(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    double excess = 0;
    size_t count = 0;
    for (size_t y = 100; y < 500 && y < pixels.height; y += 4) {
        for (size_t x = 300; x < 700 && x < pixels.width; x += 4) {
            const unsigned char* const p = pixels.at(x, y);
            excess += static_cast<double>(p[1]) - static_cast<double>(p[0]);
            ++count;
        }
    }
    return count == 0 ? 0 : excess / static_cast<double>(count);
}

// The statistics line in the top right corner: white text, which the sky there never is.
size_t instant_action_statistics_pixels(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    size_t white = 0;
    for (size_t y = 0; y < 56 && y < pixels.height; ++y) {
        for (size_t x = pixels.width > 280 ? pixels.width - 280 : 0; x < pixels.width; ++x) {
            const unsigned char* const p = pixels.at(x, y);
            white += p[0] == 252 && p[1] == 252 && p[2] == 252;
        }
    }
    return white;
}

TEST(InstantActionSmoke, TheMenusInstantActionBuildsTheWorldAndShowsTheFlightFrame)
{
    test_support::DemoGameRun run;
    ASSERT_TRUE(run.start_at_menu());

    run.script().press_key(test_support::scan::i);
    EXPECT_TRUE(run.wait_for_log("New game on asset class CARRIER: 45 persons placed, clock 18544140"))
        << run.dir().read("game_debug.log");
    // The scenario page lists the instant-action scenarios: the first one, then accept.
    ASSERT_TRUE(run.wait_for_frame(test_support::shows_front_end_page));
    run.script().click(150, 146);  // on the first scenario's file name
    run.script().click(150, 705);
    ASSERT_TRUE(run.wait_for_log("Leaving restart()")) << run.dir().read("game_debug.log");
    // The chosen scenario's record docks at headquarters; its script chooses the carrier and Sol.
    EXPECT_NE(run.dir().read("game_debug.log").find("Entering restart() @ 'GALCOMHQ'"), std::string::npos);
    EXPECT_NE(run.dir().read("game_debug.log").find("Script action for MUL/MIL Director:set_craft"), std::string::npos);

    ASSERT_TRUE(run.wait_for_new_frame(instant_action_shows_flight_frame)) << "no flight frame after the restart";
    EXPECT_TRUE(run.wait_for_frame(instant_action_shows_displays)) << "no display frames and tabs";
    EXPECT_LT(instant_action_view_green_excess(run.dir().read("frame.ppm")), 15.0) << "the cockpit view is tinted";
    // No statistics line before Ctrl+V; the start's first comm messages, white in the same band,
    // pass within seconds.
    EXPECT_TRUE(run.wait_for_new_frame([](const std::string& ppm) { return instant_action_statistics_pixels(ppm) < 50; }))
        << "a statistics line before Ctrl+V";

    // The flight keys act once the launch from the carrier's bay has ended: Ctrl+V shows the
    // statistics line, Ctrl+G takes a photo; Ctrl is held until both have acted.
    run.script().key_down(test_support::scan::ctrl);
    run.script().press_key(test_support::scan::v);
    EXPECT_TRUE(run.wait_for_new_frame([](const std::string& ppm) { return instant_action_statistics_pixels(ppm) > 300; }))
        << "Ctrl+V showed no statistics line";
    run.script().press_key(test_support::scan::g);
    EXPECT_TRUE(test_support::wait_for_text(run.dir().path() / "SHOTS" / "PHOTO000.PNG", "PNG", test_support::demo_run_limit))
        << "Ctrl+G took no photo";
    run.script().key_up(test_support::scan::ctrl);
    EXPECT_EQ(run.terminate(), 0) << "SIGTERM did not end the game cleanly";
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
