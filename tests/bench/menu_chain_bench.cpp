// The menu driver's frame with a three-level chain of 100 rows each open, against its frame with
// no menu, timed in pairs with the pointer moving over the chain; and the menu-text parser per
// row. A frame with the chain open may not allocate.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/paired_timing.h"
#include "core/frame_clock.h"
#include "frontend/ui_host.h"
#include "hud/hud_canvas.h"
#include "menus/menu_service.h"
#include "menus/popup_menu.h"
#include "support/allocation_watch.h"
#include "support/null_hud_canvas.h"
#include "support/screen_size.h"
#include "world/command_state.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int chain_bench_width = 1024;
constexpr int chain_bench_height = 768;
constexpr int chain_bench_rows = 100;
constexpr int chain_bench_levels = 3;

// The pointer state handed out by chain_bench_window. It lives at namespace scope because the
// host's window_state hook is a plain function pointer and cannot capture; the benchmark moves
// mouse_x and mouse_y before each pair.
UiWindowState chain_bench_pointer{0, 0, 0, 0, 0, true};

UiWindowState chain_bench_window()
{
    return chain_bench_pointer;
}

double chain_bench_seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Level 0 gives "Level 0|-|Entry 1 @\tcolumn|Entry 2 @\tcolumn" and so on to Entry 100: two
// leading pieces, then the rows.
std::string chain_bench_text(int level)
{
    std::string text = "Level " + std::to_string(level) + "|-";
    for (int i = 1; i <= chain_bench_rows; ++i)
        text += "|Entry " + std::to_string(i) + " @\tcolumn";
    return text;
}

// Returns the menu it was given and ignores the number, so the handler adds no work of its own to
// a frame.
Menu* chain_bench_stay(Menu* menu, int)
{
    return menu;
}

void chain_bench_open()
{
    for (int level = 0; level < chain_bench_levels; ++level) {
        Menu* const menu = menu_create(menu_style_standard);
        // The three menus start at x = 40, 340 and 640, all at y = 60.
        menu_build_from_text(nullptr, menu, chain_bench_text(level).c_str(), 40 + level * 300, 60, false);
        menu->handler = chain_bench_stay;
    }
}

// The driver's frame with no menu: the chain is set aside and put back.
void chain_bench_empty_frame()
{
    // Both pointers are saved and put back together, so the next full frame finds the same chain.
    Menu* const root = open_menus;
    Menu* const front = front_menu;
    open_menus = front_menu = nullptr;
    menus_update();
    open_menus = root;
    front_menu = front;
}

void BM_MenusUpdateThreeLevelChain(benchmark::State& state)
{
    test_support::ScreenSizeScope screen(chain_bench_width, chain_bench_height);
    test_support::NullHudCanvas canvas;
    hud_set_canvas(&canvas);
    UiWindowState (*const saved_window)() = ui_host.window_state;
    ui_host.window_state = chain_bench_window;
    frame_ms = 16;
    chain_bench_open();
    // 64 untimed frames of 16 ms, 1024 ms of frame time, keep first-frame work out of the pairs.
    for (int step = 0; step < 64; ++step)
        menus_update();

    std::vector<TimedPair> pairs;
    long allocations = 0;
    int step = 0;
    for (auto _ : state) {
        ++step;
        // Step 1 puts the pointer at (37, 23), step 28 at (12, 644). 37 and 23 share no factor
        // with the width and height, so the columns repeat only after 1024 steps and the rows
        // after 768.
        chain_bench_pointer.mouse_x = (step * 37) % chain_bench_width;
        chain_bench_pointer.mouse_y = (step * 23) % chain_bench_height;
        TimedPair pair;
        Clock::time_point start = Clock::now();
        chain_bench_empty_frame();
        pair.floor = chain_bench_seconds(start);
        // Read after the empty frame and before the clock starts, so only the chain's frame is
        // counted and the reading isn't timed.
        const long before = test_support::allocations_so_far();
        start = Clock::now();
        menus_update();
        pair.work = chain_bench_seconds(start);
        allocations += test_support::allocations_so_far() - before;
        // The vector may grow here, so this has to stay after the allocation count is taken.
        pairs.push_back(pair);
    }
    const PairedMedians medians = paired_medians(pairs);
    state.counters["empty_frame_us"] = medians.floor * 1e6;
    state.counters["chain_frame_us"] = medians.work * 1e6;
    state.counters["ratio"] = medians.ratio;
    if (test_support::watching_allocations())
        state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.SetLabel(test_support::watching_allocations() ? "" : "allocations not counted in this build");
    // The menus are closed while the canvas and window hook are still in place. The canvas is a
    // local, so it must be unhooked before the function returns.
    menu_close_all();
    pause_count = 0;
    ui_host.window_state = saved_window;
    hud_set_canvas(nullptr);
}
BENCHMARK(BM_MenusUpdateThreeLevelChain)->Unit(benchmark::kMicrosecond);

void BM_MenuParserPerRow(benchmark::State& state)
{
    test_support::ScreenSizeScope screen(chain_bench_width, chain_bench_height);
    test_support::NullHudCanvas canvas;
    hud_set_canvas(&canvas);
    const std::string text = chain_bench_text(0);
    for (auto _ : state) {
        // Creating and closing the menu are timed along with the parsing; closing it in each
        // iteration keeps menus from piling up.
        Menu* const menu = menu_create(menu_style_standard);
        menu_build_from_text(nullptr, menu, text.c_str(), 40, 60, false);
        benchmark::DoNotOptimize(menu->count);
        menu_close_all();
    }
    pause_count = 0;
    // Only the 100 entries count as items, not the two pieces before them: 10 iterations report
    // 1000 rows.
    state.SetItemsProcessed(state.iterations() * chain_bench_rows);
    hud_set_canvas(nullptr);
}
BENCHMARK(BM_MenuParserPerRow)->Unit(benchmark::kMicrosecond);

}  // namespace
