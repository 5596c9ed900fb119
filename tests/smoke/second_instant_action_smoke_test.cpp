// Two instant actions in one run: the second starts as the first did, not as the first was
// left. The HUD hidden in the first flight (the forward view key pressed in the forward view) is
// shown again in the second.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"

namespace {

using namespace std::chrono_literals;
namespace scan = test_support::scan;

constexpr int second_action_f1 = 0x3B;

bool second_action_hud_hidden(const std::string& ppm)
{
    return test_support::shows_sky_in_corners(ppm) && !test_support::shows_display_frames(ppm);
}

size_t second_action_count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

bool second_action_wait_for_log_count(const test_support::DemoGameRun& run, const std::string& text, size_t count)
{
    for (auto waited = 0s; waited < test_support::demo_run_limit; waited += 1s) {
        if (second_action_count(run.dir().read("game_debug.log"), text) >= count)
            return true;
        std::this_thread::sleep_for(1s);
    }
    return false;
}

TEST(SecondInstantActionSmoke, TheSecondInstantActionShowsTheHudTheFirstOneHid)
{
    test_support::DemoGameRun run;
    ASSERT_TRUE(run.start_at_menu());
    const test_support::InputScript& script = run.script();
    ASSERT_TRUE(run.start_instant_action()) << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_new_frame(test_support::shows_display_frames)) << "no cockpit frame";
    script.press_key(second_action_f1);
    ASSERT_TRUE(run.wait_for_new_frame(second_action_hud_hidden)) << "the forward view key left the HUD shown";

    // Alt+Q asks whether to leave; yes goes back to the menu, which checks the profile once more.
    const size_t menus = second_action_count(run.dir().read("game_debug.log"), "Loaded player");
    ASSERT_TRUE(run.ask_and_answer_yes({scan::alt}, scan::q, [&] {
        return second_action_count(run.dir().read("game_debug.log"), "Loaded player") > menus;
    })) << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_menu());

    script.press_key(scan::i);
    ASSERT_TRUE(run.wait_for_new_frame(test_support::shows_front_end_page));
    script.click(150, 146);  // on the first scenario's file name
    script.click(150, 705);
    ASSERT_TRUE(second_action_wait_for_log_count(run, "Leaving restart()", 2)) << run.dir().read("game_debug.log");
    EXPECT_TRUE(run.wait_for_new_frame(test_support::shows_display_frames)) << "the second flight starts without its HUD";

    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
