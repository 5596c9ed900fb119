// The real program shows a planet from space with its texture: in instant action the external
// camera behind the player's craft turns until Terra, off to the side, comes into view as a disc
// of its seas and land; and once Terra is the target, the target display turns its globe.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"

namespace {

// F9: the external camera behind the player's craft; Left turns it while held.
constexpr int globe_smoke_key_f9 = 0x43;
constexpr int globe_smoke_key_left = 0xCB;

// X clears the target; "." takes the next contact.
constexpr int globe_smoke_key_x = 0x2D;
constexpr int globe_smoke_key_period = 0x34;
// Sol's contacts in instant action are the bodies, the gate, the stations and the craft: the
// presses go round them twice, as those typed while the launch holds the craft all take effect
// when it ends.
constexpr int globe_smoke_most_contacts = 40;
// Each contact is watched for the globe for at least this many frames (in pairs) and this long
// before the next one is picked: keys typed during the launch (5.5 s) wait in the game's buffer
// of 16, which a fast build's frames would overflow.
constexpr int globe_smoke_frames_per_contact = 8;
constexpr std::chrono::milliseconds globe_smoke_watch_per_contact{500};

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

// Terra's seas and lands inside the target display, the middle one of the HUD's three at 1024 x
// 768 (its button column on the left left out); the HUD's own lines are neither.
struct globe_smoke_counts {
    size_t sea = 0;
    size_t land = 0;
};

globe_smoke_counts globe_smoke_in_target_display(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    globe_smoke_counts counts;
    if (pixels.width != 1024 || pixels.height != 768)
        return counts;
    for (size_t y = 560; y < 760; ++y) {
        for (size_t x = 400; x < 665; ++x) {
            const unsigned char* const p = pixels.at(x, y);
            counts.sea += p[0] < 50 && p[1] > 35 && p[1] < 110 && p[2] > 95 && p[2] > p[1] + 40 ? 1 : 0;
            counts.land += p[1] > p[0] + 20 && p[1] > p[2] + 25 && p[0] > 40 ? 1 : 0;
        }
    }
    return counts;
}

bool globe_smoke_shows_globe(const globe_smoke_counts& counts)
{
    return counts.sea > 1500 && counts.land > 1500;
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

TEST(PlanetGlobeSmoke, TargetingTerraTurnsItsGlobeInTheTargetDisplay)
{
    test_support::DemoGameRun run;
    ASSERT_TRUE(run.start_at_menu());
    ASSERT_TRUE(run.start_instant_action()) << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_new_frame(test_support::shows_sky_in_corners)) << "no flight frame after the restart";
    // V gives the first display the focus, whose target keys take the bodies too. Each key's
    // frame is awaited before the next key, so that each contact's frame is seen.
    std::string frame;
    for (const int key : {test_support::scan::v, globe_smoke_key_x}) {
        run.script().press_key(key);
        ASSERT_TRUE(run.wait_for_frame_after_input(frame));
    }
    std::string before;
    std::string after;
    for (int k = 0; k < globe_smoke_most_contacts && after.empty(); ++k) {
        run.script().press_key(globe_smoke_key_period);
        // A body's texture streams in over a few frames after it becomes the target.
        const auto watched_until = std::chrono::steady_clock::now() + globe_smoke_watch_per_contact;
        for (int drawn = 0; (drawn < globe_smoke_frames_per_contact || std::chrono::steady_clock::now() < watched_until)
                            && after.empty();
             ++drawn) {
            ASSERT_TRUE(run.wait_for_frame_after_input(frame));
            if (globe_smoke_shows_globe(globe_smoke_in_target_display(frame)))
                after = frame;
        }
        if (after.empty())
            before = frame;
    }
    ASSERT_FALSE(after.empty()) << "no contact showed Terra's globe in the target display";
    const globe_smoke_counts was = globe_smoke_in_target_display(before);
    EXPECT_LT(was.sea, 300u) << "Terra's seas in the target display before it was the target";
    EXPECT_EQ(run.terminate(), 0) << "SIGTERM did not end the game cleanly";
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
