// Time from starting the real program to the end of its start-up sequence and to its first main-menu
// frame, headless on the demo data; the menu frame against a bare program's first frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "bench/paired_timing.h"
#include "support/frame_picture.h"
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

using FileClock = std::filesystem::file_time_type::clock;

// Seconds from `start` until the file was last written.
double seconds_until_written(const std::filesystem::path& file, FileClock::time_point start)
{
    return std::chrono::duration<double>(std::filesystem::last_write_time(file) - start).count();
}

// Each iteration starts the game until its dumped frame shows the menu picture, then the floor
// program (the same window and context, one cleared frame, dumped the same way): one pair. Both
// times end when the frame's file was written, not when this test had read and looked at it. The
// counters are the medians of the two times and of the pairs' ratios.
void BM_FirstMenuFrameAgainstFloor(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const test_support::TempDir dir;
    std::filesystem::copy(test_support::demo_data_dir(), dir.path(), std::filesystem::copy_options::recursive);
    const std::filesystem::path dump = dir.path() / "frame.ppm";
    std::vector<TimedPair> pairs;
    for (auto _ : state) {
        TimedPair pair;
        std::filesystem::remove(dump);
        const FileClock::time_point game_start = FileClock::now();
        test_support::GameProcess game(test_support::game_executable(), dir.path(), {"-w", "-n"},
            {{"ASAN_OPTIONS", "detect_leaks=0"}, {"DEEPFIELD_FRAME_DUMP", dump.string()}});
        if (!test_support::shows_menu_picture(test_support::wait_for_menu_picture(dump, 60s))) {
            state.SkipWithError("the game showed no main menu");
            break;
        }
        pair.work = seconds_until_written(dump, game_start);
        state.PauseTiming();
        game.signal(SIGTERM);
        game.wait(60s);
        state.ResumeTiming();

        std::filesystem::remove(dump);
        const FileClock::time_point floor_start = FileClock::now();
        test_support::GameProcess floor(DEEPFIELD_FLOOR_EXE, dir.path(), {}, {{"DEEPFIELD_FRAME_DUMP", dump.string()}});
        if (floor.wait(60s) != 0 || !std::filesystem::exists(dump)) {
            state.SkipWithError("the floor program failed");
            break;
        }
        pair.floor = seconds_until_written(dump, floor_start);
        pairs.push_back(pair);
    }
    const PairedMedians medians = paired_medians(pairs);
    state.counters["game_s"] = medians.work;
    state.counters["floor_s"] = medians.floor;
    state.counters["ratio"] = medians.ratio;
}
BENCHMARK(BM_FirstMenuFrameAgainstFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

}  // namespace
