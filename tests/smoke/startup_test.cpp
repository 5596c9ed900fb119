// Starts the real game headless on a copy of the demo data.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "support/frame_picture.h"
#include "support/game_process.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using test_support::GameProcess;

constexpr auto start_up_limit = 120s;

// The software GL driver leaks a little at exit from a library it has already unloaded, where no
// suppression can name it; the game's own leaks are checked by the unit tests.
const test_support::EnvSetting no_leak_check{"ASAN_OPTIONS", "detect_leaks=0"};

class StartupTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::copy(test_support::demo_data_dir(), dir.path(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }

    std::vector<std::string> log_lines() const
    {
        std::istringstream in(dir.read("game_debug.log"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    test_support::TempDir dir;
};

TEST_F(StartupTest, StartsUpInOrderAndQuitsCleanlyOnAQuitEvent)
{
    GameProcess game(test_support::game_executable(), dir.path(), {"-w", "-n", "-d", "2"}, {no_leak_check});
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(test_support::wait_for_text(dir.path() / "game_debug.log", "init() completed", start_up_limit))
        << dir.read("game_debug.log");
    // SDL turns the termination signal into a quit event in the game's own event queue.
    game.signal(SIGTERM);
    EXPECT_EQ(game.wait(start_up_limit), 0);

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
        "Initialize planet",
        "control_open()",
        "init() completed",
        "Received WM_DESTROY",
    };
    // Other lines may come between; these come in this order.
    const std::vector<std::string> lines = log_lines();
    auto at = lines.begin();
    for (const std::string& line : expected) {
        at = std::find(at, lines.end(), line);
        ASSERT_NE(at, lines.end()) << "missing or out of order: " << line << "\n" << dir.read("game_debug.log");
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "FatalError.log")) << dir.read("FatalError.log");
    // With the debug log on, the race relations of this game are logged beside it.
    const std::string races = dir.read("race_alliance.log");
    EXPECT_EQ(races.substr(0, races.find('\n')),
        std::string(15, ' ') + ":MUL TER EMP VES CRE KAN MAN ZEL VAL FAL GAM SYR DRO GAL ") << races;
}

TEST_F(StartupTest, AMissingRequiredFileIsAFatalError)
{
    struct Case {
        const char* file;
        int exit_code;
    };
    // The text table's loader ends the program with -1, the table loaders with 1.
    for (const Case c : {Case{"data/LANGUAGE.LNG", 255}, Case{"objdefs.dat", 1}}) {
        const test_support::TempDir run_dir;
        std::filesystem::copy(dir.path(), run_dir.path(), std::filesystem::copy_options::recursive);
        std::filesystem::remove(run_dir.path() / c.file);
        GameProcess game(test_support::game_executable(), run_dir.path(), {"-w", "-n"}, {no_leak_check});
        ASSERT_TRUE(game.started());
        EXPECT_EQ(game.wait(start_up_limit), c.exit_code) << c.file;
        EXPECT_EQ(run_dir.read("FatalError.log").rfind("Game terminated due to FATAL error:\n", 0), 0u) << c.file;
    }
}

TEST_F(StartupTest, ATamperedProtectedFileIsRefusedWithItsLoggedLine)
{
    std::string assets = dir.read("assets.ini");
    ASSERT_GT(assets.size(), 40u);
    assets[assets.size() / 2] ^= 0x01;
    dir.write("assets.ini", assets);
    GameProcess game(test_support::game_executable(), dir.path(), {"-w", "-n", "-d1"}, {no_leak_check});
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(test_support::wait_for_text(dir.path() / "game_debug.log", "init() completed", start_up_limit));
    game.signal(SIGTERM);
    game.wait(start_up_limit);
    EXPECT_NE(dir.read("FatalError.log").find("File ASSETS.INI authenticity verification failed\n"), std::string::npos)
        << dir.read("FatalError.log");
}

TEST_F(StartupTest, TheMainMenuShowsItsPicture)
{
    const std::filesystem::path dump = dir.path() / "frame.ppm";
    GameProcess game(test_support::game_executable(), dir.path(), {"-w", "-n", "-d1"},
        {no_leak_check, {"DEEPFIELD_FRAME_DUMP", dump.string()}});
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(test_support::wait_for_text(dir.path() / "game_debug.log", "init() completed", start_up_limit));
    // The menu picture is a gradient with a planet and labels: many colours, none covering the screen.
    const test_support::FrameColours colours = test_support::wait_for_menu_picture(dump, start_up_limit);
    EXPECT_GT(colours.distinct, 64u);
    EXPECT_LT(colours.commonest_share, 0.5);
    game.signal(SIGTERM);
    EXPECT_EQ(game.wait(start_up_limit), 0);
}

TEST_F(StartupTest, NoUsableGraphicsEndsBeforeAnyWindowOrLog)
{
    GameProcess game(test_support::game_executable(), dir.path(), {"-w", "-d", "2"}, {{"SDL_VIDEODRIVER", "dummy"}, no_leak_check});
    ASSERT_TRUE(game.started());
    EXPECT_EQ(game.wait(start_up_limit), 1);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "game_debug.log"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "FatalError.log"));
}

TEST_F(StartupTest, NoDisplayAndNoDriverAskedForIsAFatalError)
{
    // Over ssh, say: SDL would fall back to its offscreen driver and the game would run unseen.
    GameProcess game(test_support::game_executable(), dir.path(), {"-w", "-n", "-d", "2"},
        {{"SDL_VIDEODRIVER", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, no_leak_check});
    ASSERT_TRUE(game.started());
    EXPECT_EQ(game.wait(start_up_limit), 1);
    const std::string report = dir.read("FatalError.log");
    EXPECT_EQ(report.rfind("Game terminated due to FATAL error:\nNo display found: ", 0), 0u) << report;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "game_debug.log")) << "it ends before the command line is read";
}

}  // namespace
