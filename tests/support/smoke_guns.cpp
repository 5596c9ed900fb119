/*
 * Plays the gun controls by key presses and judges the result from outside, by a sound file being
 * opened or by lines in the debug log.
 */
#include "support/smoke_guns.h"

#include <chrono>

namespace test_support {

namespace {

constexpr int guns_key_backspace = 0x0E;
constexpr int guns_key_k = 0x25;

}  // namespace

bool pick_enemy_ahead(const DemoGameRun& run, OpenedFiles& sounds)
{
    run.script().press_key(guns_key_backspace);
    run.script().press_key(guns_key_k);
    return sounds.wait_for("BEEP10.WAV", demo_run_limit);
}

size_t count_lines(const std::string& text, const std::string& line)
{
    size_t count = 0;
    // Matches do not overlap, and the text sought must not be empty, as the search advances by its
    // length.
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size()))
        ++count;
    return count;
}

bool fire_guns_until_logged(const DemoGameRun& run, const std::string& line, size_t times)
{
    const auto limit = std::chrono::steady_clock::now() + demo_run_limit;
    // Lines logged before the call count too, so enough of them means no shot.
    while (count_lines(run.dir().read("game_debug.log"), line) < times) {
        if (std::chrono::steady_clock::now() >= limit)
            return false;
        run.script().press_key(scan::enter);
        if (!run.wait_for_new_frame([](const std::string&) { return true; }))
            return false;
    }
    return true;
}

}  // namespace test_support
