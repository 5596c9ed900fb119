// A pilot's flight from launch to dock: a mission of the test's own starts the player in an
// interceptor in Sol. Once the launch is over a beacon wakes and moves the craft beside the Sol
// gate, nose on. The player backs away from the gate until a cue of game time, takes it as the
// target, backs on until a second cue without being taken, and flies into its approach ring, which
// jumps the craft to Vega. There the player targets a station and docks, which opens the ship
// computer's LOGISTIX page; its screen menu leads to the next flight from the station.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <thread>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"
#include "support/roster_run.h"
#include "support/smoke_docking.h"

namespace {

// The director, out of play in nulspace, gives the player an interceptor (class position 13) in
// Sol. The beacon sleeps well past the launch, whose end resets the throttle, then puts the
// player's craft beside the Sol gate (Sol's third region item). Twelve seconds of game time later,
// whatever the frame rate, the back cue wakes: reverse thrust for that long takes the craft well out
// of the gate's approach rings (500 m past the gate's and the craft's radii); the clear cue gives
// the targeted gate four more to take the craft, which it must not. A station waits in Vega.
const std::string transit_smoke_mission = std::string(R"(regions 7
define NULSPACE 0
define SOL 1
define VEGA 2
define SOL_GATE 102
define DIRECTOR 2100
define BEACON 2101
define DEPOT 2102
define BACK 2103
define CLEAR 2104
define CRAFT_CLASS 13
define CARGO_CONTAINER 37
define STATION 13
)") + test_support::craft_in_sol_director +
    test_support::sleeper_in_sol("BEACON", "CARGO_CONTAINER", "Beacon", 8000, "relocate player 0 SOL_GATE 0 0.0 0.0 0 0") +
    test_support::sleeper_in_sol("BACK", "CARGO_CONTAINER", "Back", 20000, "nop") +
    test_support::sleeper_in_sol("CLEAR", "CARGO_CONTAINER", "Clear", 24000, "nop") +
    R"(object DEPOT region=VEGA type=STATION levels=100,100,100,100 race=0 side=0
texts "" "" "Depot" "" ""
  section 0
end
)";

// Set-1 scan codes: the target straight ahead, the target cleared, the next contact, full
// throttle.
constexpr int transit_smoke_ahead = 0x35;
constexpr int transit_smoke_x = 0x2D;
constexpr int transit_smoke_period = 0x34;
constexpr int transit_smoke_full_throttle = 0x0A;
constexpr std::chrono::milliseconds transit_smoke_key_gap{700};

// A flight frame: sky in the corners and the HUD's three displays.
bool transit_smoke_shows_flight(const std::string& ppm)
{
    return test_support::shows_sky_in_corners(ppm) && test_support::shows_display_frames(ppm);
}

// The sky's colour near the top-left corner, below the comm panel's band along the top (a region's
// sky box is its own).
std::array<int, 3> transit_smoke_sky(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    const unsigned char* const p = pixels.at(4, 40);
    return {p[0], p[1], p[2]};
}

// Sol's demo sky is blue, Vega's purple with more red than blue.
bool transit_smoke_sky_is_vegas(const std::array<int, 3>& sky)
{
    return sky[0] > sky[2];
}

bool transit_smoke_shows_vega(const std::string& ppm)
{
    return transit_smoke_shows_flight(ppm) && transit_smoke_sky_is_vegas(transit_smoke_sky(ppm));
}

void transit_smoke_press(const test_support::DemoGameRun& run, int key)
{
    run.script().press_key(key);
    std::this_thread::sleep_for(transit_smoke_key_gap);
}

bool transit_smoke_logged(const test_support::DemoGameRun& run, const std::string& text)
{
    return run.dir().read("game_debug.log").find(text) != std::string::npos;
}

TEST(TransitSmoke, AFighterFliesThroughTheSolGateAndDocksAtAStationInVega)
{
    test_support::DemoGameRun run;
    std::string error;
    // Every career's scenario plays the mission, whichever the new profile starts with.
    ASSERT_TRUE(run.play_mission(transit_smoke_mission, test_support::is_career_stem, error)) << error;
    ASSERT_TRUE(run.start_at_menu());
    ASSERT_TRUE(run.start_new_profile("Jane")) << run.dir().read("game_debug.log");
    EXPECT_TRUE(run.wait_for_log("New game on asset class INTERCEPTOR")) << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_log("Launch from station : ''")) << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_log("Beacon:relocate")) << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_new_frame(transit_smoke_shows_flight)) << "no flight frame in Sol";
    const std::array<int, 3> sol_sky = transit_smoke_sky(run.dir().read("frame.ppm"));

    // S backs the craft away, nose still on the gate; V gives the first display the focus, whose
    // target keys take gates too, and the gate is the contact straight ahead.
    run.script().key_down(test_support::scan::s);
    ASSERT_TRUE(run.wait_for_log("Back:nop")) << run.dir().read("game_debug.log");
    transit_smoke_press(run, test_support::scan::v);
    transit_smoke_press(run, transit_smoke_ahead);
    ASSERT_TRUE(run.wait_for_log("Clear:nop")) << run.dir().read("game_debug.log");
    EXPECT_FALSE(transit_smoke_logged(run, "FC-1 has left Sol"))
        << "the craft jumped before it flew into the gate\n" << run.dir().read("game_debug.log");
    run.script().key_up(test_support::scan::s);
    transit_smoke_press(run, transit_smoke_full_throttle);
    ASSERT_TRUE(run.wait_for_log("FC-1 has left Sol")) << run.dir().read("game_debug.log");
    EXPECT_TRUE(run.wait_for_log("FC-1 has entered Vega")) << run.dir().read("game_debug.log");
    EXPECT_FALSE(transit_smoke_sky_is_vegas(sol_sky)) << "Sol shows Vega's sky";
    // The first frames after the jump may still show Sol's sky; a loaded machine draws more of them.
    EXPECT_TRUE(run.wait_for_new_frame(transit_smoke_shows_vega))
        << "no flight frame after the jump shows Vega's sky";

    // Vega's contacts are the gate back to Sol, Vega Prime and the station; Alt+D docks with it.
    // Docked at the station, the game starts there, and arriving from flight the ship computer
    // opens on LOGISTIX.
    ASSERT_TRUE(test_support::dock_with_target_keys(
        run, {transit_smoke_x, transit_smoke_period, transit_smoke_period, transit_smoke_period}))
        << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_new_frame(test_support::shows_front_end_page)) << "no ship computer page after docking";
    // The screen menu's first row leaves the page, and the next flight starts from the station.
    const auto in_flight = [](const std::string& ppm) { return !test_support::shows_front_end_page(ppm); };
    ASSERT_NO_FATAL_FAILURE(test_support::choose_from_screen_menu(run, test_support::screen_menu_flight_row_y, in_flight));
    EXPECT_TRUE(run.wait_for_log("Launch from station : 'Waystation'")) << run.dir().read("game_debug.log");
    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
