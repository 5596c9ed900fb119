/*
 * Drives one run of the game from a test through files in a temporary folder: commands go out in
 * the input script, and answers come back by waiting on the frame dump and the debug log. start
 * replaces the script and the process, so play_mission and other changes to the data belong before
 * it and the input calls after it. The front-end helpers put a wait between their steps, so that a
 * click is not sent before the page it is meant for shows. A wait that runs out answers false, and
 * the helpers pass that on.
 */
#include "support/demo_game_run.h"

#include <csignal>
#include <thread>

#include "support/demo_data_copy.h"
#include "support/frame_picture.h"
#include "tools/data_writers/file_image.h"
#include "tools/data_writers/mission_source.h"

namespace test_support {

namespace {

// The software GL driver leaks a little at exit from a library it has already unloaded, where no
// suppression can name it; the game's own leaks are checked by the unit tests.
const EnvSetting demo_run_no_leak_check{"ASAN_OPTIONS", "detect_leaks=0"};

}  // namespace

std::string log_line(const std::string& log, const std::string& part)
{
    const size_t at = log.find(part);
    if (at == std::string::npos)
        return "";
    // Searching back from the match finds the newline before it; none means the match is on the
    // first line. For "a\nbcd\ne" and "c" the match is at 3, the newline at 1, so the line starts
    // at 2 and ends before the newline at 5: "bcd".
    const size_t start = log.rfind('\n', at);
    const size_t from = start == std::string::npos ? 0 : start + 1;
    // On a last line with no newline the count comes from npos and is far too large, which substr
    // cuts to the end of the log.
    return log.substr(from, log.find('\n', at) - from);
}

std::string sleeper_in_sol(const std::string& define, const std::string& type, const std::string& name, int wake_ms,
    const std::string& action)
{
    return "object " + define + " region=SOL type=" + type + " levels=100,100,100,100 race=0 side=0\n" +
           "texts \"\" \"\" \"" + name + "\" \"\" \"\"\n" +
           "  move_begin " + std::to_string(wake_ms) + " 11\n"
           "  move_end\n"
           "  section 0\n"
           "  on_first_update\n"
           "    " + action + "\n"
           "end\n";
}

std::string stop_cue_in_sol()
{
    // Gives an object that starts "object CUE region=SOL type=CARGO_CONTAINER" and sleeps with
    // "move_begin 8000 11".
    return sleeper_in_sol("CUE", "CARGO_CONTAINER", "Cue", 8000, "nop");
}

// dump_ is built from dir_, so dir_ has to stay declared before it in the class.
DemoGameRun::DemoGameRun() : dump_(dir_.path() / "frame.ppm")
{
    // The copy comes first, so that the settings file written after it is the one that stands.
    copy_demo_data(dir_.path());
    // On the software GL driver a frame through the HDR chain takes several times as long, and the
    // chain tints the HUD the runs read back: they draw without it unless they write their own
    // settings (the flight-frame run turns it on).
    dir_.write("trconfig.ini", "[config]\nHDRLighting=false\n");
}

bool DemoGameRun::play_mission(const std::string& source, const std::function<bool(const std::string& stem)>& picks,
    std::string& error) const
{
    mission_images mission;
    // Assembled once, before a file is touched: source that does not assemble leaves the folder as
    // it was.
    if (!assemble_mission(source, mission, error))
        return false;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path() / "data" / "missions")) {
        const std::string stem = entry.path().stem().string();
        // The extension is compared with its case, and only existing .MIS files lead to a write.
        // Should picks accept none of them, nothing is written and the answer is still true.
        if (entry.path().extension() != ".MIS" || !picks(stem))
            continue;
        const std::filesystem::path base = entry.path().parent_path() / stem;
        // Both images go under the one stem, so a picked A_1.MIS has A_1.MIS and A_1.DAT written.
        // A failure stops the loop and leaves the stems already written in place.
        if (!write_file_image(base.string() + ".MIS", mission.mission) ||
            !write_file_image(base.string() + ".DAT", mission.strings)) {
            error = "cannot write " + base.string();
            return false;
        }
    }
    return true;
}

bool DemoGameRun::start(const std::vector<std::string>& arguments, const std::vector<EnvSetting>& environment)
{
    game_.reset();
    script_ = std::make_unique<InputScript>(dir_.path() / "input.txt");
    std::vector<EnvSetting> settings{demo_run_no_leak_check, script_->environment(), {"DEEPFIELD_FRAME_DUMP", dump_.string()}};
    settings.insert(settings.end(), environment.begin(), environment.end());
    // The waits accept what is already there, so a frame or a "Leaving restart()" line left by the
    // last run would pass for this one's. Removing a file that does not exist is no error, as on
    // the first start.
    std::filesystem::remove(dump_);
    std::filesystem::remove(dir_.path() / "game_debug.log");
    game_ = std::make_unique<GameProcess>(game_executable(), dir_.path(), arguments, settings);
    return game_->started();
}

bool DemoGameRun::start_at_menu(const std::vector<std::string>& arguments)
{
    return start(arguments) && wait_for_menu();
}

