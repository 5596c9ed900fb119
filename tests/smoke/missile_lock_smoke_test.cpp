// In instant action a raider waits straight ahead of the carrier. With a missile taken (Backspace)
// and the raider picked (K), the lock on it sounds its tone. With no audio device to listen on,
// the tone is seen by the game opening its sound file the first time it plays it.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <string>
#include <thread>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"

namespace {

constexpr int lock_smoke_key_backspace = 0x0E;
constexpr int lock_smoke_key_k = 0x25;

// Names of the files opened in one folder, as they are opened.
class OpenedFiles {
public:
    explicit OpenedFiles(const std::filesystem::path& folder)
        : fd_(inotify_init1(IN_NONBLOCK)), watch_(inotify_add_watch(fd_, folder.c_str(), IN_OPEN))
    {
    }
    ~OpenedFiles() { close(fd_); }
    OpenedFiles(const OpenedFiles&) = delete;
    OpenedFiles& operator=(const OpenedFiles&) = delete;

    bool watching() const { return fd_ >= 0 && watch_ >= 0; }
    // True once the file has been opened, seen so far or before the time runs out.
    bool wait_for(const std::string& name, std::chrono::milliseconds timeout)
    {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!read_events(name)) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return true;
    }

private:
    bool read_events(const std::string& name)
    {
        alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
        for (ssize_t size = read(fd_, buffer, sizeof buffer); size > 0; size = read(fd_, buffer, sizeof buffer)) {
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && name == event->name)
                    seen_ = true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return seen_;
    }

    int fd_;
    int watch_;
    bool seen_ = false;
};

TEST(MissileLockSmoke, AMissileLockedOnTheRaiderSoundsTheTone)
{
    test_support::DemoGameRun run;
    OpenedFiles sounds(run.dir().path() / "soundfx");
    ASSERT_TRUE(sounds.watching());
    ASSERT_TRUE(run.start_at_menu() && run.start_instant_action() &&
                run.wait_for_new_frame(test_support::shows_sky_in_corners)) << run.dir().read("game_debug.log");
    EXPECT_FALSE(sounds.wait_for("BEEP10.WAV", std::chrono::milliseconds(0))) << "the tone before any lock";
    // Backspace arms the launchers and takes the first missile; K picks the nearest hostile.
    run.script().press_key(lock_smoke_key_backspace);
    run.script().press_key(lock_smoke_key_k);
    EXPECT_TRUE(sounds.wait_for("BEEP10.WAV", test_support::demo_run_limit)) << "no lock tone";
    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
