// Instant action in the carrier flies on for three twelve-second game ticks with the menu driver,
// the hint line and the readiness and fleet-command checks in every frame, while the pointer keeps
// moving over the view; the run ends cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"

namespace {

constexpr char menu_smoke_tick_line[] = "after elapse_time, gamer->status is";
constexpr int menu_smoke_ticks = 3;

int menu_smoke_count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

TEST(MenuDriverSmoke, FlightRunsOnWithThePointerMovingOverTheView)
{
    test_support::DemoGameRun run;
    ASSERT_TRUE(run.start_at_menu() && run.start_instant_action() &&
                run.wait_for_new_frame(test_support::shows_sky_in_corners))
        << run.dir().read("game_debug.log");
    const int ticks_before = menu_smoke_count(run.dir().read("game_debug.log"), menu_smoke_tick_line);
    int step = 0;
    // Each new frame moves the pointer to the next point of a sweep across the view.
    const bool flew = run.wait_for_new_frame([&](const std::string& ppm) {
        if (ppm.empty())
            return false;
        std::filesystem::remove(run.dump());
        ++step;
        run.script().mouse_move(40 + (step * 37) % 944, 40 + (step * 23) % 688);
        return menu_smoke_count(run.dir().read("game_debug.log"), menu_smoke_tick_line) >=
               ticks_before + menu_smoke_ticks;
    });
    EXPECT_TRUE(flew) << "the game clock stopped after " << step << " frames\n" << run.dir().read("game_debug.log");
    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
