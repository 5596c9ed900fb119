// The external view (F9) in instant action outlasts the carrier's gun fire: the rounds that strike
// the raider are removed from the world, and only the removal of the object the view looks at may
// end the view.
#include <gtest/gtest.h>

#include <string>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"
#include "support/opened_files.h"
#include "support/smoke_guns.h"
#include "support/still_raider_mission.h"

namespace {

constexpr int external_smoke_f9 = 0x43;
constexpr char external_smoke_gun_hit[] = "unit hit on TER/RAI Raider by Command ship";
// Frames watched after the hit: the struck round is gone by the first of them.
constexpr int external_smoke_frames_after = 10;

// The external view: the sky in the corners and no cockpit displays.
bool external_smoke_outside(const std::string& ppm)
{
    return test_support::shows_sky_in_corners(ppm) && !test_support::shows_display_frames(ppm);
}

TEST(ExternalViewSmoke, F9StaysInTheExternalViewWhileTheGunFires)
{
    test_support::DemoGameRun run;
    test_support::OpenedFiles sounds(run.dir().path() / "soundfx");
    ASSERT_TRUE(sounds.watching());
    ASSERT_TRUE(test_support::fly_at_still_raider(run, test_support::shows_display_frames));
    ASSERT_TRUE(test_support::pick_enemy_ahead(run, sounds)) << "the raider was not picked";

    run.script().press_key(external_smoke_f9);
    ASSERT_TRUE(run.wait_for_new_frame(external_smoke_outside)) << "no external view after F9";
    ASSERT_TRUE(test_support::fire_guns_until_logged(run, external_smoke_gun_hit)) << run.dir().read("game_debug.log");
    for (int frame = 0; frame < external_smoke_frames_after; ++frame) {
        std::string shown;
        ASSERT_TRUE(run.wait_for_new_frame([&shown](const std::string& ppm) {
            shown = ppm;
            return test_support::frame_pixels(ppm).width != 0;
        }));
        EXPECT_TRUE(external_smoke_outside(shown)) << "frame " << frame << " after the hit";
    }

    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
