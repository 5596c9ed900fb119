// Starts the real game headless on a copy of the demo data.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"

namespace {

class StartupTest : public testing::Test {
protected:
    std::vector<std::string> log_lines() const
    {
        std::istringstream in(run.dir().read("game_debug.log"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    test_support::DemoGameRun run;
};

TEST_F(StartupTest, StartsUpInOrderAndQuitsCleanlyOnAQuitEvent)
{
    ASSERT_TRUE(run.start({"-w", "-n", "-d", "2"}));
    ASSERT_TRUE(run.wait_for_log("init() completed")) << run.dir().read("game_debug.log");
    // SDL turns the termination signal into a quit event in the game's own event queue.
    EXPECT_EQ(run.terminate(), 0);

    const std::vector<std::string> expected = {
        "FSMgr loaded ok",
        "assets.ini parsed ok",
        "objclass.dat loaded ok",
        "objdefs.dat loaded ok",
        "classes verified ok",
        "connect.dat loaded ok",
        "randomising",
        "Misc allocations",
        "Setup sin() table",
        "Allocate mtd states",
        "Init new player object",
        "System files loaded ok",
        "Race/Caste alliances loaded ok",
        "WindowResize()",
        "palette_load()",
        "Initialize Commlink",
        "Initializing PTE4",
        "sound_init()",
        "keyboard_open()",
        "Initialize stars",
        "control_open()",
        "init() completed",
        "Received WM_DESTROY",
    };
    // Other lines may come between; these come in this order.
    const std::vector<std::string> lines = log_lines();
    auto at = lines.begin();
    for (const std::string& line : expected) {
        at = std::find(at, lines.end(), line);
        ASSERT_NE(at, lines.end()) << "missing or out of order: " << line << "\n" << run.dir().read("game_debug.log");
    }
    // The sound output, opened on its own thread while the rest starts, reached the sound system.
    EXPECT_EQ(std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("Sound is off", 0) == 0;
    }), lines.end()) << run.dir().read("game_debug.log");
    EXPECT_EQ(run.fatal_report(), "");
    // With the debug log on, the race relations of this game are logged beside it.
    const std::string races = run.dir().read("race_alliance.log");
    EXPECT_EQ(races.substr(0, races.find('\n')),
        std::string(15, ' ') + ":MUL TER EMP VES CRE KAN MAN ZEL VAL FAL GAM SYR DRO GAL ") << races;
}

TEST(StartupFailure, AMissingRequiredFileIsAFatalError)
{
    struct Case {
        const char* file;
        int exit_code;
    };
    // The text table's loader ends the program with -1, the table loaders with 1.
    for (const Case c : {Case{"data/LANGUAGE.LNG", 255}, Case{"objdefs.dat", 1}}) {
        test_support::DemoGameRun run;
        std::filesystem::remove(run.dir().path() / c.file);
        ASSERT_TRUE(run.start({"-w", "-n"}));
        EXPECT_EQ(run.wait(), c.exit_code) << c.file;
        EXPECT_EQ(run.fatal_report().rfind("Game terminated due to FATAL error:\n", 0), 0u) << c.file;
    }
}

TEST_F(StartupTest, ATamperedProtectedFileIsRefusedWithItsLoggedLine)
{
    std::string assets = run.dir().read("assets.ini");
    ASSERT_GT(assets.size(), 40u);
    assets[assets.size() / 2] ^= 0x01;
    run.dir().write("assets.ini", assets);
    ASSERT_TRUE(run.start({"-w", "-n", "-d1"}));
    ASSERT_TRUE(run.wait_for_log("init() completed"));
    run.terminate();
    EXPECT_NE(run.fatal_report().find("File ASSETS.INI authenticity verification failed\n"), std::string::npos)
        << run.fatal_report();
}

TEST_F(StartupTest, TheMainMenuShowsItsPicture)
{
    ASSERT_TRUE(run.start({"-w", "-n", "-d1"}));
    ASSERT_TRUE(run.wait_for_log("init() completed"));
    // The menu picture is a gradient with a planet and labels: many colours, none covering the screen.
    const test_support::FrameColours colours = test_support::wait_for_menu_picture(run.dump(), test_support::demo_run_limit);
    EXPECT_GT(colours.distinct, 64u);
    EXPECT_LT(colours.commonest_share, 0.5);
    EXPECT_EQ(run.terminate(), 0);
}

TEST_F(StartupTest, NoUsableGraphicsEndsBeforeAnyWindowOrLog)
{
    ASSERT_TRUE(run.start({"-w", "-d", "2"}, {{"SDL_VIDEODRIVER", "dummy"}}));
    EXPECT_EQ(run.wait(), 1);
    EXPECT_FALSE(std::filesystem::exists(run.dir().path() / "game_debug.log"));
    EXPECT_EQ(run.fatal_report(), "");
}

TEST_F(StartupTest, NoDisplayAndNoDriverAskedForIsAFatalError)
{
    // Over ssh, say, or with a DISPLAY left over from another session: SDL would fall back to its
    // offscreen driver and the game would run unseen.
    for (const char* display : {"", ":977"}) {
        SCOPED_TRACE(display);
        test_support::DemoGameRun game;
        ASSERT_TRUE(game.start({"-w", "-n", "-d", "2"},
            {{"SDL_VIDEODRIVER", ""}, {"DISPLAY", display}, {"WAYLAND_DISPLAY", ""}}));
        EXPECT_EQ(game.wait(), 1);
        const std::string report = game.fatal_report();
        EXPECT_EQ(report.rfind("Game terminated due to FATAL error:\nNo display found: ", 0), 0u) << report;
        EXPECT_FALSE(std::filesystem::exists(game.dir().path() / "game_debug.log"))
            << "it ends before the command line is read";
    }
}

}  // namespace
