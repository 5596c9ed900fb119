#include "support/smoke_guns.h"

#include <chrono>

namespace test_support {

bool fire_guns_until_logged(const DemoGameRun& run, const std::string& line)
{
    const auto limit = std::chrono::steady_clock::now() + demo_run_limit;
    while (run.dir().read("game_debug.log").find(line) == std::string::npos) {
        if (std::chrono::steady_clock::now() >= limit)
            return false;
        run.script().press_key(scan::enter);
        if (!run.wait_for_new_frame([](const std::string&) { return true; }))
            return false;
    }
    return true;
}

}  // namespace test_support
