// The terrain engine reads its definition files while the game starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/demo_data_copy.h"
#include "support/game_process.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

TEST(TerrainStartup, ADataCopyWithoutThePlanetFileEndsTheStartWithItsMessage)
{
    const test_support::TempDir dir;
    test_support::copy_demo_data(dir.path());
    // remove() returns false when there was nothing to delete, so a copy that never held the file
    // stops the test here.
    ASSERT_TRUE(std::filesystem::remove(dir.path() / "data" / "terrain" / "ptedefs.ini"));
    // The shell keeps the game's standard error in a file.
    const std::string command =
        "exec '" + test_support::game_executable().string() + "' -w -n -d 1 2> terrain_stderr.txt";
    // Because of exec the game replaces the shell, and the status waited for is its own. Leak
    // detection is off since a leak report at exit could change that status.
    test_support::GameProcess game("/bin/sh", dir.path(), {"-c", command}, {{"ASAN_OPTIONS", "detect_leaks=0"}});
    ASSERT_TRUE(game.started());
    EXPECT_EQ(game.wait(120s), 1);
    EXPECT_NE(dir.read("terrain_stderr.txt").find("PTE2 Error Cannot find file ptedefs.ini"), std::string::npos)
        << dir.read("terrain_stderr.txt");
    const std::string log = dir.read("game_debug.log");
    EXPECT_NE(log.find("Initializing PTE4"), std::string::npos) << log;
    // An empty log would pass this check too; the one before it proves that the start got as far
    // as the terrain engine.
    EXPECT_EQ(log.find("init() completed"), std::string::npos);
}

}  // namespace
