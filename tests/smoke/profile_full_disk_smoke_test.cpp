// An intact profile resumes on a disk with no room for its working save: the first run leaves a
// new profile's game for the menu, which saves it; the next run starts with the disk full, takes
// the profile as whole (its world save held in memory, as the debug log says), builds the world
// from it and runs frames, and ends with code 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/demo_game_run.h"

namespace {

namespace scan = test_support::scan;

TEST(ProfileFullDiskSmoke, AnIntactProfileResumesWithNoRoomForItsWorkingSave)
{
    test_support::DemoGameRun run;
    ASSERT_TRUE(run.start_at_menu());
    ASSERT_TRUE(run.start_new_profile("Jane")) << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.ask_and_answer_yes({scan::alt}, scan::q,
        [&] { return run.dir().read("game_debug.log").find("saving ") != std::string::npos; }))
        << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_menu()) << run.dir().read("game_debug.log");
    ASSERT_EQ(run.quit_from_menu(), 0);

    // The working save the last run deleted must be written again, which the full disk refuses.
    const std::filesystem::path disk_full = run.dir().path() / "disk_full";
    run.dir().write("disk_full", "");
    ASSERT_TRUE(run.start({"-w", "-n", "-d2"}, {{"DEEPFIELD_WRITE_FAULT_FILE", disk_full.string()}}));
    ASSERT_TRUE(run.wait_for_menu()) << run.dir().read("game_debug.log");
    run.script().press_key(scan::l);
    ASSERT_TRUE(run.wait_for_log("Leaving restart()")) << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_log("after elapse_time")) << "no frame ran after the resume";
    const std::string log = run.dir().read("game_debug.log");
    EXPECT_NE(log.find("the world save could not be written and is kept in memory"), std::string::npos) << log;
    EXPECT_NE(log.find("Loaded "), std::string::npos) << log;
    EXPECT_EQ(log.find("Starting at WP"), std::string::npos) << "the scenario start ran instead of the save";
    std::filesystem::remove(disk_full);
    EXPECT_EQ(run.terminate(), 0);
}

}  // namespace
