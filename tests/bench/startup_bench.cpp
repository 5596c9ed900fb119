// Time from starting the real program to the end of its start-up sequence, headless on the demo data.
#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdlib>

#include "support/game_process.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

void BM_StartupToTopLoop(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const test_support::TempDir dir;
    std::filesystem::copy(test_support::demo_data_dir(), dir.path(), std::filesystem::copy_options::recursive);
    for (auto _ : state) {
        std::filesystem::remove(dir.path() / "game_debug.log");
        test_support::GameProcess game(test_support::game_executable(), dir.path(), {"-w", "-n", "-d1"},
            {{"ASAN_OPTIONS", "detect_leaks=0"}});
        if (!test_support::wait_for_text(dir.path() / "game_debug.log", "init() completed", 60s)) {
            state.SkipWithError("the game did not finish its start-up");
            break;
        }
        state.PauseTiming();
        game.signal(SIGTERM);
        game.wait(60s);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToTopLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
