// The game with and without a usable sound output.
#include <gtest/gtest.h>

#include <csignal>
#include <sstream>

#include "support/demo_data_copy.h"
#include "support/game_process.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

// Applies to each wait separately: with two waits per case and two cases, the test can wait up to
// 480 seconds.
constexpr auto sound_smoke_limit = 120s;

TEST(SoundSmoke, RunsSilentWithOneLoggedLineWhenNoOutputOpens)
{
    struct Case {
        const char* drivers;
        int off_lines;
    };
    // OpenAL Soft's null driver opens a device that plays nothing, so no line is expected; an
    // unknown driver name leaves no output to open.
    for (const Case c : {Case{"null", 0}, Case{"no_such_driver", 1}}) {
        const test_support::TempDir dir;
        test_support::copy_demo_data(dir.path());
        // The software GL driver leaks at exit where no suppression can name it.
        test_support::GameProcess game(test_support::game_executable(), dir.path(), {"-w", "-n", "-d", "2"},
            {{"ASAN_OPTIONS", "detect_leaks=0"}, {"ALSOFT_DRIVERS", c.drivers}});
        ASSERT_TRUE(game.started());
        ASSERT_TRUE(test_support::wait_for_text(dir.path() / "game_debug.log", "init() completed", sound_smoke_limit))
            << dir.read("game_debug.log");
        game.signal(SIGTERM);
        EXPECT_EQ(game.wait(sound_smoke_limit), 0) << c.drivers;
        // Read only after the process has ended, so lines logged during shutdown count too.
        std::istringstream log(dir.read("game_debug.log"));
        int off_lines = 0;
        // Only lines that begin with the text count, not ones that mention it further on.
        for (std::string line; std::getline(log, line);)
            off_lines += line.rfind("Sound is off", 0) == 0 ? 1 : 0;
        // An exact count, so a repeated line fails as well as a missing one.
        EXPECT_EQ(off_lines, c.off_lines) << c.drivers << "\n" << dir.read("game_debug.log");
    }
}

}  // namespace
