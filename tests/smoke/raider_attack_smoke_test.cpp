// The raider wing of instant action hunts the player's carrier: a raider makes the carrier its
// target, fires, and the cockpit's armour and hull read-outs fall.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"

namespace {

// The numbers beside the ARMOR and HULL bars of the cockpit at 1024 x 768.
constexpr size_t raider_smoke_left = 145;
constexpr size_t raider_smoke_top = 265;
constexpr size_t raider_smoke_right = 185;
constexpr size_t raider_smoke_bottom = 315;

bool raider_smoke_readouts_differ(const std::string& before, const std::string& after)
{
    const test_support::FramePixels was = test_support::frame_pixels(before);
    const test_support::FramePixels is = test_support::frame_pixels(after);
    if (was.width != is.width || was.height != is.height || is.width <= raider_smoke_right ||
        is.height <= raider_smoke_bottom)
        return false;
    for (size_t y = raider_smoke_top; y < raider_smoke_bottom; ++y) {
        for (size_t x = raider_smoke_left; x < raider_smoke_right; ++x) {
            for (size_t c = 0; c < 3; ++c) {
                if (was.at(x, y)[c] != is.at(x, y)[c])
                    return true;
            }
        }
    }
    return false;
}

TEST(RaiderAttackSmoke, ARaiderTargetsTheCarrierFiresAndItsReadOutsFall)
{
    test_support::DemoGameRun run;
    ASSERT_TRUE(run.start_at_menu());
    ASSERT_TRUE(run.start_instant_action()) << run.dir().read("game_debug.log");
    std::string whole;
    ASSERT_TRUE(run.wait_for_new_frame([&whole](const std::string& ppm) {
        whole = ppm;
        return test_support::shows_sky_in_corners(ppm);
    }));
    EXPECT_TRUE(run.wait_for_log("Raider targetting Command ship")) << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_log("hit on Command ship by TER/RAI Raider")) << run.dir().read("game_debug.log");
    EXPECT_TRUE(run.wait_for_new_frame(
        [&whole](const std::string& ppm) { return raider_smoke_readouts_differ(whole, ppm); }));
    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
