// A run of the real program on a fresh copy of the demo data: headless, with its frame dump and
// an input script, as every front-end smoke test starts it.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "support/game_process.h"
#include "support/temp_dir.h"

namespace test_support {

// Long enough for a start under the sanitizers on a loaded machine; only a failing run waits it out.
inline constexpr std::chrono::seconds demo_run_limit{180};

// Set-1 scan codes of the keys the smoke tests press.
namespace scan {
inline constexpr int escape = 0x01;
inline constexpr int q = 0x10;
inline constexpr int r = 0x13;
inline constexpr int t = 0x14;
inline constexpr int y = 0x15;
inline constexpr int i = 0x17;
inline constexpr int o = 0x18;
inline constexpr int enter = 0x1C;
inline constexpr int ctrl = 0x1D;
inline constexpr int s = 0x1F;
inline constexpr int g = 0x22;
inline constexpr int l = 0x26;
inline constexpr int shift = 0x2A;
inline constexpr int v = 0x2F;
inline constexpr int n = 0x31;
inline constexpr int alt = 0x38;
inline constexpr int f1 = 0x3B;
inline constexpr int f10 = 0x44;
}  // namespace scan

// The line of a debug log that holds the text, "" when none does.
std::string log_line(const std::string& log, const std::string& part);

// The scenario stems a new profile's career starts with (instant action's own are left out).
inline bool is_career_stem(const std::string& stem)
{
    return stem.find('_') != std::string::npos && stem.rfind("IA_", 0) != 0;
}

// A mission object that, out of play in nulspace, gives the pilot of a new profile a craft of the
// class CRAFT_CLASS in Sol. The mission defines NULSPACE (0), SOL (1), DIRECTOR and CRAFT_CLASS
// (the class's registry position + 1: 13 for the interceptor, 14 for the bomber).
inline constexpr const char* craft_in_sol_director = R"(object DIRECTOR region=NULSPACE type=4 levels=100,100,100,100 race=0 side=0
texts "" "" "Director" "" ""
  section 0
  on_start
    set_craft CRAFT_CLASS
    set_region SOL 0 0 -1.0 -1.0 0 0
end
)";

// A mission object in Sol that sleeps `wake_ms` into the mission, then runs the action once: at
// 8000 the pilot's launch (whose end sets the throttle again) is over. `define` and `type` are
// names the mission defines; the debug log shows "<name>:<the action's first word>".
std::string sleeper_in_sol(const std::string& define, const std::string& type, const std::string& name, int wake_ms,
    const std::string& action);

// The sleeper whose "Cue:nop" tells the test to stop the craft; the mission defines CUE and
// CARGO_CONTAINER (37).
std::string stop_cue_in_sol();

class DemoGameRun {
public:
    // Copies the demo data; nothing runs yet, so a test may change the files first.
    DemoGameRun();

    // Assembles the mission source and writes it over the mission files of every scenario stem
    // the test picks; false with the error when it does not assemble or a file cannot be written.
    bool play_mission(const std::string& source, const std::function<bool(const std::string& stem)>& picks,
        std::string& error) const;

    const TempDir& dir() const { return dir_; }
    const std::filesystem::path& dump() const { return dump_; }
    // The script of the current run (valid after start).
    const InputScript& script() const { return *script_; }

    // Starts the program in the directory with a fresh input script and debug log. A run
    // started again after the last one ended sees the other files the last one wrote.
    bool start(const std::vector<std::string>& arguments = {"-w", "-n", "-d2"},
        const std::vector<EnvSetting>& environment = {});
    // Starts and waits for the main menu picture.
    bool start_at_menu(const std::vector<std::string>& arguments = {"-w", "-n", "-d2"});

    // Forgets the frame dumped so far and waits for a new one that passes the test.
    bool wait_for_new_frame(const std::function<bool(const std::string& ppm)>& test) const;
    // Waits for the dumped frame (the one there now counts) to pass the test.
    bool wait_for_frame(const std::function<bool(const std::string& ppm)>& test) const;
    // The second frame dumped from now on, into `frame`: the input written before the call is read
    // at a pump between two frames, so this is the first frame sure to show what it did.
    bool wait_for_frame_after_input(std::string& frame) const;
    // A left click as a hand gives it, for what reads the button once a frame: the button is held
    // until a frame has seen the press, and released until a frame has seen the release. False
    // when the frames stop.
    bool click_seen(int x, int y) const;
    // The key pressed with the modifier held until a new frame passes the test. False when none
    // does.
    bool press_with(int modifier, int key, const std::function<bool(const std::string& ppm)>& shown) const;
    bool wait_for_menu() const;
    bool wait_for_log(const std::string& text, std::chrono::milliseconds limit = demo_run_limit) const;

    // From the main menu: R, the first empty profile place, the name typed and OK, then the first
    // scenario accepted; true once the world has been built ("Leaving restart()").
    bool start_new_profile(const std::string& name) const;
    // Its two halves, for a test that fills in more of the form between them: R, the first empty
    // place and the name typed (false when the page did not show); then OK and the first scenario.
    bool open_new_profile_form(const std::string& name) const;
    bool accept_new_profile() const;
    // From the main menu: I and its first scenario accepted; true once the world has been built.
    bool start_instant_action() const;
    // In flight: the key, with the modifiers held, asks a question, which is answered only once it
    // waits on the comm panel: Y is pressed again every two seconds until `done` holds, the
    // modifiers held until then (Y reads as yes with any modifier). False when the time runs out.
    bool ask_and_answer_yes(std::initializer_list<int> modifiers, int key, const std::function<bool()>& done) const;
    // In flight: F1 hides the cockpit and the debug lines about the viewed craft, F10 looks at the
    // target (named as the debug log names it) from a few of its radii; the frame is the second
    // drawn after the view changed.
    bool view_target_from_outside(const std::string& target, std::string& frame) const;

    // Q on the main menu; the exit code.
    int quit_from_menu();
    // The termination signal, which the game takes as the window's close; does not wait.
    void close_window() const;
    // The window's close; the exit code.
    int terminate();
    // The exit code of a run that ends by itself.
    int wait();

    // The fatal report ("" when the runs wrote none).
    std::string fatal_report() const { return dir_.read("FatalError.log"); }

private:
    // On the scenario page: the first scenario and OK.
    bool accept_first_scenario() const;

    TempDir dir_;
    std::filesystem::path dump_;
    std::unique_ptr<InputScript> script_;
    std::unique_ptr<GameProcess> game_;
};

}  // namespace test_support
