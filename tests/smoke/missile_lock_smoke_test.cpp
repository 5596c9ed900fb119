// In instant action a raider waits straight ahead of the carrier. With a missile taken (Backspace)
// and the raider picked (K), the lock on it sounds its tone. With no audio device to listen on,
// the tone is seen by the game opening its sound file the first time it plays it.
#include <gtest/gtest.h>

#include <chrono>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"
#include "support/opened_files.h"

namespace {

constexpr int lock_smoke_key_backspace = 0x0E;
constexpr int lock_smoke_key_k = 0x25;

TEST(MissileLockSmoke, AMissileLockedOnTheRaiderSoundsTheTone)
{
    test_support::DemoGameRun run;
    test_support::OpenedFiles sounds(run.dir().path() / "soundfx");
    ASSERT_TRUE(sounds.watching());
    ASSERT_TRUE(run.start_at_menu() && run.start_instant_action() &&
                run.wait_for_new_frame(test_support::shows_sky_in_corners)) << run.dir().read("game_debug.log");
    EXPECT_FALSE(sounds.wait_for("BEEP10.WAV", std::chrono::milliseconds(0))) << "the tone before any lock";
    // Backspace arms the launchers and takes the first missile; K picks the nearest hostile.
    run.script().press_key(lock_smoke_key_backspace);
    run.script().press_key(lock_smoke_key_k);
    EXPECT_TRUE(sounds.wait_for("BEEP10.WAV", test_support::demo_run_limit)) << "no lock tone";
    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
