// Closing the window in the first flight of a new profile, which has no file before its first
// save: the profile is saved as leaving the game saves it, and the next run resumes it.
#include <gtest/gtest.h>

#include <string>

#include "support/demo_game_run.h"

namespace {

TEST(WindowCloseSmoke, ANewProfileClosedInItsFirstFlightIsResumedByTheNextRun)
{
    test_support::DemoGameRun run;
    ASSERT_TRUE(run.start_at_menu());
    ASSERT_TRUE(run.start_new_profile("Jane")) << run.dir().read("game_debug.log");
    // The termination signal reaches the game as the window's close.
    EXPECT_EQ(run.terminate(), 0);
    ASSERT_NE(run.dir().read("save/player0.sgd").find("Jane"), std::string::npos) << "the profile was lost";

    ASSERT_TRUE(run.start_at_menu());
    run.script().press_key(test_support::scan::l);
    EXPECT_TRUE(run.wait_for_log("Leaving restart()")) << run.dir().read("game_debug.log");
    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
