// In instant action a raider waits straight ahead of the carrier. With a missile taken (Backspace)
// and the raider picked (K), the lock on it sounds its tone. With no audio device to listen on,
// the tone is seen by the game opening its sound file the first time it plays it. Watched from
// close by (F10), the missile fired at it (Space) explodes there in a flash and a shockwave ring.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"
#include "support/opened_files.h"
#include "support/still_raider_mission.h"

namespace {

constexpr int lock_smoke_key_backspace = 0x0E;
constexpr int lock_smoke_key_k = 0x25;
constexpr int lock_smoke_key_space = 0x39;
constexpr char lock_smoke_missile_hit[] = "400 unit hit on TER/RAI Raider by Command ship";

// The rows of the view between the comm portrait and text at the top and the view's own lines at
// the bottom, where the raider and the missile's hit show.
constexpr test_support::FrameBox lock_smoke_band{0, 170, 1024, 700};
// How much brighter (the sum of the three channels) a pixel of the explosion is than the sky.
constexpr int lock_smoke_glow = 150;
// The flash and the ring light thousands of pixels; the fragments' sparks and stars at most a few
// hundred.
constexpr size_t lock_smoke_blast_least = 1000;

TEST(MissileLockSmoke, AMissileLockedOnTheRaiderSoundsTheToneAndExplodesThere)
{
    test_support::DemoGameRun run;
    test_support::OpenedFiles sounds(run.dir().path() / "soundfx");
    ASSERT_TRUE(sounds.watching());
    ASSERT_TRUE(test_support::fly_at_still_raider(run, test_support::shows_sky_in_corners));
    EXPECT_FALSE(sounds.wait_for("BEEP10.WAV", std::chrono::milliseconds(0))) << "the tone before any lock";
    // Backspace arms the launchers and takes the first missile; K picks the nearest hostile.
    run.script().press_key(lock_smoke_key_backspace);
    run.script().press_key(lock_smoke_key_k);
    ASSERT_TRUE(sounds.wait_for("BEEP10.WAV", test_support::demo_run_limit)) << "no lock tone";

    // A frame drawn after the view changed: the raider with nothing fired at it yet.
    std::string before;
    ASSERT_TRUE(run.view_target_from_outside("TER/RAI Raider", before)) << run.dir().read("game_debug.log");
    const test_support::FramePixels quiet = test_support::frame_pixels(before);
    // Watched from the key press on: the hit's log line may come after the explosion has shown.
    run.script().press_key(lock_smoke_key_space);
    size_t most = 0;
    EXPECT_TRUE(run.wait_for_new_frame([&](const std::string& ppm) {
        const test_support::FramePixels now = test_support::frame_pixels(ppm);
        most = std::max(most, test_support::lit_pixels(quiet, now, lock_smoke_band, lock_smoke_glow));
        return most >= lock_smoke_blast_least;
    })) << "no explosion lit round the raider; at most " << most << " pixels";
    EXPECT_TRUE(run.wait_for_log(lock_smoke_missile_hit)) << run.dir().read("game_debug.log");
    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
