/*
 * Takes a game run from mission text to a flight frame in four steps, each needing the one before;
 * the first that fails ends the sequence, and a failed instant-action start hands back the game's
 * debug log.
 */
#include "support/still_raider_mission.h"

#include "support/demo_game_run.h"

namespace test_support {

testing::AssertionResult fly_at_still_raider(DemoGameRun& run, const std::function<bool(const std::string&)>& shows)
{
    std::string error;
    if (!run.play_mission(still_raider_mission, is_instant_action_stem, error))
        return testing::AssertionFailure() << error;
    if (!run.start_at_menu())
        return testing::AssertionFailure() << "no main menu";
    if (!run.start_instant_action())
        return testing::AssertionFailure() << run.dir().read("game_debug.log");
    if (!run.wait_for_new_frame(shows))
        return testing::AssertionFailure() << "no flight frame";
    return testing::AssertionSuccess();
}

}  // namespace test_support
