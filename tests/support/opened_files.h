// The files the running game opens in one folder, seen through inotify: a smoke test learns that
// the game played a sound (it opens the file the first time) without an audio device to listen on.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace test_support {

class OpenedFiles {
public:
    explicit OpenedFiles(const std::filesystem::path& folder);
    ~OpenedFiles();
    OpenedFiles(const OpenedFiles&) = delete;
    OpenedFiles& operator=(const OpenedFiles&) = delete;

    bool watching() const { return fd_ >= 0 && watch_ >= 0; }
    // True once the file has been opened, seen so far or before the time runs out.
    bool wait_for(const std::string& name, std::chrono::milliseconds timeout);

private:
    bool read_events(const std::string& name);

    int fd_;
    int watch_;
    bool seen_ = false;
};

}  // namespace test_support
