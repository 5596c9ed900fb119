// The roster in the real program: a commander's new profile starts aboard his carrier at the dock
// in space; in flight Alt+C opens the communication page, whose screen menu offers the roster to
// the commander of a capital ship; choosing it shows the player's statistics, and the menu's first
// row leads back to flight.
#include <gtest/gtest.h>

#include <string>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"
#include "support/roster_run.h"

namespace {

TEST(RosterSmoke, TheCommunicationPagesScreenMenuLeadsToTheRosterAndBackToFlight)
{
    test_support::DemoGameRun run;
    ASSERT_TRUE(run.start_at_menu());
    ASSERT_TRUE(test_support::start_commander_profile(run)) << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_log("Launch from station : 'Sirius Dock'"));

    ASSERT_TRUE(test_support::open_communication_page(run)) << "Alt+C opened no page";
    EXPECT_FALSE(test_support::shows_roster_statistics(run.dir().read("frame.ppm")));

    ASSERT_NO_FATAL_FAILURE(test_support::choose_from_screen_menu(run, test_support::screen_menu_roster_row_y,
        test_support::shows_roster_statistics));
    ASSERT_NO_FATAL_FAILURE(test_support::choose_from_screen_menu(run, test_support::screen_menu_flight_row_y,
        [](const std::string& ppm) { return !test_support::shows_front_end_page(ppm); }));

    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
