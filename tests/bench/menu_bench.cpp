// A main-menu frame (picture, hot spots, version text) against an empty clear + present, on the
// software rasteriser, headless. The sanitizer build also counts a warm menu frame's heap
// allocations, the GL driver's included.
#include <benchmark/benchmark.h>

#include "support/allocation_watch.h"
#include "support/game_process.h"
#include "support/menu_renderer.h"

namespace {

// Frames drawn before measuring, so fonts, glyph atlases, shader programs and buffers exist.
constexpr int warm_up_frames = 3;

void BM_EmptyFrame(benchmark::State& state)
{
    test_support::MenuRenderer menu(test_support::demo_data_dir());
    if (menu.gfx() == nullptr) {
        state.SkipWithError("no renderer");
        return;
    }
    for (auto _ : state) {
        menu.gfx()->clear(1);
        menu.gfx()->flip(-1, 0, 0);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MainMenuFrame(benchmark::State& state)
{
    test_support::MenuRenderer menu(test_support::demo_data_dir());
    if (menu.gfx() == nullptr) {
        state.SkipWithError("no renderer");
        return;
    }
    for (int i = 0; i < warm_up_frames; ++i)
        menu.drawFrame();
    const bool counted = test_support::watching_allocations();
    long allocations = 0;
    for (auto _ : state) {
        const long before = test_support::allocations_so_far();
        menu.drawFrame();
        allocations += test_support::allocations_so_far() - before;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    if (counted) {
        state.counters["allocations_per_frame"] =
            static_cast<double>(allocations) / static_cast<double>(state.iterations());
    }
    state.SetLabel(counted ? "" : "allocations not counted in this build");
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
