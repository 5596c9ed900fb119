// Keys written to the game's input script reach the running program as real key presses do.
#include <gtest/gtest.h>

#include "support/demo_data_copy.h"
#include "support/frame_picture.h"
#include "support/game_process.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using test_support::GameProcess;

// Applied to each wait separately: up to 120 s for the menu and another 120 s for the exit, about
// four minutes at worst.
constexpr auto scripted_run_limit = 120s;
// LeakSanitizer reports at exit and changes the exit status, which the test needs to be 0.
const test_support::EnvSetting no_leak_check_for_script{"ASAN_OPTIONS", "detect_leaks=0"};

TEST(InputScriptSmoke, TheMainMenusQuitKeyEndsTheGame)
{
    // Declared first so that it is destroyed last, after the script and the process that use its
    // path.
    const test_support::TempDir dir;
    test_support::copy_demo_data(dir.path());
    const std::filesystem::path dump = dir.path() / "frame.ppm";
    const test_support::InputScript script(dir.path() / "input.txt");
    GameProcess game(test_support::game_executable(), dir.path(), {"-w", "-n", "-d1"},
        {no_leak_check_for_script, script.environment(), {"DEEPFIELD_FRAME_DUMP", dump.string()}});
    ASSERT_TRUE(game.started());
    // The key is sent only once the menu shows.
    ASSERT_TRUE(test_support::shows_menu_picture(test_support::wait_for_menu_picture(dump, scripted_run_limit)));

    constexpr int key_q = 0x10;
    script.press_key(key_q);
    EXPECT_EQ(game.wait(scripted_run_limit), 0) << "the game did not end on its own";
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "FatalError.log")) << dir.read("FatalError.log");
}

}  // namespace
