// The real program flies instant action's first scenario and draws its ships: from the external
// camera behind the player's craft, the craft's model fills the middle of the presented frame.
// The frame goes through the HDR chain ("HDRLighting" on).
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"

namespace {

// F9: the external camera behind the player's own craft, which then sits at the view's centre.
constexpr int flight_frame_key_f9 = 0x43;

// The demo skies are deep blue, their blue more than twice their green, with few, small stars; the
// craft's plating and paint, lit or in shade, are greyer. (The carrier's blue hull failed a test for
// grey, and only its shield's red glow under the raiders' fire passed it.)
bool flight_frame_model_pixel(const unsigned char* p)
{
    return p[0] + p[1] + p[2] > 90 && p[2] < 2 * p[1];
}

// The sky in the corners and, in the block at the view's centre, mostly model.
bool flight_frame_shows_model_at_centre(const std::string& ppm)
{
    if (!test_support::shows_sky_in_corners(ppm))
        return false;
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    const size_t half = 8;
    size_t model = 0;
    for (size_t y = pixels.height / 2 - half; y < pixels.height / 2 + half; ++y) {
        for (size_t x = pixels.width / 2 - half; x < pixels.width / 2 + half; ++x)
            model += flight_frame_model_pixel(pixels.at(x, y)) ? 1 : 0;
    }
    return model > 2 * half * half;
}

TEST(FlightFrameSmoke, TheExternalViewShowsThePlayersCraftOverTheSkyBox)
{
    test_support::DemoGameRun run;
    run.dir().write("trconfig.ini", "[config]\nHDRLighting=true\n");
    ASSERT_TRUE(run.start_at_menu());

    ASSERT_TRUE(run.start_instant_action()) << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_new_frame(test_support::shows_sky_in_corners)) << "no flight frame after the restart";

    run.script().press_key(flight_frame_key_f9);
    EXPECT_TRUE(run.wait_for_new_frame(flight_frame_shows_model_at_centre)) << "the player's craft is not drawn";
    EXPECT_EQ(run.terminate(), 0) << "SIGTERM did not end the game cleanly";
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
