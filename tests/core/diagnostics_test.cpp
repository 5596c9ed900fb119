/*
 * Checks what is left on disk and in the exit code when the game reports a fatal error, and the
 * form of the time text. The fixture gives each test its own working directory, because the logs
 * are opened by bare name. Exits run in a child process, so the test reads the child's files
 * afterwards.
 */
#include <gtest/gtest.h>

#include "core/diagnostics.h"
#include "support/temp_dir.h"

namespace {

class FatalTest : public testing::Test {
protected:
    // Closes the log while its directory still exists, since members are destroyed after this.
    void TearDown() override { close_debug_log(); }

    test_support::TempDir dir;
    // Needs dir's path, so it must stay declared after dir.
    test_support::ScopedWorkingDir cwd{dir.path()};
};

TEST_F(FatalTest, ReportRewritesTheLogWithTheLastErrorOnly)
{
    dir.write("FatalError.log", "File SYSTEMS.INI authenticity verification failed\n");
    report_fatal_error("first");
    report_fatal_error("Cannot load data/LANGUAGE.LNG");
    EXPECT_EQ(dir.read("FatalError.log"), "Game terminated due to FATAL error:\nCannot load data/LANGUAGE.LNG\n");
}

TEST_F(FatalTest, AllocationFailureExitsWithCode10AndReportsThePlace)
{
    open_debug_log();
    ASSERT_NE(debug_log, nullptr);
    EXPECT_EXIT(alloc_failed(".\\game_main", 545), testing::ExitedWithCode(10), "");
    EXPECT_EQ(dir.read("FatalError.log"),
        "Game terminated due to FATAL error:\nMemory allocation failed at .\\game_main, line 545\n\n");
    // The debug log has the line from before the shutdown closed it.
    EXPECT_EQ(dir.read("game_debug.log").rfind("Memory allocation failed at .\\game_main, line 545\n", 0), 0u);
}

TEST_F(FatalTest, AllocationFailureWithoutAPlaceStillEndsTheProcess)
{
    EXPECT_EXIT(alloc_failed(nullptr, 12), testing::ExitedWithCode(10), "");
    // With a null place the exit code is still 10, but no report is written.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "FatalError.log"));
}

TEST_F(FatalTest, DebugLogIsReplacedAndUnbuffered)
{
    dir.write("game_debug.log", "previous run\n");
    open_debug_log();
    ASSERT_NE(debug_log, nullptr);
    std::fputs("line\n", debug_log);
    // Unbuffered: the line is on disk before the file is closed.
    EXPECT_EQ(dir.read("game_debug.log"), "line\n");
    close_debug_log();
    EXPECT_EQ(debug_log, nullptr);
}

TEST(CurrentTime, HasTheStandard24CharacterForm)
{
    const std::string text = current_time_text();
    // As in "Thu Jan  1 00:00:00 1970", with no newline at the end.
    ASSERT_EQ(text.size(), 24u);
    EXPECT_EQ(text[3], ' ');
    EXPECT_EQ(text[7], ' ');
    EXPECT_EQ(text[13], ':');
    EXPECT_EQ(text[16], ':');
}

}  // namespace
