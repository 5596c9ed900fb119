// Instant action from the main menu starts a real new game on the demo carrier.
#include <gtest/gtest.h>

#include "support/frame_picture.h"
#include "support/game_process.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using test_support::GameProcess;

constexpr auto instant_action_run_limit = 120s;
const test_support::EnvSetting instant_action_no_leak_check{"ASAN_OPTIONS", "detect_leaks=0"};

TEST(InstantActionSmoke, TheMenusInstantActionStartsANewGameOnTheDemoCarrier)
{
    const test_support::TempDir dir;
    std::filesystem::copy(test_support::demo_data_dir(), dir.path(), std::filesystem::copy_options::recursive);
    const std::filesystem::path dump = dir.path() / "frame.ppm";
    const test_support::InputScript script(dir.path() / "input.txt");
    GameProcess game(test_support::game_executable(), dir.path(), {"-w", "-n", "-d2"},
        {instant_action_no_leak_check, script.environment(), {"DEEPFIELD_FRAME_DUMP", dump.string()}});
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(test_support::shows_menu_picture(test_support::wait_for_menu_picture(dump, instant_action_run_limit)));

    constexpr int key_i = 0x17;
    script.press_key(key_i);
    EXPECT_TRUE(test_support::wait_for_text(dir.path() / "game_debug.log",
        "New game on asset class CARRIER: 45 persons placed, clock 18544140", instant_action_run_limit))
        << dir.read("game_debug.log");

    std::filesystem::remove(dump);
    ASSERT_TRUE(test_support::shows_menu_picture(test_support::wait_for_menu_picture(dump, instant_action_run_limit)))
        << "the game did not come back to the main menu";
    constexpr int key_q = 0x10;
    script.press_key(key_q);
    EXPECT_EQ(game.wait(instant_action_run_limit), 0) << "the game did not end on its own";
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "FatalError.log")) << dir.read("FatalError.log");
}

}  // namespace
