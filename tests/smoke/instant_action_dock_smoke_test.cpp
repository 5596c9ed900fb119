// Instant action has somewhere to dock: the carrier is launched beside a station of Sol, which
// the next-contact key finds among Sol's contacts and Alt+D docks with, opening the station's
// screens.
#include <gtest/gtest.h>

#include <string>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"

namespace {

namespace scan = test_support::scan;

constexpr int dock_smoke_period = 0x34;
constexpr int dock_smoke_d = 0x20;
// More than Sol's contacts: the bodies, the gate, the scene's station parts, the craft and the
// station.
constexpr int dock_smoke_most_contacts = 24;
constexpr int dock_smoke_frames_per_key = 8;
// The station's screen; a carrier or the headquarters would open another.
constexpr const char* dock_smoke_station_screen = "Initializing frontend with 5";

bool dock_smoke_frames(const test_support::DemoGameRun& run)
{
    for (int frame = 0; frame < dock_smoke_frames_per_key; ++frame) {
        if (!run.wait_for_new_frame([](const std::string& ppm) { return !ppm.empty(); }))
            return false;
    }
    return true;
}

TEST(InstantActionDockSmoke, TheCarrierDocksWithTheStationItIsLaunchedBeside)
{
    test_support::DemoGameRun run;
    ASSERT_TRUE(run.start_at_menu());
    ASSERT_TRUE(run.start_instant_action()) << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_log("Launch from station")) << run.dir().read("game_debug.log");

    // Each contact in turn is asked to dock; all but the station refuse, each saying why. Alt is
    // let go at once: it counts as held when D went down.
    bool docked = false;
    for (int contact = 0; contact < dock_smoke_most_contacts && !docked; ++contact) {
        run.script().press_key(dock_smoke_period);
        ASSERT_TRUE(dock_smoke_frames(run));
        run.script().key_down(scan::alt);
        run.script().press_key(dock_smoke_d);
        run.script().key_up(scan::alt);
        ASSERT_TRUE(dock_smoke_frames(run));
        docked = run.dir().read("game_debug.log").find(dock_smoke_station_screen) != std::string::npos;
    }
    ASSERT_TRUE(docked) << run.dir().read("game_debug.log");
    EXPECT_TRUE(run.wait_for_new_frame(test_support::shows_front_end_page)) << "no station screen after docking";
    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
