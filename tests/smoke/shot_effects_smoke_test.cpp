// Shots fired in instant action at the raider straight ahead of the carrier: a missile leaves its
// exhaust trail, glowing round the sight as it leaves the carrier's nose, and flies on to strike
// the raider; the carrier's gun strikes the raider's shield and, recharged, fires again.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"
#include "support/opened_files.h"
#include "support/smoke_guns.h"
#include "support/still_raider_mission.h"

namespace {

constexpr int shot_smoke_key_space = 0x39;
constexpr char shot_smoke_gun_hit[] = "unit hit on TER/RAI Raider by Command ship";

// Around the sight, and below it: the trail runs from under the carrier's nose toward the raider
// straight ahead. Only its newest kilometre is drawn, so it glows there for the first frames after
// the launch (a few on a loaded machine), seen end on as a star round the sight.
constexpr test_support::FrameBox shot_smoke_sight{482, 364, 542, 500};
constexpr size_t shot_smoke_trail_least = 12;
// How much brighter (the sum of the three channels) a pixel of the trail is than the sky it covers.
constexpr int shot_smoke_glow = 150;

// Starts instant action with a raider that holds still ahead and picks it as the target; true once
// its lock tone sounds.
bool shot_smoke_raider_picked(test_support::DemoGameRun& run, test_support::OpenedFiles& sounds)
{
    return test_support::fly_at_still_raider(run, test_support::shows_sky_in_corners) &&
           test_support::pick_enemy_ahead(run, sounds);
}

TEST(ShotEffectsSmoke, AMissileFiredAtTheRaiderLeavesItsTrailAndStrikes)
{
    test_support::DemoGameRun run;
    test_support::OpenedFiles sounds(run.dir().path() / "soundfx");
    ASSERT_TRUE(sounds.watching());
    ASSERT_TRUE(shot_smoke_raider_picked(run, sounds)) << run.dir().read("game_debug.log");
    // The cockpit view with the raider locked and nothing fired yet.
    std::string before;
    ASSERT_TRUE(run.wait_for_new_frame([&before](const std::string& ppm) {
        before = ppm;
        return test_support::shows_sky_in_corners(ppm);
    }));

    // Watched from the key press on: the launch's log line may come frames after the trail.
    run.script().press_key(shot_smoke_key_space);
    const test_support::FramePixels quiet = test_support::frame_pixels(before);
    EXPECT_TRUE(run.wait_for_new_frame([&quiet](const std::string& ppm) {
        return test_support::lit_pixels(quiet, test_support::frame_pixels(ppm), shot_smoke_sight, shot_smoke_glow) >=
               shot_smoke_trail_least;
    })) << "no trail lit around the sight";
    ASSERT_TRUE(run.wait_for_log("Analog Missile launched from Command ship at TER/RAI Raider"))
        << run.dir().read("game_debug.log");
    EXPECT_TRUE(run.wait_for_log("400 unit hit on TER/RAI Raider by Command ship")) << run.dir().read("game_debug.log");
    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

// The fixed gun's rounds converge on the sight line at the raider's range and strike it; the
// volley spends the weapon charge, which the ion disruptor array fills again for the next one.
TEST(ShotEffectsSmoke, TheCarriersGunStrikesTheRaiderAndFiresAgainOnceRecharged)
{
    test_support::DemoGameRun run;
    test_support::OpenedFiles sounds(run.dir().path() / "soundfx");
    ASSERT_TRUE(sounds.watching());
    ASSERT_TRUE(shot_smoke_raider_picked(run, sounds)) << run.dir().read("game_debug.log");

    EXPECT_TRUE(test_support::fire_guns_until_logged(run, shot_smoke_gun_hit, 2)) << run.dir().read("game_debug.log");
    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
