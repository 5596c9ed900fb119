// One pass of the modal loop on each LOGISTIX page a commander aboard his carrier sees (power,
// cargo, craft and systems), as passes per second and as a share of the rate of empty frames
// (clear and present) measured in the same run, on the software rasteriser, headless. The
// sanitizer build also counts a warm pass's heap allocations.
#include <benchmark/benchmark.h>

#include <chrono>

#include "computers/logistix.h"
#include "frontend/ui_event_loop.h"
#include "frontend/ui_host.h"
#include "frontend/ui_hotspots.h"
#include "platform/sys/timer.h"
#include "render/gfx.h"
#include "render/host_services.h"
#include "support/allocation_watch.h"
#include "support/asset_classes.h"
#include "support/crew_record_kit.h"
#include "support/game_process.h"
#include "support/menu_renderer.h"

namespace {

constexpr int computers_warm_passes = 3;
constexpr int computers_empty_frames = 60;
// The menu's CRAFT button, pressed to end a page once the run is over.
constexpr int computers_leave_x = 148;
constexpr int computers_leave_y = 708;

GfxD3D* computers_gfx = nullptr;
benchmark::State* computers_state = nullptr;
bool computers_leaving = false;
int computers_passes = 0;
long computers_allocations = 0;
long computers_mark = 0;
std::chrono::steady_clock::time_point computers_start;
std::chrono::duration<double> computers_took{0.0};

UiWindowState computers_mouse()
{
    if (computers_leaving)
        return {computers_leave_x, computers_leave_y, 1, 0, 0, true};
    return {20, 300, 0, 0, 0, true};
}

bool computers_no_key(uint8_t)
{
    return false;
}

int computers_no_typed_key()
{
    return 0;
}

void computers_nothing() {}

void computers_no_sleep(uint32_t) {}

int computers_pump()
{
    return 1;
}

void computers_present()
{
    computers_gfx->flip(-1, 0, 0);
}

// Every pass of the page's loop starts here: one iteration of the run, the allocations of the
// pass before counted once the page is warm.
void computers_pass()
{
    if (computers_leaving)
        return;
    const long now = test_support::allocations_so_far();
    if (computers_passes++ < computers_warm_passes) {
        computers_mark = now;
        return;
    }
    if (computers_passes == computers_warm_passes + 1)
        computers_start = std::chrono::steady_clock::now();
    else
        computers_allocations += now - computers_mark;
    if (!computers_state->KeepRunning()) {
        computers_leaving = true;
        computers_took = std::chrono::steady_clock::now() - computers_start;
    }
    computers_mark = test_support::allocations_so_far();
}

double empty_frames_per_second()
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < computers_empty_frames; ++i) {
        computers_gfx->clear(1);
        computers_gfx->flip(-1, 0, 0);
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return computers_empty_frames / took.count();
}

constexpr const char* computers_carrier =
    "CLASS\n{\n    ASSET { carrier, alliance, ARK, ARK.3D, 0 }\n    CARGOBAY { 2, 7500 }\n"
    "    POWER\n    {\n        engine, 20, 5;\n    }\n    POWER\n    {\n        shield control, 30, 0;\n    }\n}\n";

void run_page(benchmark::State& state, int (*page)())
{
    test_support::MenuRenderer menu(test_support::demo_data_dir());
    if (menu.gfx() == nullptr) {
        state.SkipWithError("no renderer");
        return;
    }
    computers_gfx = menu.gfx();
    const UiHost saved_host = ui_host;
    const HostServices saved_services = host_services;
    ui_host = {computers_mouse, computers_no_key, computers_no_typed_key, computers_nothing, platform::system_time_ms,
        computers_no_sleep, computers_nothing, computers_nothing};
    host_services.pump_messages = computers_pump;
    host_services.present_frame = computers_present;
    test_support::CrewRecordKit kit;
    test_support::command_first_asset_class(*kit.record, computers_carrier);
    kit.record->condition = 1;
    const double empty_rate = empty_frames_per_second();
    computers_state = &state;
    computers_leaving = false;
    computers_passes = 0;
    computers_allocations = 0;
    ui_idle_callback = computers_pass;
    logistix_menu_buttons();
    page();
    ui_idle_callback = nullptr;
    ui_hotspots_reset(0, 1);
    asset_manager.parse("");
    ui_host = saved_host;
    host_services = saved_services;
    const double iterations = static_cast<double>(state.iterations());
    state.counters["passes_per_s"] = benchmark::Counter(iterations, benchmark::Counter::kIsRate);
    state.counters["empty_frames_per_s"] = empty_rate;
    if (computers_took.count() > 0.0)
        state.counters["share_of_empty_rate"] = iterations / computers_took.count() / empty_rate;
    if (test_support::watching_allocations())
        state.counters["allocations_per_pass"] = static_cast<double>(computers_allocations) / iterations;
    state.SetLabel(test_support::watching_allocations() ? "" : "allocations not counted in this build");
}

int power_page()
{
    return logistix_power_page();
}

int cargo_page()
{
    return logistix_cargo_page(0);
}

int craft_page()
{
    return logistix_craft_page();
}

void BM_LogistixPowerPagePass(benchmark::State& state)
{
    run_page(state, power_page);
}
BENCHMARK(BM_LogistixPowerPagePass)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LogistixCargoPagePass(benchmark::State& state)
{
    run_page(state, cargo_page);
}
BENCHMARK(BM_LogistixCargoPagePass)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LogistixCraftPagePass(benchmark::State& state)
{
    run_page(state, craft_page);
}
BENCHMARK(BM_LogistixCraftPagePass)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
