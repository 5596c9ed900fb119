// One pass of the modal loop on the TRADCOM screen over a market that stocks all 462 items, and on
// the TACTICAL crew page of a crew table with all 247 entries filled, the pointer resting on the
// list: passes per second and their share of the rate of empty frames (clear and present)
// measured in the same run, on the software rasteriser, headless. The sanitizer build also counts
// a warm pass's heap allocations.
#include <benchmark/benchmark.h>

#include <chrono>

#include "computers/computer_pages.h"
#include "computers/tactical.h"
#include "frontend/ui_event_loop.h"
#include "frontend/ui_host.h"
#include "frontend/ui_hotspots.h"
#include "platform/sys/timer.h"
#include "render/gfx.h"
#include "render/host_services.h"
#include "ship/crew_classes.h"
#include "ship/markets.h"
#include "support/allocation_watch.h"
#include "support/asset_classes.h"
#include "support/crew_record_kit.h"
#include "support/game_process.h"
#include "support/menu_renderer.h"

namespace {

constexpr int trade_bench_warm_passes = 3;
constexpr int trade_bench_empty_frames = 60;
// A corner hot spot without a callback, clicked to end the page once the run is over.
constexpr int trade_bench_leave_x = 2;
constexpr int trade_bench_leave_y = 2;
constexpr int trade_bench_leave_command = 99;

GfxD3D* trade_bench_gfx = nullptr;
benchmark::State* trade_bench_state = nullptr;
bool trade_bench_leaving = false;
int trade_bench_passes = 0;
long trade_bench_allocations = 0;
long trade_bench_mark = 0;
std::chrono::steady_clock::time_point trade_bench_start;
std::chrono::duration<double> trade_bench_took{0.0};

UiWindowState trade_bench_mouse()
{
    if (trade_bench_leaving)
        return {trade_bench_leave_x, trade_bench_leave_y, 1, 0, 0, true};
    return {300, 200, 0, 0, 0, true};
}

bool trade_bench_no_key(uint8_t)
{
    return false;
}

int trade_bench_no_typed_key()
{
    return 0;
}

void trade_bench_nothing() {}

void trade_bench_no_sleep(uint32_t) {}

int trade_bench_pump()
{
    return 1;
}

void trade_bench_present()
{
    trade_bench_gfx->flip(-1, 0, 0);
}

// Every pass of the page's loop starts here: one iteration of the run, the allocations of the
// pass before counted once the page is warm.
void trade_bench_pass()
{
    if (trade_bench_leaving)
        return;
    const long now = test_support::allocations_so_far();
    if (trade_bench_passes++ < trade_bench_warm_passes) {
        trade_bench_mark = now;
        return;
    }
    if (trade_bench_passes == trade_bench_warm_passes + 1)
        trade_bench_start = std::chrono::steady_clock::now();
    else
        trade_bench_allocations += now - trade_bench_mark;
    if (!trade_bench_state->KeepRunning()) {
        trade_bench_leaving = true;
        ui_hotspot_add(0, 0, 4, 4, 7, trade_bench_leave_command, nullptr);
        trade_bench_took = std::chrono::steady_clock::now() - trade_bench_start;
    }
    trade_bench_mark = test_support::allocations_so_far();
}

double empty_frames_per_second()
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < trade_bench_empty_frames; ++i) {
        trade_bench_gfx->clear(1);
        trade_bench_gfx->flip(-1, 0, 0);
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return trade_bench_empty_frames / took.count();
}

constexpr const char* trade_bench_carrier =
    "CLASS\n{\n    ASSET { carrier, alliance, ARK, ARK.3D, 0 }\n    CARGOBAY { 2, 7500 }\n}\n";

// Every market place stocked and priced, and every crew position a person on station.
void trade_bench_fill(test_support::CrewRecordKit& kit, Market& market)
{
    for (int item = 0; item < market_item_count; ++item) {
        market.stock[item] = 100;
        market.price[item] = 10;
    }
    kit.record->market = &market;
    for (int position = 0; position < crew_position_count; ++position)
        kit.place<FLIGHT_ENGINEER_CLASS>(position, static_cast<int16_t>(position), ASSIGN_ON_STATION, 32);
}

void trade_bench_run(benchmark::State& state, int (*page)())
{
    test_support::MenuRenderer menu(test_support::demo_data_dir());
    if (menu.gfx() == nullptr) {
        state.SkipWithError("no renderer");
        return;
    }
    trade_bench_gfx = menu.gfx();
    const UiHost saved_host = ui_host;
    const HostServices saved_services = host_services;
    ui_host = {trade_bench_mouse, trade_bench_no_key, trade_bench_no_typed_key, trade_bench_nothing, platform::system_time_ms,
        trade_bench_no_sleep, trade_bench_nothing, trade_bench_nothing};
    host_services.pump_messages = trade_bench_pump;
    host_services.present_frame = trade_bench_present;
    test_support::CrewRecordKit kit;
    test_support::command_first_asset_class(*kit.record, trade_bench_carrier);
    kit.record->condition = 1;
    Market market;
    trade_bench_fill(kit, market);
    const double empty_rate = empty_frames_per_second();
    trade_bench_state = &state;
    trade_bench_leaving = false;
    trade_bench_passes = 0;
    trade_bench_allocations = 0;
    ui_idle_callback = trade_bench_pass;
    page();
    kit.record->market = nullptr;
    ui_idle_callback = nullptr;
    ui_hotspots_reset(0, 1);
    asset_manager.parse("");
    ui_host = saved_host;
    host_services = saved_services;
    const double iterations = static_cast<double>(state.iterations());
    state.counters["passes_per_s"] = benchmark::Counter(iterations, benchmark::Counter::kIsRate);
    state.counters["empty_frames_per_s"] = empty_rate;
    if (trade_bench_took.count() > 0.0)
        state.counters["share_of_empty_rate"] = iterations / trade_bench_took.count() / empty_rate;
    if (test_support::watching_allocations())
        state.counters["allocations_per_pass"] = static_cast<double>(trade_bench_allocations) / iterations;
    state.SetLabel(test_support::watching_allocations() ? "" : "allocations not counted in this build");
}

void BM_TradcomScreenPass(benchmark::State& state)
{
    trade_bench_run(state, tradcom_screen);
}
BENCHMARK(BM_TradcomScreenPass)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TacticalCrewPagePass(benchmark::State& state)
{
    trade_bench_run(state, tactical_crew_screen);
}
BENCHMARK(BM_TacticalCrewPagePass)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
