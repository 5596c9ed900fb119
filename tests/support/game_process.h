// Runs the real game executable as a child process for the smoke tests and benchmarks.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace test_support {

struct EnvSetting {
    std::string name;
    std::string value;  // empty: removed from the environment
};

class GameProcess {
public:
    // Starts the executable in the working directory with the arguments and environment changes.
    GameProcess(const std::filesystem::path& executable, const std::filesystem::path& working_dir,
        const std::vector<std::string>& arguments, const std::vector<EnvSetting>& environment = {});
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool started() const { return pid_ > 0; }
    void signal(int signal_number) const;
    // The exit code, -1 when it did not exit within the time (it is then killed), or
    // 128 + the signal that ended it.
    int wait(std::chrono::milliseconds timeout);

private:
    pid_t pid_ = -1;
};

// Input for the running game through its test hook (DEEPFIELD_INPUT_SCRIPT): each call appends
// one line to the script file, which the game reads at its next message pump. A press or a release
// ends what one pump reads, so a key pressed and released by two calls is seen held for a pass.
class InputScript {
public:
    // Starts an empty script file.
    explicit InputScript(std::filesystem::path file);

    // The environment setting that hands the script to the game.
    EnvSetting environment() const;

    void key_down(int key) const;  // system key code (set-1 scan code, + 0x80 extended)
    void key_up(int key) const;
    void press_key(int key) const;  // down, then up
    void type(const std::string& text) const;
    void mouse_move(int x, int y) const;  // client pixels
    void mouse_down(int x, int y) const;  // left button
    void mouse_up(int x, int y) const;
    void click(int x, int y) const;  // move, down, up

private:
    void append(const std::string& line) const;

    std::filesystem::path file_;
};

// Waits until the file holds the text; false when the time runs out first.
bool wait_for_text(const std::filesystem::path& file, const std::string& text, std::chrono::milliseconds timeout);

// The built game and its demo data directory.
std::filesystem::path game_executable();
std::filesystem::path demo_data_dir();

class TempDir;

// Copies the named files of a demo data folder into the same folder below `data`.
void copy_demo_files(const TempDir& data, const std::filesystem::path& folder,
    std::initializer_list<const char*> files);

}  // namespace test_support
