// A craft destroyed in the player's region in instant action: the raider that holds still ahead
// of the carrier, whose script ends its life once the carrier has launched. Watched from close by,
// its wreck breaks apart and explodes in a flash and a shockwave ring.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"
#include "support/still_raider_mission.h"

namespace {

// The raider's first update also sets its end.
std::string wreck_smoke_mission()
{
    std::string mission = test_support::still_raider_mission;
    const std::string halted = "    weapons 0 RAIDER\n";
    mission.insert(mission.find(halted) + halted.size(), "    destroy RAIDER 15000 1\n");
    return mission;
}

// K picks the nearest contact, the raider.
constexpr int wreck_smoke_key_k = 0x25;
// The view between the comm portrait and text at the top and the view's own lines at the bottom.
constexpr test_support::FrameBox wreck_smoke_view{0, 170, 1024, 700};
// How much brighter (the sum of the three channels) a pixel of the explosion is than the sky.
constexpr int wreck_smoke_glow = 150;
// The flash and the ring light thousands of pixels; the wreck's pieces and sparks a few hundred.
constexpr size_t wreck_smoke_blast_least = 1000;

// Instant action with the raider whose script ends its life, picked as the target.
bool wreck_smoke_started(test_support::DemoGameRun& run)
{
    std::string error;
    if (!run.play_mission(wreck_smoke_mission(), test_support::is_instant_action_stem, error) || !run.start_at_menu() ||
        !run.start_instant_action() || !run.wait_for_new_frame(test_support::shows_sky_in_corners))
        return false;
    run.script().press_key(wreck_smoke_key_k);
    return true;
}

TEST(WreckExplosionSmoke, AWreckInThePlayersRegionBreaksApartAndExplodes)
{
    test_support::DemoGameRun run;
    ASSERT_TRUE(wreck_smoke_started(run)) << run.dir().read("game_debug.log");
    // A frame drawn after the view changed: the raider still whole.
    std::string before;
    ASSERT_TRUE(run.view_target_from_outside("TER/RAI Raider", before)) << run.dir().read("game_debug.log");
    ASSERT_EQ(run.dir().read("game_debug.log").find("TER/RAI Raider destroyed"), std::string::npos)
        << "destroyed before the view showed it";
    const test_support::FramePixels quiet = test_support::frame_pixels(before);
    size_t most = 0;
    EXPECT_TRUE(run.wait_for_new_frame([&](const std::string& ppm) {
        const test_support::FramePixels now = test_support::frame_pixels(ppm);
        most = std::max(most, test_support::lit_pixels(quiet, now, wreck_smoke_view, wreck_smoke_glow));
        return most >= wreck_smoke_blast_least;
    })) << "no explosion lit round the raider; at most " << most << " pixels";
    ASSERT_TRUE(run.wait_for_log("TER/RAI Raider creating blast")) << run.dir().read("game_debug.log");
    const std::string log = run.dir().read("game_debug.log");
    // Killed by its script's timer, broken apart by the wreck step, then the explosion and its
    // fragments, in the region the player's view shows.
    const size_t started = log.find("Leaving restart()");
    const size_t destroyed = log.find(test_support::log_line(log, "TER/RAI Raider destroyed"));
    const size_t blast = log.find(test_support::log_line(log, "TER/RAI Raider creating blast"));
    EXPECT_LT(started, destroyed) << log;
    EXPECT_LT(destroyed, blast) << log;
    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
