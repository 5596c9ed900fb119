/*
 * Checks that the current directory is captured whole at any depth, and that game paths with
 * backslashes become native paths below it.
 */
#include "core/working_dir.h"

#include "support/temp_dir.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace {

TEST(WorkingDir, CapturesLongDirectoriesAndBuildsNativePaths)
{
    test_support::TempDir dir;
    // Deeper than the 127 characters an old fixed buffer held.
    std::filesystem::path deep = dir.path();
    // Each name takes 28 characters with its separator, so eight add 224.
    for (int i = 0; i < 8; ++i)
        deep /= "a_rather_long_folder_name_" + std::to_string(i);
    std::filesystem::create_directories(deep);
    test_support::ScopedWorkingDir cwd(deep);

    ASSERT_EQ(working_dir_init(), 0);
    EXPECT_EQ(std::filesystem::path(working_dir), std::filesystem::current_path());
    EXPECT_GT(working_dir.size(), 127u);

    EXPECT_EQ(working_path("save\\player.sav"), working_dir + "/save/player.sav");
    // A leading backslash must not produce a second separator.
    EXPECT_EQ(working_path("\\save\\player3.sg1"), working_dir + "/save/player3.sg1");
    EXPECT_EQ(working_path(""), working_dir);
    EXPECT_EQ(native_path(working_dir + "\\gfx\\avi\\logo.avi"), working_dir + "/gfx/avi/logo.avi");

    working_dir_free();
    EXPECT_TRUE(working_dir.empty());
}

}  // namespace
