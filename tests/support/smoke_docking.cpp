/*
 * Drives a running game with key presses and takes a line in its debug log as proof of docking.
 * Each try selects the target again; a missing frame ends the whole attempt, while a docking wait
 * that runs out leads to the next try.
 */
#include "support/smoke_docking.h"

#include <chrono>
#include <string>
#include <thread>

namespace test_support {

namespace {

constexpr int docking_key_d = 0x20;
constexpr int docking_tries = 4;
constexpr int docking_frames_per_key = 12;
constexpr std::chrono::seconds docking_wait{30};
constexpr const char* docking_line = "Initializing frontend with 5";

bool docking_logged_within(const DemoGameRun& run, std::chrono::seconds within)
{
    const auto deadline = std::chrono::steady_clock::now() + within;
    for (;;) {
        // The log is read before the clock is checked, so it is searched at least once, and from
        // its beginning each time.
        if (run.dir().read("game_debug.log").find(docking_line) != std::string::npos)
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

}  // namespace

bool dock_with_target_keys(const DemoGameRun& run, std::initializer_list<int> target_keys)
{
    const auto any_frame = [](const std::string& ppm) { return !ppm.empty(); };
    for (int attempt = 0; attempt < docking_tries; ++attempt) {
        for (const int key : target_keys) {
            run.script().press_key(key);
            for (int frame = 0; frame < docking_frames_per_key; ++frame) {
                if (!run.wait_for_new_frame(any_frame))
                    return false;
            }
        }
        run.script().key_down(scan::alt);
        run.script().press_key(docking_key_d);
        const bool docked = docking_logged_within(run, docking_wait);
        // Alt is released on success and failure alike, or it would modify the next try's target
        // keys.
        run.script().key_up(scan::alt);
        if (docked)
            return true;
    }
    return false;
}

}  // namespace test_support
