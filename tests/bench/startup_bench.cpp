// Time from starting the real program to the end of its start-up sequence and to its first main-menu
// frame, headless on the demo data; the menu frame against two floor programs' first frames.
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

// Seconds from `start` until the frame in the dump was presented (the dump is dated then).
double seconds_until_presented(const std::filesystem::path& dump, FileClock::time_point start)
{
    return std::chrono::duration<double>(std::filesystem::last_write_time(dump) - start).count();
}

// Seconds from starting a floor program to its one frame's present; 0 when it failed.
double floor_seconds(const char* floor_exe, const std::filesystem::path& dir, const std::filesystem::path& dump)
{
    std::filesystem::remove(dump);
    const FileClock::time_point start = FileClock::now();
    test_support::GameProcess floor(floor_exe, dir, {}, {{"DEEPFIELD_FRAME_DUMP", dump.string()}});
    if (floor.wait(60s) != 0 || !std::filesystem::exists(dump))
        return 0.0;
    return seconds_until_presented(dump, start);
}

// Each iteration starts the game until its dumped frame shows the menu picture, then the two
// floor programs: the one that draws a full-window picture, as the game's first frame must, and
// the bare one that only clears. All times end at the frame's present, not when its file was
// written or looked at. The counters are the medians of the times and of each iteration's ratios.
void BM_FirstMenuFrameAgainstFloor(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const test_support::TempDir dir;
    std::filesystem::copy(test_support::demo_data_dir(), dir.path(), std::filesystem::copy_options::recursive);
    const std::filesystem::path dump = dir.path() / "frame.ppm";
    std::vector<TimedPair> against_picture;
    std::vector<TimedPair> against_bare;
    for (auto _ : state) {
        std::filesystem::remove(dump);
        const FileClock::time_point game_start = FileClock::now();
        test_support::GameProcess game(test_support::game_executable(), dir.path(), {"-w", "-n"},
            {{"ASAN_OPTIONS", "detect_leaks=0"}, {"DEEPFIELD_FRAME_DUMP", dump.string()}});
        if (!test_support::shows_menu_picture(test_support::wait_for_menu_picture(dump, 60s))) {
            state.SkipWithError("the game showed no main menu");
            break;
        }
        const double game_seconds = seconds_until_presented(dump, game_start);
        state.PauseTiming();
        game.signal(SIGTERM);
        game.wait(60s);
        state.ResumeTiming();

        const double picture_floor = floor_seconds(DEEPFIELD_TEXTURED_FLOOR_EXE, dir.path(), dump);
        const double bare_floor = floor_seconds(DEEPFIELD_FLOOR_EXE, dir.path(), dump);
        if (picture_floor <= 0.0 || bare_floor <= 0.0) {
            state.SkipWithError("a floor program failed");
            break;
        }
        against_picture.push_back({picture_floor, game_seconds});
        against_bare.push_back({bare_floor, game_seconds});
    }
    const PairedMedians picture = paired_medians(against_picture);
    const PairedMedians bare = paired_medians(against_bare);
    state.counters["game_s"] = picture.work;
    state.counters["floor_s"] = picture.floor;
    state.counters["ratio"] = picture.ratio;
    state.counters["bare_floor_s"] = bare.floor;
    state.counters["bare_ratio"] = bare.ratio;
}
BENCHMARK(BM_FirstMenuFrameAgainstFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

}  // namespace
