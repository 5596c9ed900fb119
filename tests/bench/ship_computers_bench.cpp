// One pass of the modal loop on each LOGISTIX page a commander aboard his carrier sees (power,
// cargo, craft and systems), against empty frames in the same run.
#include <benchmark/benchmark.h>

#include "bench/modal_page_run.h"
#include "computers/logistix.h"
#include "support/asset_classes.h"
#include "support/crew_record_kit.h"

namespace {

// The pointer rests on the page; the menu's CRAFT button ends it once the run is over.
constexpr modal_page_bench::Points computers_points{20, 300, 148, 708, nullptr};

constexpr const char* computers_carrier =
    "CLASS\n{\n    ASSET { carrier, alliance, ARK, ARK.3D, 0 }\n    CARGOBAY { 2, 7500 }\n"
    "    POWER\n    {\n        engine, 20, 5;\n    }\n    POWER\n    {\n        shield control, 30, 0;\n    }\n}\n";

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

// The page with the commander's record, set up once the run's renderer stands.
template <int (*Page)()>
int commander_page()
{
    test_support::CrewRecordKit kit;
    test_support::command_first_asset_class(*kit.record, computers_carrier);
    kit.record->condition = 1;
    logistix_menu_buttons();
    const int result = Page();
    asset_manager.parse("");
    return result;
}

void BM_LogistixPowerPagePass(benchmark::State& state)
{
    modal_page_bench::run(state, computers_points, commander_page<power_page>);
}
BENCHMARK(BM_LogistixPowerPagePass)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LogistixCargoPagePass(benchmark::State& state)
{
    modal_page_bench::run(state, computers_points, commander_page<cargo_page>);
}
BENCHMARK(BM_LogistixCargoPagePass)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LogistixCraftPagePass(benchmark::State& state)
{
    modal_page_bench::run(state, computers_points, commander_page<craft_page>);
}
BENCHMARK(BM_LogistixCraftPagePass)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
