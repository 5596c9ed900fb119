// The hot-button bar's frame over every table (command craft, fighter, shuttle, ground vehicle, on
// foot and the tactical map) with the pointer sweeping the screen, against the menu driver's frame
// with no menu open, timed in pairs; the bar may not allocate once warm.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/paired_timing.h"
#include "core/frame_clock.h"
#include "draw/camera_view.h"
#include "frontend/ui_host.h"
#include "hud/hud_canvas.h"
#include "menus/hotbar.h"
#include "menus/menu_service.h"
#include "objects/craft_slots.h"
#include "support/allocation_watch.h"
#include "support/crew_record_kit.h"
#include "support/null_hud_canvas.h"
#include "support/screen_size.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int hotbar_bench_width = 1024;
constexpr int hotbar_bench_height = 768;
// The player's craft slot of each vehicle table; the last one is walked on the tactical map.
constexpr int hotbar_bench_slots[] = {0, 1, 17, 33, 66, 0};
constexpr int hotbar_bench_tables = 6;

UiWindowState hotbar_bench_pointer{0, 0, 0, 0, 0, true};

UiWindowState hotbar_bench_window()
{
    return hotbar_bench_pointer;
}

double hotbar_bench_seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// One frame per table, the pointer a step further along its sweep.
void hotbar_bench_frames(int step)
{
    for (int t = 0; t < hotbar_bench_tables; ++t) {
        player_craft = &craft_slots[hotbar_bench_slots[t]];
        view_mode = t == hotbar_bench_tables - 1 ? view_mode_tactical_map : 0;
        hotbar_bench_pointer.mouse_x = (step * 37 + t * 101) % hotbar_bench_width;
        hotbar_bench_pointer.mouse_y = (step * 23 + t * 67) % hotbar_bench_height;
        hotbar_update();
    }
    view_mode = 0;
}

void BM_HotbarOverEveryTable(benchmark::State& state)
{
    test_support::CrewRecordKit kit;
    test_support::ScreenSizeScope screen(hotbar_bench_width, hotbar_bench_height);
    test_support::NullHudCanvas canvas;
    hud_set_canvas(&canvas);
    craft_slots_construct();
    craft_slots_init_controls();
    UiWindowState (*const saved_window)() = ui_host.window_state;
    ui_host.window_state = hotbar_bench_window;
    frame_ms = 16;
    hotbar_init_texts();
    for (int step = 0; step < 64; ++step)
        hotbar_bench_frames(step);

    std::vector<TimedPair> pairs;
    long allocations = 0;
    int step = 0;
    for (auto _ : state) {
        TimedPair pair;
        Clock::time_point start = Clock::now();
        for (int t = 0; t < hotbar_bench_tables; ++t)
            menus_update();
        pair.floor = hotbar_bench_seconds(start);
        const long before = test_support::allocations_so_far();
        start = Clock::now();
        hotbar_bench_frames(++step);
        pair.work = hotbar_bench_seconds(start);
        allocations += test_support::allocations_so_far() - before;
        pairs.push_back(pair);
    }
    const PairedMedians medians = paired_medians(pairs);
    state.counters["menus_update_us"] = medians.floor * 1e6;
    state.counters["hotbar_update_us"] = medians.work * 1e6;
    state.counters["ratio"] = medians.ratio;
    if (test_support::watching_allocations()) {
        state.counters["allocations_per_frame"] =
            static_cast<double>(allocations) / static_cast<double>(state.iterations() * hotbar_bench_tables);
    }
    state.SetLabel(test_support::watching_allocations() ? "" : "allocations not counted in this build");
    ui_host.window_state = saved_window;
    player_craft = nullptr;
    hud_set_canvas(nullptr);
    craft_slots_free_controls();
}
BENCHMARK(BM_HotbarOverEveryTable)->Unit(benchmark::kMicrosecond);

}  // namespace
