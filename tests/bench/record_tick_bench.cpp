// A game day of the player record's tick (7,200 calls) on a carrier in a new game with every crew
// group at its limit. Reports the time per call and, in the sanitizer build, the allocations of a
// day once the crew's first reports have been given: only the date line written at midnight may
// allocate (its file and texts).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/asset_manager.h"
#include "core/item_defs.h"
#include "core/random.h"
#include "core/working_dir.h"
#include "ship/craft_crew.h"
#include "ship/gamer.h"
#include "support/allocation_watch.h"
#include "support/temp_dir.h"

namespace {

constexpr int tick_bench_calls_per_day = 7200;
constexpr int tick_bench_minutes_per_day = 1440;

// Each POWER entry: the consumer, its maximum, its minimum.
const char* const tick_bench_assets =
    "CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
    "    CARGOBAY { 4, 4000 }\n    WEAPONBAY { 2, 2000 }\n"
    "    POWER\n    {\n        main life support, 10, 5;\n    }\n"
    "    POWER\n    {\n        cloning module, 20, 10;\n    }\n"
    "    POWER\n    {\n        launch control, 10, 6;\n    }\n"
    "    CRAFTS { fighter, alliance, ARROW.3D, 0, 16 }\n"
    "    CRAFTS { shuttle, alliance, BARGE.3D, 0, 16 }\n"
    "    CRAFTS { gv, alliance, CRAWLER.3D, 0, 16 }\n"
    "    CREW\n    {\n        Officer, 8, 8,\n        CE, FO, CO, NO, TO, CMO, RE, TAC;\n    }\n"
    "    CREW\n    {\n        Pilot, 8, 8,\n        Scorpion, Nightwing, Hellraiser, Roamer, Lace, Rogue, Shadow, Starfire;\n"
    "    }\n"
    "    CREW { Syseng, 20, 20 }\n    CREW { Flteng, 20, 20 }\n    CREW { Medic, 20, 20 }\n"
    "    CREW\n    {\n        Marine, 40, 40,\n        6, 6, 6, 6, 6, 5, 5;\n    }\n"
    "    CREW { Guest, 40, 40 }\n    CREW { Prisoner, 40, 40 }\n}\n"
    "CLASS\n{\n    ASSET { fighter, alliance, ARROW, ARROW.3D, 0 }\n}\n"
    "CLASS\n{\n    ASSET { shuttle, alliance, BARGE, BARGE.3D, 0 }\n    CARGOBAY { 1, 200 }\n}\n"
    "CLASS\n{\n    ASSET { gv, alliance, CRAWLER, CRAWLER.3D, 0 }\n    CARGOBAY { 1, 50 }\n}\n";

class TickBenchShip {
public:
    TickBenchShip()
    {
        items_.assign(item_def_count, ItemDef{});
        item_defs = items_.data();
        asset_manager.parse(tick_bench_assets);
        for (int i = 0; i < asset_manager.count(); ++i)
            const_cast<AssetClass*>(asset_manager.get(i))->resolveCrafts(asset_manager);
        working_dir = dir_.path().string();
        std::filesystem::create_directories(dir_.path() / "save");
        record_ = std::make_unique<GAMER_CLASS>();
        gamer = record_.get();
        std::snprintf(record_->assetModel, sizeof record_->assetModel, "SHIP.3D");
        record_->newGame(1);
        record_->commandsCapitalShip = 1;
        gamer_tick_phase = 0;
    }

    ~TickBenchShip()
    {
        gamer = nullptr;
        gamer_tick_phase = 0;
        record_.reset();
        working_dir.clear();
        asset_manager.parse("");
        item_defs = nullptr;
    }

    TickBenchShip(const TickBenchShip&) = delete;
    TickBenchShip& operator=(const TickBenchShip&) = delete;

    // Allocations of the day's calls: those of the midnight call, which writes the date line to
    // the captain's log file, and those of every other call.
    struct Allocations {
        long midnight = 0;
        long others = 0;
    };

    Allocations day()
    {
        Allocations counted;
        for (int call = 0; call < tick_bench_calls_per_day; ++call) {
            const long before = test_support::allocations_so_far();
            const bool minute_call = gamer_tick_phase == 0;
            record_->tick();
            const long made = test_support::allocations_so_far() - before;
            (minute_call && record_->minutesToMidnight == tick_bench_minutes_per_day ? counted.midnight
                                                                                     : counted.others) += made;
        }
        // The comm panel takes the reports; a queue left to grow would be no steady state.
        record_->commList.clear();
        return counted;
    }

private:
    test_support::TempDir dir_;
    std::vector<ItemDef> items_;
    std::unique_ptr<GAMER_CLASS> record_;
};

void BM_record_tick_day(benchmark::State& state)
{
    game_srand(2026);
    TickBenchShip ship;
    // The first day gives the crew's once-only reports and settles the people into their rooms.
    ship.day();
    const bool counted = test_support::watching_allocations();
    TickBenchShip::Allocations allocations;
    long days = 0;
    for (auto _ : state) {
        const TickBenchShip::Allocations day = ship.day();
        allocations.midnight += day.midnight;
        allocations.others += day.others;
        ++days;
    }
    if (counted && allocations.others != 0)
        state.SkipWithError("a call other than the date line's allocated");
    const auto per_day = [days](long n) {
        return benchmark::Counter(days > 0 ? static_cast<double>(n) / static_cast<double>(days) : 0.0);
    };
    state.counters["date_line_allocations_per_day"] = per_day(allocations.midnight);
    state.counters["other_allocations_per_day"] = per_day(allocations.others);
    const double calls = static_cast<double>(days) * tick_bench_calls_per_day;
    state.counters["us_per_call"] = benchmark::Counter(calls, benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                       benchmark::Counter::kIs1000);
    state.SetItemsProcessed(state.iterations() * tick_bench_calls_per_day);
    state.SetLabel(counted ? "allocations counted" : "allocations not counted in this build");
}
BENCHMARK(BM_record_tick_day)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
