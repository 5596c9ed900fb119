// A game on Terra with a broken vegetation list in the planet types: the list is refused with a
// line in the debug log, the trees and flocks are drawn without it, and the game quits cleanly.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/data_file_edits.h"
#include "support/demo_game_run.h"
#include "support/frame_picture.h"

namespace {

struct broken_list {
    const char* what;
    const char* from;  // the demo's text, replaced once
    const char* to;
    const char* logged;
};

void PrintTo(const broken_list& list, std::ostream* out)
{
    *out << list.what;
}

class PlanetDataRefusalSmoke : public testing::TestWithParam<broken_list> {};

TEST_P(PlanetDataRefusalSmoke, TheGameStartsOnTerraLogsTheRefusalAndQuits)
{
    const broken_list& broken = GetParam();
    test_support::DemoGameRun run;
    ASSERT_TRUE(test_support::replace_in_data_file(
        run.dir().path() / "data" / "terrain" / "ptetypes.ini", broken.from, broken.to));
    ASSERT_TRUE(run.start_at_menu());
    ASSERT_TRUE(run.start_new_profile("Refusal")) << run.dir().read("game_debug.log");
    // The surface frame that places the outpost goes on to move and draw the trees and flocks; the
    // next frame dumped comes after it.
    EXPECT_TRUE(run.wait_for_log("created on surface")) << "no surface frame on Terra";
    EXPECT_TRUE(run.wait_for_new_frame(test_support::shows_display_frames)) << "no flight frame after it";
    EXPECT_NE(test_support::log_line(run.dir().read("game_debug.log"), broken.logged), "")
        << run.dir().read("game_debug.log");
    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

INSTANTIATE_TEST_SUITE_P(BrokenLists, PlanetDataRefusalSmoke,
    testing::Values(broken_list{"a tree list of three lines", "pine4 treeall01 3 16.0 1.0\n", "",
                        "ptetypes.ini: a \"trees\" line names kinds of an empty [treelist]"},
        broken_list{"an empty flock list", "gulls BIRD 1 800 1600 2.0 0 12 0 1600 60\n", "",
            "ptetypes.ini: a \"flocks\" line names kinds of an empty [flocklist]"},
        broken_list{"a flock half range of 0", "0 12 0 1600 60", "0 12 0 0 60",
            "ptetypes.ini: a flock kind's half range of 0 outside 1..102400"}));

}  // namespace
