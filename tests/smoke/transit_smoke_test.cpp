// A pilot's flight from launch to dock: a mission of the test's own starts the player in an
// interceptor in Sol, which the start launches beside the Sol gate. The player targets the gate and
// jumps through it (the cheat jump, so the run need not fly the gate's approach), flies in Vega,
// targets the headquarters waiting there and docks, which ends the flight at that base.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <thread>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"

namespace {

// The director, out of play in nulspace, gives the player an interceptor (class position 13) in
// Sol; a cruiser labelled as the headquarters waits in Vega.
constexpr const char* transit_smoke_mission = R"(regions 7
define NULSPACE 0
define SOL 1
define VEGA 2
define DIRECTOR 2100
define HQ 2101
define INTERCEPTOR_CLASS 13
define CRUISER 4
object DIRECTOR region=NULSPACE type=4 levels=100,100,100,100 race=0 side=0
texts "" "" "Director" "" ""
  section 0
  on_start
    set_craft INTERCEPTOR_CLASS
    set_region SOL 0 0 -1.0 -1.0 0 0
end
object HQ region=VEGA type=CRUISER levels=100,100,100,100 race=0 side=0
texts "" "" "GALCOMHQ" "" ""
  section 0
end
)";

constexpr int transit_smoke_period = 0x34;
constexpr int transit_smoke_x = 0x2D;
constexpr int transit_smoke_j = 0x24;
constexpr int transit_smoke_d = 0x20;
constexpr std::chrono::milliseconds transit_smoke_key_gap{700};
constexpr std::chrono::seconds transit_smoke_try_limit{20};
constexpr int transit_smoke_tries = 5;

// A flight frame: sky in the corners and the lit top edge of the HUD's three displays at 550 of 768.
bool transit_smoke_shows_flight(const std::string& ppm)
{
    if (!test_support::shows_sky_in_corners(ppm))
        return false;
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    if (pixels.width != 1024 || pixels.height != 768)
        return false;
    for (const size_t x : {160u, 512u, 860u}) {
        const unsigned char* const edge = pixels.at(x, 550);
        if (edge[0] < 140 || edge[0] <= edge[2])
            return false;
    }
    return true;
}

// The sky's colour at the top-left corner (a region's sky box is its own).
std::array<int, 3> transit_smoke_sky(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    const unsigned char* const p = pixels.at(4, 4);
    return {p[0], p[1], p[2]};
}

// Sol's demo sky is blue, Vega's purple with more red than blue.
bool transit_smoke_sky_is_vegas(const std::array<int, 3>& sky)
{
    return sky[0] > sky[2];
}

void transit_smoke_press(const test_support::DemoGameRun& run, int key)
{
    run.script().press_key(key);
    std::this_thread::sleep_for(transit_smoke_key_gap);
}

// The target cleared, then the n-th contact of the list taken (the displays' focus takes every kind).
void transit_smoke_target(const test_support::DemoGameRun& run, int n)
{
    transit_smoke_press(run, transit_smoke_x);
    for (int i = 0; i < n; ++i)
        transit_smoke_press(run, transit_smoke_period);
}

// Targets the n-th contact and gives the command until the log shows its line. A selection made
// while the launch still holds the craft is dropped when the launch ends, so the run tries again.
bool transit_smoke_act_on(const test_support::DemoGameRun& run, int n, std::initializer_list<int> modifiers, int key,
    const std::string& line)
{
    for (int attempt = 0; attempt < transit_smoke_tries; ++attempt) {
        transit_smoke_target(run, n);
        for (const int modifier : modifiers)
            run.script().key_down(modifier);
        // The modifiers are read when the key is taken from the queue, frames after the press.
        transit_smoke_press(run, key);
        for (const int modifier : modifiers)
            run.script().key_up(modifier);
        if (test_support::wait_for_text(run.dir().path() / "game_debug.log", line, transit_smoke_try_limit))
            return true;
    }
    return false;
}

TEST(TransitSmoke, AFighterLaunchedInSolFliesThroughTheGateAndDocksInVega)
{
    test_support::DemoGameRun run;
    std::string error;
    // Every career's scenario plays the mission, whichever the new profile starts with.
    ASSERT_TRUE(run.play_mission(transit_smoke_mission, test_support::is_career_stem, error)) << error;
    ASSERT_TRUE(run.start_at_menu({"-w", "-n", "-d2", "-opt_cheats_on"}));
    ASSERT_TRUE(run.start_new_profile("Jane")) << run.dir().read("game_debug.log");
    EXPECT_TRUE(run.wait_for_log("New game on asset class INTERCEPTOR")) << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_log("Launch from station : ''")) << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_new_frame(transit_smoke_shows_flight)) << "no flight frame in Sol";
    const std::array<int, 3> sol_sky = transit_smoke_sky(run.dir().read("frame.ppm"));

    // V gives the first display the focus, whose target keys take the gates too; Sol's contacts are
    // Luna, Terra and the Sol gate.
    transit_smoke_press(run, test_support::scan::v);
    ASSERT_TRUE(transit_smoke_act_on(run, 3, {test_support::scan::alt, test_support::scan::shift}, transit_smoke_j,
        "FC-1 has left Sol"))
        << run.dir().read("game_debug.log");
    EXPECT_TRUE(run.wait_for_log("FC-1 has entered Vega")) << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_new_frame(transit_smoke_shows_flight)) << "no flight frame in Vega";
    EXPECT_FALSE(transit_smoke_sky_is_vegas(sol_sky)) << "Sol shows Vega's sky";
    EXPECT_TRUE(transit_smoke_sky_is_vegas(transit_smoke_sky(run.dir().read("frame.ppm"))))
        << "the frame after the jump still shows Sol's sky";

    // Vega's contacts: the gate back to Sol, Vega Prime, the headquarters. Docking there ends the
    // flight at the base, and the next flight starts from it.
    EXPECT_TRUE(transit_smoke_act_on(run, 3, {test_support::scan::alt}, transit_smoke_d,
        "Launch from station : 'GALCOMHQ'"))
        << run.dir().read("game_debug.log");
    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
