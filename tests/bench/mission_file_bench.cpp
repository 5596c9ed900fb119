// Loading the demo mission (string table, every region's mission objects, wing generators, debris,
// signals and campaign steps) against only reading the bytes of its two files through the file
// layer: the time of each and their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "core/file_layer.h"
#include "core/region_table.h"
#include "mission/mission_file_campaign.h"
#include "mission/mission_file_debris.h"
#include "mission/mission_file_objects.h"
#include "mission/script_strings.h"
#include "objects/dynamic.h"
#include "ship/gamer.h"
#include "support/demo_world_tables.h"
#include "support/object_kit.h"
#include "world/event_queue.h"

namespace {

// The demo data's start-up tables and a record playing DEMO.
class MissionBenchWorld {
public:
    // The global gamer points into this object, so the world has to outlive every load made
    // through it, and copying is disabled.
    MissionBenchWorld()
    {
        std::snprintf(record_.scenarioFile, sizeof record_.scenarioFile, "DEMO");
        gamer = &record_;
    }
    MissionBenchWorld(const MissionBenchWorld&) = delete;
    MissionBenchWorld& operator=(const MissionBenchWorld&) = delete;
    // The body runs before the members are destroyed, so the mission is freed while tables_ still
    // exists, and gamer is reset before record_ goes.
    ~MissionBenchWorld()
    {
        clear();
        gamer = nullptr;
    }

    // Runs after each load and once more from the destructor, so it has to cope with a world that
    // is already empty.
    static void clear()
    {
        for (int i = 0; i < region_count; ++i)
            test_support::free_region_objects(&regions[i]);
        mission_scripts_free();
        events_free(&minute_events);
        script_campaign_free();
        script_strings_free();
    }

private:
    test_support::DemoWorldTables tables_;
    GAMER_CLASS record_;
};

// Returns the number of objects on all region lists after the load. The counting walk is part of
// the time the caller measures.
int mission_bench_load()
{
    script_load_strings();
    script_load_campaign();
    script_load_debris();
    for (int i = 0; i < region_count; ++i)
        script_load_region_objects(&regions[i]);
    int objects = 0;
    for (int i = 0; i < region_count; ++i) {
        for (const dynamic* o = regions[i].objects; o != nullptr; o = o->next)
            ++objects;
    }
    return objects;
}

size_t mission_bench_read()
{
    size_t bytes = 0;
    for (const char* name : {"DEMO.DAT", "DEMO.MIS"}) {
        VfsFile file(name);
        // A file that can't be read adds nothing, so the sum is 0 when neither yields any bytes.
        // Each image is released before the next file is opened.
        if (const auto image = file.readAll())
            bytes += image->size();
    }
    return bytes;
}

void BM_mission_load_demo(benchmark::State& state)
{
    MissionBenchWorld world;
    double load_s = 0.0;
    double read_s = 0.0;
    int objects = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        objects = mission_bench_load();
        load_s += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Freeing the mission falls outside both the benchmark's own time and the two sums, and
        // leaves the next load an empty world. The benchmark's own time still covers load and read
        // together, which is why each is also summed separately.
        state.PauseTiming();
        MissionBenchWorld::clear();
        state.ResumeTiming();
        start = std::chrono::steady_clock::now();
        bytes = mission_bench_read();
        read_s += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Both values come from the last iteration.
    if (objects == 0 || bytes == 0)
        state.SkipWithError("the demo mission was not found");
    const double runs = static_cast<double>(state.iterations());
    // Totals in seconds become microseconds per run: 0.5 s of loading and 0.1 s of reading over
    // 100 runs give 5000 and 1000, and a ratio of 5. The ratio needs no division by runs, and is 0
    // if no read time was measured.
    state.counters["load_us"] = load_s * 1e6 / runs;
    state.counters["read_us"] = read_s * 1e6 / runs;
    state.counters["load_per_read"] = read_s > 0.0 ? load_s / read_s : 0.0;
    state.counters["objects"] = objects;
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_mission_load_demo)->Unit(benchmark::kMicrosecond);

}  // namespace