bool DemoGameRun::wait_for_new_frame(const std::function<bool(const std::string& ppm)>& test) const
{
    std::filesystem::remove(dump_);
    return wait_for_frame(test);
}

bool DemoGameRun::wait_for_frame(const std::function<bool(const std::string& ppm)>& test) const
{
    return test_support::wait_for_frame(dump_, demo_run_limit, test);
}

bool DemoGameRun::wait_for_menu() const
{
    return shows_menu_picture(wait_for_menu_picture(dump_, demo_run_limit));
}

bool DemoGameRun::wait_for_log(const std::string& text, std::chrono::milliseconds limit) const
{
    return wait_for_text(dir_.path() / "game_debug.log", text, limit);
}

bool DemoGameRun::wait_for_frame_after_input(std::string& frame) const
{
    // Two rounds, each of which removes the dump first. The first frame may have been under way
    // when the input was written; the second overwrites it in `frame`.
    for (int drawn = 0; drawn < 2; ++drawn)
        if (!wait_for_new_frame([&frame](const std::string& ppm) {
                frame = ppm;
                // A dump that reads as zero pixels wide does not count as a frame, and the wait
                // goes on.
                return frame_pixels(ppm).width != 0;
            }))
            return false;
    return true;
}

bool DemoGameRun::click_seen(int x, int y) const
{
    // The picture itself is not used; the waits only keep the press and the release from falling
    // between the same two frames.
    std::string frame;
    script_->mouse_move(x, y);
    script_->mouse_down(x, y);
    if (!wait_for_frame_after_input(frame))
        return false;
    script_->mouse_up(x, y);
    return wait_for_frame_after_input(frame);
}

bool DemoGameRun::press_with(int modifier, int key, const std::function<bool(const std::string& ppm)>& shown) const
{
    script_->key_down(modifier);
    script_->press_key(key);
    // The result is kept rather than returned at once, so that the modifier is let go after a
    // failed wait too.
    const bool seen = wait_for_new_frame(shown);
    script_->key_up(modifier);
    return seen;
}

bool DemoGameRun::view_target_from_outside(const std::string& target, std::string& frame) const
{
    script_->press_key(scan::f1);
    script_->press_key(scan::f10);
    // The log line tells which target is viewed, which a picture cannot; the frames are counted
    // only after it.
    return wait_for_log("External view of " + target) && wait_for_frame_after_input(frame);
}

bool DemoGameRun::start_new_profile(const std::string& name) const
{
    return open_new_profile_form(name) && accept_new_profile();
}

bool DemoGameRun::open_new_profile_form(const std::string& name) const
{
    script_->press_key(scan::r);
    if (!wait_for_frame(shows_front_end_page))
        return false;
    script_->click(132, 170);
    script_->type(name);
    return true;
}

bool DemoGameRun::accept_new_profile() const
{
    script_->click(134, 704);
    // The form on screen is a front-end page itself, so its old frame would pass at once; only a
    // frame dumped after the click will do.
    if (!wait_for_new_frame(shows_front_end_page))
        return false;
    return accept_first_scenario();
}

bool DemoGameRun::start_instant_action() const
{
    script_->press_key(scan::i);
    return wait_for_frame(shows_front_end_page) && accept_first_scenario();
}

bool DemoGameRun::ask_and_answer_yes(std::initializer_list<int> modifiers, int key,
    const std::function<bool()>& done) const
{
    constexpr auto poll = std::chrono::milliseconds(100);
    constexpr auto answer_every = std::chrono::seconds(2);
    for (const int modifier : modifiers)
        script_->key_down(modifier);
    script_->press_key(key);
    bool answered = false;
    // Each Y is followed by up to 20 checks 100 ms apart, which makes 2 seconds, and the 180
    // second limit allows 90 such rounds. Only the sleeps are counted, so the time `done` takes
    // comes on top. Multiplying 0 by poll gives the counters a duration type.
    for (auto waited = 0 * poll; !answered && waited < demo_run_limit;) {
        script_->press_key(scan::y);
        for (auto step = 0 * poll; !answered && step < answer_every; step += poll, waited += poll) {
            answered = done();
            if (!answered)
                std::this_thread::sleep_for(poll);
        }
    }
    // Reached on success and on timeout alike, so no modifier stays held for the input that
    // follows.
    for (const int modifier : modifiers)
        script_->key_up(modifier);
    return answered;
}

bool DemoGameRun::accept_first_scenario() const
{
    script_->click(150, 146);  // on the first scenario's file name
    script_->click(150, 705);
    return wait_for_log("Leaving restart()");
}

int DemoGameRun::quit_from_menu()
{
    script_->press_key(scan::q);
    return wait();
}

void DemoGameRun::close_window() const
{
    game_->signal(SIGTERM);
}

int DemoGameRun::terminate()
{
    close_window();
    return wait();
}

int DemoGameRun::wait()
{
    return game_->wait(demo_run_limit);
}

}  // namespace test_support
