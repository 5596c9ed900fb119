// One pass of the front end's modal loop (without its sleep) on a page of buttons, against an
// empty clear + present, on the software rasteriser, headless; and the drop-down's unrolling per
// row. The sanitizer build also counts a warm pass's heap allocations.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "frontend/ui_dropdown.h"
#include "frontend/ui_event_loop.h"
#include "frontend/ui_host.h"
#include "frontend/ui_hotspots.h"
#include "platform/sys/timer.h"
#include "render/host_services.h"
#include "support/allocation_watch.h"
#include "support/game_process.h"
#include "support/menu_renderer.h"

namespace {

constexpr int warm_up_passes = 3;
constexpr int page_buttons = 24;

GfxD3D* bench_gfx = nullptr;
uint32_t bench_clock_ms = 0;
uint32_t bench_release_ms = 0;

UiWindowState resting_mouse()
{
    // On the first button, no button down.
    return {110, 105, 0, 0, 0, true};
}

UiWindowState pressing_until_release()
{
    return {700, 140, bench_clock_ms < bench_release_ms ? 1 : 0, 0, 0, true};
}

bool no_key(uint8_t)
{
    return false;
}

int no_typed_key()
{
    return 0;
}

void nothing() {}

void no_sleep(uint32_t) {}

uint32_t bench_clock()
{
    return bench_clock_ms;
}

int pump_a_millisecond()
{
    ++bench_clock_ms;
    return 1;
}

int pump_nothing()
{
    return 1;
}

void present()
{
    bench_gfx->flip(-1, 0, 0);
}

// The host for the benchmarks: no keys, no sleep, presenting on the GL renderer.
class BenchHost {
public:
    explicit BenchHost(UiWindowState (*mouse)(), uint32_t (*clock)(), int (*pump)())
        : savedHost_(ui_host), savedServices_(host_services)
    {
        ui_host = {mouse, no_key, no_typed_key, nothing, clock, no_sleep, nothing, nothing};
        host_services.pump_messages = pump;
        host_services.present_frame = present;
    }
    ~BenchHost()
    {
        ui_hotspots_reset(0, 1);
        ui_host = savedHost_;
        host_services = savedServices_;
    }
    BenchHost(const BenchHost&) = delete;
    BenchHost& operator=(const BenchHost&) = delete;

private:
    UiHost savedHost_;
    HostServices savedServices_;
};

void BM_LoopEmptyFrame(benchmark::State& state)
{
    test_support::MenuRenderer menu(test_support::demo_data_dir());
    if (menu.gfx() == nullptr) {
        state.SkipWithError("no renderer");
        return;
    }
    const bool counted = test_support::watching_allocations();
    long allocations = 0;
    for (auto _ : state) {
        const long before = test_support::allocations_so_far();
        menu.gfx()->clear(1);
        menu.gfx()->flip(-1, 0, 0);
        allocations += test_support::allocations_so_far() - before;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    if (counted) {
        state.counters["allocations_per_frame"] =
            static_cast<double>(allocations) / static_cast<double>(state.iterations());
    }
}
BENCHMARK(BM_LoopEmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// A page of text buttons on two layers with the cursor resting on one.
void lay_out_page()
{
    char label[24];
    for (int i = 0; i < page_buttons; ++i) {
        std::snprintf(label, sizeof label, "BUTTON %d", i);
        ui_text_button_left(100 + 20 * (i % 12), 100 + 300 * (i / 12), label, 1 + i / 12, i + 1, nullptr);
    }
}

void BM_ModalLoopPass(benchmark::State& state)
{
    test_support::MenuRenderer menu(test_support::demo_data_dir());
    if (menu.gfx() == nullptr) {
        state.SkipWithError("no renderer");
        return;
    }
    bench_gfx = menu.gfx();
    const BenchHost host(resting_mouse, platform::system_time_ms, pump_nothing);
    lay_out_page();
    for (int i = 0; i < warm_up_passes; ++i)
        ui_event_loop(ui_loop_single_pass | ui_loop_screen_menu);
    const bool counted = test_support::watching_allocations();
    long allocations = 0;
    for (auto _ : state) {
        const long before = test_support::allocations_so_far();
        ui_event_loop(ui_loop_single_pass | ui_loop_screen_menu);
        allocations += test_support::allocations_so_far() - before;
    }
    state.counters["passes_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    if (counted) {
        state.counters["allocations_per_pass"] =
            static_cast<double>(allocations) / static_cast<double>(state.iterations());
    }
    state.SetLabel(counted ? "" : "allocations not counted in this build");
}
BENCHMARK(BM_ModalLoopPass)->Unit(benchmark::kMillisecond)->UseRealTime();

// The drop-down of `rows` rows unrolled on a clock that moves one millisecond per message pump
// (one row of the image per frame), then the first row chosen.
void BM_DropdownUnroll(benchmark::State& state)
{
    test_support::MenuRenderer menu(test_support::demo_data_dir());
    if (menu.gfx() == nullptr) {
        state.SkipWithError("no renderer");
        return;
    }
    bench_gfx = menu.gfx();
    const BenchHost host(pressing_until_release, bench_clock, pump_a_millisecond);
    const int rows = static_cast<int>(state.range(0));
    const int height = 17 + 30 * rows;
    ui_bitmap images[2];
    for (ui_bitmap& image : images) {
        ui_subscreen_copy(&image, nullptr, height, 282);
        bench_gfx->fillTexture(image.texture, 0xFF406080);
    }
    for (auto _ : state) {
        bench_release_ms = bench_clock_ms + static_cast<uint32_t>(height) + 10;
        benchmark::DoNotOptimize(ui_dropdown(images, 110, 630, rows, 17, 30, 37, 630, 110 + height, 912));
    }
    for (ui_bitmap& image : images)
        ui_bitmap_free(&image);
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_DropdownUnroll)->Arg(3)->Arg(7)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
