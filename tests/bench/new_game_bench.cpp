// A new game on the demo carrier, read from the demo data; and the per-minute steps of the craft,
// the repairs and the duty rotations over a game day after it. Reports the time per new game,
// the time per game minute and the allocations per minute in the sanitizer build.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "core/asset_manager.h"
#include "core/file_layer.h"
#include "core/random.h"
#include "ship/crew_table.h"
#include "ship/gamer.h"
#include "support/allocation_watch.h"
#include "support/game_process.h"
#include "support/temp_dir.h"

namespace {

constexpr int new_game_bench_scenario = 33;
constexpr int new_game_bench_day = 24 * 60;
// The first hour gives the crew's reports, each queued once.
constexpr int new_game_bench_warm_up = 60;
constexpr int new_game_bench_fighter_work = 1;
// Systems hit before the day starts, with an engineer on each repair.
constexpr int new_game_bench_hit_systems[] = {18, 21, 26};
constexpr int new_game_bench_hit = 20;
// The chief engineer's plan for a damaged system: a repair from spare parts.
constexpr int16_t new_game_bench_repair_from_parts = 1;

// The demo data in a working directory of its own, with its asset classes loaded; the player
// record on the demo carrier is `gamer` while it lives.
class NewGameBenchShip {
public:
    NewGameBenchShip() : cwd_(copy_demo_data(dir_))
    {
        fsmgr_init();
        asset_manager.load("assets.ini");
        gamer = &record_;
        std::snprintf(record_.assetModel, sizeof record_.assetModel, "icmk2.3d");
    }
    NewGameBenchShip(const NewGameBenchShip&) = delete;
    NewGameBenchShip& operator=(const NewGameBenchShip&) = delete;
    ~NewGameBenchShip()
    {
        gamer = nullptr;
        asset_manager.parse("");
    }

    GAMER_CLASS& record() { return record_; }

private:
    static const std::filesystem::path& copy_demo_data(const test_support::TempDir& dir)
    {
        std::filesystem::copy(test_support::demo_data_dir(), dir.path(), std::filesystem::copy_options::recursive);
        return dir.path();
    }

    test_support::TempDir dir_;
    test_support::ScopedWorkingDir cwd_;
    GAMER_CLASS record_;
};

void BM_new_game(benchmark::State& state)
{
    game_srand(12345);
    NewGameBenchShip ship;
    for (auto _ : state)
        ship.record().newGame(new_game_bench_scenario);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_new_game)->Unit(benchmark::kMillisecond);

// One game minute of the steps: the craft, the system engineers' repair work and the rotations;
// the hidden repair crew works only at a base.
void new_game_bench_minute(GAMER_CLASS& record)
{
    for (int n = 0; n < craft_records_per_kind; ++n) {
        record.fighterStep(n, new_game_bench_fighter_work);
        record.shuttleStep(n);
        record.vehicleStep(n);
    }
    record.flightEngineerStep();
    for (int i = 0; i < crew_system_engineers.size; ++i) {
        PERSON_CLASS& engineer = *record.crew[static_cast<size_t>(crew_system_engineers.first_position + i)];
        engineer.tick();
        engineer.walkStep();
    }
    record.medicRotation();
    record.engineerRotation();
    ++record.clock;
}

void BM_craft_repair_rotation_minute(benchmark::State& state)
{
    game_srand(12345);
    NewGameBenchShip ship;
    GAMER_CLASS& record = ship.record();
    const bool counted = test_support::watching_allocations();
    long allocations = 0;
    long minutes = 0;
    bool repaired = false;
    for (auto _ : state) {
        state.PauseTiming();
        record.newGame(new_game_bench_scenario);
        for (const int system : new_game_bench_hit_systems) {
            record.damageSystem(system, new_game_bench_hit);
            record.systems[system].repair_mode = new_game_bench_repair_from_parts;
            record.startRepair(system, false);
            record.setEngineersOnJob(system, 1);
        }
        record.fighters[0].state = CRAFT_OFFLINE;
        for (int minute = 0; minute < new_game_bench_warm_up; ++minute)
            new_game_bench_minute(record);
        state.ResumeTiming();
        for (int minute = 0; minute < new_game_bench_day; ++minute) {
            const long before = test_support::allocations_so_far();
            new_game_bench_minute(record);
            allocations += test_support::allocations_so_far() - before;
            ++minutes;
        }
        repaired = repaired || record.systems[new_game_bench_hit_systems[0]].health > 100 - new_game_bench_hit;
    }
    if (!repaired)
        state.SkipWithError("the engineers did not repair");
    if (counted && allocations != 0)
        state.SkipWithError("a minute allocated");
    state.counters["allocations_per_minute"] =
        benchmark::Counter(minutes > 0 ? static_cast<double>(allocations) / static_cast<double>(minutes) : 0.0);
    state.counters["time_per_minute"] = benchmark::Counter(static_cast<double>(minutes), benchmark::Counter::kIsRate |
                                                                                   benchmark::Counter::kInvert);
    state.SetLabel(counted ? "allocations counted" : "allocations not counted in this build");
}
BENCHMARK(BM_craft_repair_rotation_minute)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
