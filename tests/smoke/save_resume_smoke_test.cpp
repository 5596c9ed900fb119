// The saved world in the real program: a new profile's game is left for the menu, which writes
// the save; the next run resumes the profile and rebuilds the world from that save. In that run
// the disk fills up during a quick save: the old files stay, and the run after it resumes the
// old save.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "support/demo_game_run.h"

namespace {

namespace scan = test_support::scan;

// The demo mission's one-off alarm.
constexpr const char* alarm = "Signalling user event 1";

// The demo mission with its alarm due a game minute in rather than half an hour: a loaded
// machine may take longer than the run's limit to draw the frames of half an hour.
bool play_demo_mission_with_early_alarm(const test_support::DemoGameRun& run, std::string& error)
{
    std::string source = test_support::read_file(std::filesystem::path(DEEPFIELD_SOURCE_DIR) / "data/missions/DEMO.mission");
    const std::string due = "signal key=SIG_ALARM due=30";
    const size_t at = source.find(due);
    if (at == std::string::npos) {
        error = "the demo mission has no \"" + due + "\"";
        return false;
    }
    source.replace(at, due.size(), "signal key=SIG_ALARM due=1");
    return run.play_mission(source, test_support::is_career_stem, error);
}

// The log holds a line that starts and ends with these texts.
bool logs_line(const std::string& log, const std::string& start, const std::string& end)
{
    for (size_t at = 0; at < log.size();) {
        const size_t eol = std::min(log.find('\n', at), log.size());
        const std::string line = log.substr(at, eol - at);
        if (line.starts_with(start) && line.ends_with(end))
            return true;
        at = eol + 1;
    }
    return false;
}

bool logged(const test_support::DemoGameRun& run, const std::string& text)
{
    return run.dir().read("game_debug.log").find(text) != std::string::npos;
}

// The file of the save folder with that extension (the profile's number is the game's choice);
// empty when there is none.
std::filesystem::path saved_file(const test_support::DemoGameRun& run, const std::string& extension)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(run.dir().path() / "save", error)) {
        if (entry.path().extension() == extension)
            return entry.path();
    }
    return {};
}

// Ctrl+Shift+G asks for the quick save.
bool quick_save(const test_support::DemoGameRun& run, const std::function<bool()>& done)
{
    return run.ask_and_answer_yes({scan::ctrl, scan::shift}, scan::g, done);
}

// From the main menu, L resumes the profile: the world comes from the save, not from the
// scenario, and frames run.
void expect_resumed_from_save(test_support::DemoGameRun& run)
{
    run.script().press_key(scan::l);
    ASSERT_TRUE(run.wait_for_log("Leaving restart()")) << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_log("after elapse_time")) << "no frame ran after the resume";
    const std::string log = run.dir().read("game_debug.log");
    EXPECT_TRUE(logs_line(log, "Loaded ", "save/player.sav")) << log;
    EXPECT_EQ(log.find("Starting at WP"), std::string::npos) << "the scenario start ran again";
}

TEST(SaveResumeSmoke, TheMenuWritesTheSaveAndTheNextRunResumesFromIt)
{
    test_support::DemoGameRun run;
    std::string error;
    ASSERT_TRUE(play_demo_mission_with_early_alarm(run, error)) << error;
    ASSERT_TRUE(run.start_at_menu({"-w", "-n", "-d2", "-opt_cheats_on"}));

    ASSERT_TRUE(run.start_new_profile("Jane")) << run.dir().read("game_debug.log");
    // The alarm fires once; spent, it stays out of the saved event queue. Shift+T moves the clock
    // on to the alarm's minute rather than the run waiting out the half minute before it.
    run.script().key_down(scan::shift);
    run.script().press_key(scan::t);
    run.script().key_up(scan::shift);
    ASSERT_TRUE(run.wait_for_log(alarm)) << run.dir().read("game_debug.log");

    // Alt+Q asks whether to leave; yes goes back to the menu, which saves the world.
    ASSERT_TRUE(run.ask_and_answer_yes({scan::alt}, scan::q, [&] { return logged(run, "saving "); }))
        << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_menu()) << run.dir().read("game_debug.log");
    const std::string first_log = run.dir().read("game_debug.log");
    EXPECT_TRUE(logs_line(first_log, "saving ", "save/player.sav")) << first_log;
    EXPECT_EQ(run.quit_from_menu(), 0);
    EXPECT_EQ(run.fatal_report(), "");
    const std::filesystem::path profile = saved_file(run, ".sgd");
    ASSERT_FALSE(profile.empty()) << "no profile file";
    const std::string left_profile = test_support::read_file(profile);

    // The next run resumes the profile; its clock runs on without firing the spent alarm again.
    const std::filesystem::path disk_full = run.dir().path() / "disk_full";
    ASSERT_TRUE(run.start({"-w", "-n", "-d2"}, {{"DEEPFIELD_WRITE_FAULT_FILE", disk_full.string()}}));
    ASSERT_TRUE(run.wait_for_menu());
    ASSERT_NO_FATAL_FAILURE(expect_resumed_from_save(run));
    const std::string log = run.dir().read("game_debug.log");
    const std::string resumed = log.substr(log.find("Leaving restart()"));
    EXPECT_EQ(resumed.find(alarm), std::string::npos) << resumed;

    // A quick save, then one while the disk is full: the slot keeps the first, and the leave save
    // that the end of the run tries fails too, leaving the profile as the first run left it.
    ASSERT_TRUE(quick_save(run, [&] { return !saved_file(run, ".sg9").empty(); })) << run.dir().read("game_debug.log");
    const std::filesystem::path slot = saved_file(run, ".sg9");
    const std::string first_quick_save = test_support::read_file(slot);
    run.dir().write("disk_full", "");
    EXPECT_TRUE(quick_save(run, [&] { return logged(run, "Could not save "); })) << run.dir().read("game_debug.log");
    // Closing the window shows the failed save over the menu until a key is pressed, then quits.
    run.close_window();
    EXPECT_TRUE(run.wait_for_log("Profile save failed")) << run.dir().read("game_debug.log");
    run.script().press_key(scan::enter);
    EXPECT_EQ(run.wait(), 0);
    EXPECT_EQ(test_support::read_file(slot), first_quick_save);
    EXPECT_EQ(test_support::read_file(profile), left_profile);
    EXPECT_EQ(run.fatal_report(), "Error saving profile\n");

    // With room again, the next start resumes the save the first run left.
    std::filesystem::remove(disk_full);
    ASSERT_TRUE(run.start_at_menu());
    ASSERT_NO_FATAL_FAILURE(expect_resumed_from_save(run));
    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "") << "the resume went wrong";
}

}  // namespace
