// The demo scenario's mission in the real program: a new roam profile loads the mission objects
// of every region and runs their start handlers; one game minute in, the first campaign step
// writes its orders into the captain's log and its start signal launches the patrol's wing; on
// Terra the step moves on at once and its repeat signal runs a handler every five seconds. The
// profile left there and loaded by a second run goes on in the same step: the handler runs again
// and the orders are not written a second time.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"

namespace {

namespace scan = test_support::scan;

constexpr const char* first_orders = "Stand by on Terra while the Sol patrol launches its wing.";
// The first step's repeat signal sets a flag of the patrol.
constexpr const char* standby_handler = "Sol Patrol:flag4";

size_t occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// Whether a line of the text starts with the head and ends with the tail.
bool has_line(const std::string& text, const std::string& head, const std::string& tail)
{
    for (size_t at = text.find(head); at != std::string::npos; at = text.find(head, at + 1)) {
        const size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
            return true;
    }
    return false;
}

// Alt+G opens the save screen, whose exit button leaves the game for the main menu, writing the
// profile with its world.
void leave_to_menu(const test_support::DemoGameRun& run)
{
    const test_support::InputScript& script = run.script();
    script.key_down(scan::alt);
    script.press_key(scan::g);
    EXPECT_TRUE(run.wait_for_new_frame(test_support::shows_front_end_page)) << "no save screen";
    script.key_up(scan::alt);
    script.click(320, 700);
    EXPECT_TRUE(run.wait_for_menu());
}

TEST(MissionStartSmoke, TheDemoMissionStartsStepsItsCampaignAndKeepsTheStepInTheProfile)
{
    test_support::DemoGameRun run;
    ASSERT_TRUE(run.start_at_menu());
    const std::filesystem::path& dir = run.dir().path();
    const std::filesystem::path captains_log = dir / "save" / "player.log";

    ASSERT_TRUE(run.start_new_profile("Jane")) << run.dir().read("game_debug.log");

    const std::string start = run.dir().read("game_debug.log");
    // Objects are logged by their labels, which lead with their race and caste.
    for (const auto& [id, tail] : {std::pair{"2049", "Sol Patrol loaded in Sol"}, std::pair{"2050", "Hauler loaded in Sol"},
             std::pair{"2051", "Raider Lead loaded in Vega"}, std::pair{"2052", "Raider Bomber loaded in Vega"}})
        EXPECT_TRUE(has_line(start, std::string("Mission object ") + id + " ", tail)) << id << "\n" << start;
    // The start, first-update and activation handlers.
    for (const char* line : {"Sol Patrol:flag1", "Hauler:navigate near", "Hauler:move_store", "Raider Bomber:escort",
             "Sol Patrol:Set Weather 2", "Sol Patrol:Set TOD", "Sol Patrol:flag3"})
        EXPECT_NE(start.find(line), std::string::npos) << line << "\n" << start;

    EXPECT_TRUE(test_support::wait_for_text(captains_log, first_orders, test_support::demo_run_limit))
        << "no orders in the captain's log";
    EXPECT_TRUE(run.wait_for_log("Sol Patrol:Launch -1,5,2,83,4096")) << "no wing launched";
    ASSERT_TRUE(run.wait_for_log(standby_handler)) << run.dir().read("game_debug.log");
    leave_to_menu(run);
    EXPECT_EQ(run.quit_from_menu(), 0);
    // The mission objects are part of the world the profile keeps.
    const std::string profile = run.dir().read("save/player0.sgd");
    for (const char* label : {"Sol Patrol", "Hauler", "Raider Lead", "Raider Bomber"})
        EXPECT_NE(profile.find(label), std::string::npos) << label;

    // S, the profile's row, load and yes.
    ASSERT_TRUE(run.start_at_menu());
    const test_support::InputScript& again = run.script();
    again.press_key(scan::s);
    ASSERT_TRUE(run.wait_for_new_frame(test_support::shows_front_end_page));
    again.click(132, 170);
    again.click(244, 704);
    again.click(600, 400);
    ASSERT_TRUE(run.wait_for_log("Leaving restart()")) << run.dir().read("game_debug.log");
    EXPECT_TRUE(run.wait_for_log(standby_handler)) << run.dir().read("game_debug.log");
    EXPECT_EQ(occurrences(run.dir().read("save/player.log"), first_orders), 1u);
    leave_to_menu(run);
    EXPECT_EQ(run.quit_from_menu(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
