// A crew member killed in a fight is gone from the roster: a commander's new profile starts aboard
// his carrier at Sirius Dock with two pilots in the first fighter's cockpit, in its bay; the
// roster's crew totals count them among the pilots. Then the first fighter bay takes a hit that
// wrecks it, and the fighter and the two pilots in it are lost: the totals count two pilots fewer.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"
#include "support/roster_run.h"

namespace {

// Sirius Dock is in SiriusZ. Twenty seconds into the mission, well after the roster's first look
// (the world stands still while a page is shown), the first fighter bay (ship system 34) is hit
// down to nothing.
const std::string crew_death_mission = R"(regions 7
define SIRIUSZ 6
define HIT 2100
define CARGO_CONTAINER 37
object HIT region=SIRIUSZ type=CARGO_CONTAINER levels=100,100,100,100 race=0 side=0
texts "" "" "Hit" "" ""
  move_begin 20000 11
  move_end
  section 0
  on_first_update
    damage_system 0 34 100
end
)";

// The crew totals on the roster's first page, below the medals a commander of the military caste
// has: one row a group from y 472, 16 pixels apart, the numbers right-aligned at x 976; the
// officers' row first, the pilots' second, the total last.
constexpr size_t totals_top = 472;
constexpr size_t totals_value_left = 900;
constexpr size_t totals_value_right = 980;
constexpr size_t totals_row_height = 16;
constexpr size_t totals_rows = 9;
constexpr size_t totals_officers_row = 0;
constexpr size_t totals_pilots_row = 1;
constexpr size_t totals_total_row = 8;

// The light pixels of each row's number, row by row from the first row at `top`.
std::vector<std::vector<bool>> totals_values(const std::string& ppm, size_t top)
{
    const test_support::FramePixels pixels = test_support::page_pixels(ppm);
    std::vector<std::vector<bool>> rows;
    if (pixels.width == 0)
        return rows;
    for (size_t row = 0; row < totals_rows; ++row) {
        std::vector<bool> lit;
        for (size_t y = top + row * totals_row_height; y < top + (row + 1) * totals_row_height; ++y) {
            for (size_t x = totals_value_left; x < totals_value_right; ++x) {
                const unsigned char* const p = pixels.at(x, y);
                lit.push_back(p[0] > 150 && p[1] > 150 && p[2] > 150);
            }
        }
        rows.push_back(lit);
    }
    return rows;
}

// The roster page in flight: the communication page, then the roster from its screen menu.
std::string roster_frame(const test_support::DemoGameRun& run)
{
    EXPECT_TRUE(test_support::open_communication_page(run)) << "Alt+C opened no page";
    test_support::choose_from_screen_menu(run, test_support::screen_menu_roster_row_y,
        test_support::shows_roster_statistics);
    return run.dir().read("frame.ppm");
}

void back_to_flight(const test_support::DemoGameRun& run)
{
    test_support::choose_from_screen_menu(run, test_support::screen_menu_flight_row_y,
        [](const std::string& ppm) { return !test_support::shows_front_end_page(ppm); });
}

TEST(CrewDeathRosterSmoke, PilotsKilledInTheirFightersBayAreGoneFromTheRostersCrewTotals)
{
    test_support::DemoGameRun run;
    std::string error;
    ASSERT_TRUE(run.play_mission(crew_death_mission, [](const std::string& stem) { return stem.rfind("cmdr_", 0) == 0; },
        error)) << error;
    ASSERT_TRUE(run.start_at_menu());
    ASSERT_TRUE(test_support::start_commander_profile(run)) << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_log("Launch from station : 'Sirius Dock'"));

    const std::string before = roster_frame(run);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(run.dir().read("game_debug.log").find("Hit:damage"), std::string::npos)
        << "the hit came before the roster's first look";
    back_to_flight(run);
    ASSERT_FALSE(HasFatalFailure());

    ASSERT_TRUE(run.wait_for_log("Hit:damage")) << run.dir().read("game_debug.log");
    const std::string after = roster_frame(run);
    ASSERT_FALSE(HasFatalFailure());

    const std::vector<std::vector<bool>> counted = totals_values(before, totals_top);
    const std::vector<std::vector<bool>> recounted = totals_values(after, totals_top);
    ASSERT_EQ(counted.size(), totals_rows);
    ASSERT_EQ(recounted.size(), totals_rows);
    EXPECT_TRUE(counted[totals_pilots_row] != recounted[totals_pilots_row]) << "the pilots' count is as before";
    EXPECT_TRUE(counted[totals_total_row] != recounted[totals_total_row]) << "the crew's total is as before";
    // The officers stay on the bridge, far from the bay.
    EXPECT_TRUE(counted[totals_officers_row] == recounted[totals_officers_row]) << "the officers' count changed";
    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
