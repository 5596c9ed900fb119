// The fight of instant action as a new player starts it: the raider waiting dead ahead of the
// carrier is picked as the target and the gun fired with Enter, no steering needed. Within a
// minute of game time the gun's rounds are seen flying into the sight and one strikes the raider.
// Game time is read from the debug log's twelve-second ticks, so a slow machine only makes the run
// longer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"
#include "support/opened_files.h"
#include "support/smoke_guns.h"

namespace {

constexpr char fight_smoke_hit[] = "unit hit on TER/RAI Raider by Command ship";
constexpr char fight_smoke_tick[] = "after elapse_time";
// Five ticks of twelve seconds: whether the first comes at once or after twelve seconds, the fifth
// comes no later than a minute into the game.
constexpr size_t fight_smoke_ticks = 5;

// Round the sight, where the rounds of the fixed gun converge from below left: the marker's red
// read-outs and the white lock sign stand there too, so only the pale blue of a tracer counts.
constexpr test_support::FrameBox fight_smoke_sight{380, 320, 540, 400};
constexpr int fight_smoke_glow = 150;
// The first frame after a volley shows from a handful to a few dozen tracer pixels there, most
// often more than this; a frame without a round in flight none.
constexpr size_t fight_smoke_tracer_least = 12;

// A tracer's pale blue: blue well above red, red and green alike (the sky is a darker blue).
bool fight_smoke_tracer_blue(const unsigned char* rgb)
{
    return rgb[2] >= rgb[0] + 30 && std::abs(rgb[0] - rgb[1]) <= 20;
}

// The game's ticks since the world was built.
size_t fight_smoke_ticks_since_start(const std::string& log)
{
    const size_t started = log.find("Leaving restart()");
    return started == std::string::npos ? 0 : test_support::count_lines(log.substr(started), fight_smoke_tick);
}

TEST(RaiderFightSmoke, ThePlayerPicksTheRaiderAheadFiresAndStrikesItWithinAMinute)
{
    test_support::DemoGameRun run;
    test_support::OpenedFiles sounds(run.dir().path() / "soundfx");
    ASSERT_TRUE(sounds.watching());
    ASSERT_TRUE(run.start_at_menu());
    ASSERT_TRUE(run.start_instant_action()) << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_new_frame(test_support::shows_sky_in_corners));
    ASSERT_TRUE(test_support::pick_enemy_ahead(run, sounds)) << run.dir().read("game_debug.log");

    // The view before the first press, against which each frame after is read while Enter is
    // pressed once a frame.
    std::string quiet;
    ASSERT_TRUE(run.wait_for_new_frame([&quiet](const std::string& ppm) {
        quiet = ppm;
        return test_support::shows_sky_in_corners(ppm);
    }));
    const test_support::FramePixels before = test_support::frame_pixels(quiet);
    size_t tracer_most = 0;
    while (tracer_most < fight_smoke_tracer_least &&
           fight_smoke_ticks_since_start(run.dir().read("game_debug.log")) < fight_smoke_ticks) {
        run.script().press_key(test_support::scan::enter);
        ASSERT_TRUE(run.wait_for_new_frame([&](const std::string& ppm) {
            tracer_most = std::max(tracer_most, test_support::lit_pixels(before, test_support::frame_pixels(ppm),
                                                    fight_smoke_sight, fight_smoke_glow, fight_smoke_tracer_blue));
            return true;
        }));
    }
    EXPECT_GE(tracer_most, fight_smoke_tracer_least) << "no round seen flying into the sight within a minute";

    ASSERT_TRUE(test_support::fire_guns_until_logged(run, fight_smoke_hit)) << run.dir().read("game_debug.log");
    const std::string log = run.dir().read("game_debug.log");
    EXPECT_LT(fight_smoke_ticks_since_start(log.substr(0, log.find(fight_smoke_hit))), fight_smoke_ticks)
        << "the first hit came after a minute\n"
        << log;
    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
