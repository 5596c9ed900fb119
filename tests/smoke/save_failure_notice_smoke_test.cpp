// A save that fails on leaving a game is told to the player: with the disk full, Alt+Q and yes
// return to the menu, which shows the failure over its picture where the menu it started with
// showed nothing, and the debug log does not call the profile saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"

namespace {

namespace scan = test_support::scan;

// The middle of the menu at 1024 x 768, where the notice stands; the menu's choices run along
// the bottom edge.
constexpr test_support::FrameBox notice_box{112, 344, 912, 424};
// A notice's letters light many pixels of the box; the same picture under them lights none.
constexpr size_t notice_least_pixels = 200;

std::string notice_frame(const test_support::DemoGameRun& run)
{
    std::string frame;
    run.wait_for_frame([&](const std::string& ppm) {
        frame = ppm;
        return true;
    });
    return frame;
}

TEST(SaveFailureNoticeSmoke, AFailedLeaveSaveIsShownOnTheMenu)
{
    test_support::DemoGameRun run;
    const std::filesystem::path disk_full = run.dir().path() / "disk_full";
    ASSERT_TRUE(run.start({"-w", "-n", "-d2"}, {{"DEEPFIELD_WRITE_FAULT_FILE", disk_full.string()}}));
    ASSERT_TRUE(run.wait_for_menu());
    const std::string plain_menu = notice_frame(run);
    ASSERT_TRUE(run.start_new_profile("Jane")) << run.dir().read("game_debug.log");

    run.dir().write("disk_full", "");
    ASSERT_TRUE(run.ask_and_answer_yes({scan::alt}, scan::q,
        [&] { return run.dir().read("game_debug.log").find("Profile save failed") != std::string::npos; }))
        << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_menu()) << run.dir().read("game_debug.log");
    std::string told_menu;
    ASSERT_TRUE(run.wait_for_new_frame([&](const std::string& ppm) {
        told_menu = ppm;
        return test_support::lit_pixels(test_support::frame_pixels(plain_menu), test_support::frame_pixels(ppm),
                   notice_box, 150) >= notice_least_pixels;
    })) << "the menu shows no notice";

    const std::string log = run.dir().read("game_debug.log");
    EXPECT_EQ(log.find(" saved status("), std::string::npos) << log;
    EXPECT_NE(log.find(" not saved, status("), std::string::npos) << log;
    std::filesystem::remove(disk_full);
    EXPECT_EQ(run.quit_from_menu(), 0);
}

}  // namespace
