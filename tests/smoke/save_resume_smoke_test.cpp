// The saved world in the real program: a new profile's game is left for the menu, which writes
// the save; the next run resumes the profile and rebuilds the world from that save.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "support/demo_game_run.h"

namespace {

using namespace std::chrono_literals;
namespace scan = test_support::scan;

// The demo mission's one-off alarm, a minute into the game.
constexpr const char* alarm = "Signalling user event 1";

// The log holds a line that starts and ends with these texts.
bool logs_line(const std::string& log, const std::string& start, const std::string& end)
{
    for (size_t at = 0; at < log.size();) {
        const size_t eol = std::min(log.find('\n', at), log.size());
        const std::string line = log.substr(at, eol - at);
        if (line.starts_with(start) && line.ends_with(end))
            return true;
        at = eol + 1;
    }
    return false;
}

// The quit question is answered only once it waits on the comm panel: Y is pressed again every
// two seconds until the menu saves the world. The log decides, not the picture: a planet's surface
// is as colourful as the menu's.
bool answer_until_saved(const test_support::DemoGameRun& run)
{
    for (auto waited = 0s; waited < test_support::demo_run_limit; waited += 2s) {
        run.script().press_key(scan::y);
        if (test_support::wait_for_text(run.dir().path() / "game_debug.log", "saving ", 2s))
            return true;
    }
    return false;
}

TEST(SaveResumeSmoke, TheMenuWritesTheSaveAndTheNextRunResumesFromIt)
{
    test_support::DemoGameRun run;
    ASSERT_TRUE(run.start_at_menu());
    const test_support::InputScript& script = run.script();

    ASSERT_TRUE(run.start_new_profile("Jane")) << run.dir().read("game_debug.log");
    // The alarm fires in the game's first minute; once spent it stays out of the saved event queue.
    ASSERT_TRUE(run.wait_for_log(alarm)) << run.dir().read("game_debug.log");

    // Alt+Q asks whether to leave; yes goes back to the menu, which saves the world. The game reads
    // the modifiers when it takes the key from its queue, frames after the press: Alt is held a
    // while.
    script.key_down(scan::alt);
    script.press_key(scan::q);
    std::this_thread::sleep_for(3s);
    script.key_up(scan::alt);
    ASSERT_TRUE(answer_until_saved(run)) << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_menu()) << run.dir().read("game_debug.log");
    const std::string first_log = run.dir().read("game_debug.log");
    EXPECT_TRUE(logs_line(first_log, "saving ", "save/player.sav")) << first_log;
    EXPECT_EQ(run.quit_from_menu(), 0);
    EXPECT_EQ(run.fatal_report(), "");

    // The next run resumes the profile: the world comes from the save, not from the scenario, and
    // its clock runs on without firing the spent alarm again.
    ASSERT_TRUE(run.start_at_menu());
    run.script().press_key(scan::l);
    ASSERT_TRUE(run.wait_for_log("Leaving restart()")) << run.dir().read("game_debug.log");
    EXPECT_TRUE(run.wait_for_log("after elapse_time")) << "no frame ran after the resume";
    const std::string log = run.dir().read("game_debug.log");
    EXPECT_TRUE(logs_line(log, "Loaded ", "save/player.sav")) << log;
    EXPECT_EQ(log.find("Starting at WP"), std::string::npos) << "the scenario start ran again";
    const std::string resumed = log.substr(log.find("Leaving restart()"));
    EXPECT_EQ(resumed.find(alarm), std::string::npos) << resumed;
    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
