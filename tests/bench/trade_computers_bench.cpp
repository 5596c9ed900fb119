// One pass of the modal loop on the TRADCOM screen over a market that stocks all 462 items, and on
// the TACTICAL crew page of a crew table with all 247 entries filled, the pointer resting on the
// list, against empty frames in the same run.
#include <benchmark/benchmark.h>

#include "bench/modal_page_run.h"
#include "computers/computer_pages.h"
#include "computers/tactical.h"
#include "frontend/ui_hotspots.h"
#include "ship/crew_classes.h"
#include "ship/markets.h"
#include "support/asset_classes.h"
#include "support/crew_record_kit.h"

namespace {

// A corner hot spot without a callback, clicked to end the page once the run is over.
constexpr int trade_bench_leave_command = 99;

void trade_bench_open_way_out()
{
    ui_hotspot_add(0, 0, 4, 4, 7, trade_bench_leave_command, nullptr);
}

constexpr modal_page_bench::Points trade_bench_points{300, 200, 2, 2, trade_bench_open_way_out};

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

// The page with a full market and crew, set up once the run's renderer stands.
template <int (*Page)()>
int trade_bench_page()
{
    test_support::CrewRecordKit kit;
    test_support::command_first_asset_class(*kit.record, trade_bench_carrier);
    kit.record->condition = 1;
    Market market;
    trade_bench_fill(kit, market);
    const int result = Page();
    kit.record->market = nullptr;
    asset_manager.parse("");
    return result;
}

void BM_TradcomScreenPass(benchmark::State& state)
{
    modal_page_bench::run(state, trade_bench_points, trade_bench_page<tradcom_screen>);
}
BENCHMARK(BM_TradcomScreenPass)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TacticalCrewPagePass(benchmark::State& state)
{
    modal_page_bench::run(state, trade_bench_points, trade_bench_page<tactical_crew_screen>);
}
BENCHMARK(BM_TacticalCrewPagePass)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
