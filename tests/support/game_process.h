// Runs the real game executable as a child process for the smoke tests and benchmarks.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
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

// Waits until the file holds the text; false when the time runs out first.
bool wait_for_text(const std::filesystem::path& file, const std::string& text, std::chrono::milliseconds timeout);

// The built game and its demo data directory.
std::filesystem::path game_executable();
std::filesystem::path demo_data_dir();

}  // namespace test_support
