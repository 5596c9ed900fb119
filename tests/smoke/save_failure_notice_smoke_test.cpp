// A save that fails on leaving a game is told to the player: with the disk full, Alt+Q and yes
// return to the menu, which shows the failure over its picture where the menu it started with
// showed nothing, and the debug log does not call the profile saved. Closing the window saves as
// quitting does and shows the failure the same way before the game ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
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

struct leaving {
    const char* what;
    // Leaves the game in flight; true once the failed save is logged.
    bool (*leave)(const test_support::DemoGameRun& run);
    // Ends the run from the notice; the exit code.
    int (*quit)(test_support::DemoGameRun& run);
};

void PrintTo(const leaving& row, std::ostream* out)
{
    *out << row.what;
}

constexpr char save_failed_line[] = "Profile save failed";

const leaving leavings[] = {
    {"Alt+Q and yes",
        [](const test_support::DemoGameRun& run) {
            return run.ask_and_answer_yes({scan::alt}, scan::q, [&] {
                return run.dir().read("game_debug.log").find(save_failed_line) != std::string::npos;
            });
        },
        [](test_support::DemoGameRun& run) { return run.quit_from_menu(); }},
    {"closing the window",
        [](const test_support::DemoGameRun& run) {
            run.close_window();
            return run.wait_for_log(save_failed_line);
        },
        [](test_support::DemoGameRun& run) {
            run.script().press_key(scan::enter);
            return run.wait();
        }},
};

class SaveFailureNoticeSmoke : public testing::TestWithParam<leaving> {};

TEST_P(SaveFailureNoticeSmoke, AFailedSaveIsShownOverTheMenuPicture)
{
    test_support::DemoGameRun run;
    const std::filesystem::path disk_full = run.dir().path() / "disk_full";
    ASSERT_TRUE(run.start({"-w", "-n", "-d2"}, {{"DEEPFIELD_WRITE_FAULT_FILE", disk_full.string()}}));
    ASSERT_TRUE(run.wait_for_menu());
    const std::string plain_menu = notice_frame(run);
    ASSERT_TRUE(run.start_new_profile("Jane")) << run.dir().read("game_debug.log");

    run.dir().write("disk_full", "");
    ASSERT_TRUE(GetParam().leave(run)) << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_menu()) << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_new_frame([&](const std::string& ppm) {
        return test_support::lit_pixels(test_support::frame_pixels(plain_menu), test_support::frame_pixels(ppm),
                   notice_box, 150) >= notice_least_pixels;
    })) << "the menu shows no notice";

    const std::string log = run.dir().read("game_debug.log");
    EXPECT_EQ(log.find(" saved status("), std::string::npos) << log;
    EXPECT_NE(log.find(" not saved, status("), std::string::npos) << log;
    std::filesystem::remove(disk_full);
    EXPECT_EQ(GetParam().quit(run), 0);
}

INSTANTIATE_TEST_SUITE_P(DemoGame, SaveFailureNoticeSmoke, testing::ValuesIn(leavings));

}  // namespace
