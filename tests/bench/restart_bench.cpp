// The world restart of an instant-action game on the demo universe, read from the demo data:
// every region loaded, the carrier placed and the start triggers fired. Reports the time per
// restart and per region.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <optional>

#include "core/asset_manager.h"
#include "core/class_registry.h"
#include "core/config_mgr.h"
#include "core/file_layer.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "core/string_pool.h"
#include "objects/craft_slots.h"
#include "shell/world_restart.h"
#include "ship/gamer.h"
#include "support/game_process.h"
#include "support/temp_dir.h"

namespace {

// The demo data in a working directory of its own with the start-up tables loaded, and an
// instant-action record on the demo carrier as `gamer`.
class RestartBenchWorld {
public:
    RestartBenchWorld()
    {
        std::filesystem::copy(test_support::demo_data_dir(), dir_.path(), std::filesystem::copy_options::recursive);
        cwd_.emplace(dir_.path());
        fsmgr_init();
        asset_manager.load("assets.ini");
        config_mgr.setupDefaults();
        class_load("objclass.dat");
        load_objdefs("objdefs.dat");
        load_connect("connect.dat");
        craft_slots_construct();
        craft_slots_init_controls();
        gamer = &record_;
        std::snprintf(record_.assetModel, sizeof record_.assetModel, "icmk2.3d");
        std::snprintf(record_.assetClass, sizeof record_.assetClass, "CARRIER");
        std::snprintf(record_.startRegion, sizeof record_.startRegion, "Sol");
        std::snprintf(record_.scenarioFile, sizeof record_.scenarioFile, "DEMO");
        record_.gameMode = game_mode_instant_action;
    }
    RestartBenchWorld(const RestartBenchWorld&) = delete;
    RestartBenchWorld& operator=(const RestartBenchWorld&) = delete;
    ~RestartBenchWorld()
    {
        free_world();
        for (int i = 0; i < craft_slot_count; ++i)
            craft_slots[i].free_parts(false);
        player_craft = nullptr;
        gamer = nullptr;
        craft_slots_free_controls();
        craft_slots_destroy();
        regions_free();
        string_pool_free(string_pool);
        objdefs_free();
        class_free_all();
        asset_manager.parse("");
        fsmgr_shutdown();
    }

private:
    test_support::TempDir dir_;
    std::optional<test_support::ScopedWorkingDir> cwd_;
    GAMER_CLASS record_;
};

void BM_restart_demo_universe(benchmark::State& state)
{
    RestartBenchWorld world;
    for (auto _ : state)
        restart();
    if (player_craft == nullptr)
        state.SkipWithError("the restart placed no player craft");
    const double regions_loaded = static_cast<double>(state.iterations()) * region_count;
    state.counters["time_per_region"] =
        benchmark::Counter(regions_loaded, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["regions"] = region_count;
}
BENCHMARK(BM_restart_demo_universe)->Unit(benchmark::kMillisecond);

}  // namespace
