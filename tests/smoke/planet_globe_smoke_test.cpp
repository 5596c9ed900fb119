// The real program shows a planet from space with its texture: in instant action the external
// camera behind the player's craft turns until Terra, off to the side, comes into view as a disc
// of its seas and land.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"

namespace {

// F9: the external camera behind the player's craft; Left turns it while held.
constexpr int globe_smoke_key_f9 = 0x43;
constexpr int globe_smoke_key_left = 0xCB;

// Terra's seas are a clear blue, brighter than the navy sky box; the ships are grey.
bool globe_smoke_sea_pixel(const unsigned char* p)
{
    return p[2] > 100 && p[1] > 50 && p[0] < 90 && p[2] > p[1] + 30;
}

// Sea covering a block at least 40 pixels each way: the globe's disc, not a stray texel.
bool globe_smoke_shows_terra(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    size_t sea = 0;
    size_t left = pixels.width;
    size_t right = 0;
    size_t top = pixels.height;
    size_t bottom = 0;
    for (size_t y = 0; y < pixels.height; ++y) {
        for (size_t x = 0; x < pixels.width; ++x) {
            if (!globe_smoke_sea_pixel(pixels.at(x, y)))
                continue;
            ++sea;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return sea > 500 && right >= left + 40 && bottom >= top + 40;
}

TEST(PlanetGlobeSmoke, TerraShowsItsSeasAsTheCameraTurnsTowardIt)
{
    test_support::DemoGameRun run;
    ASSERT_TRUE(run.start_at_menu());
    ASSERT_TRUE(run.start_instant_action()) << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_new_frame(test_support::shows_sky_in_corners)) << "no flight frame after the restart";
    run.script().press_key(globe_smoke_key_f9);
    ASSERT_TRUE(run.wait_for_new_frame(test_support::shows_sky_in_corners));
    run.script().key_down(globe_smoke_key_left);
    EXPECT_TRUE(run.wait_for_new_frame(globe_smoke_shows_terra)) << "Terra's textured globe never came into view";
    run.script().key_up(globe_smoke_key_left);
    EXPECT_EQ(run.terminate(), 0) << "SIGTERM did not end the game cleanly";
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
