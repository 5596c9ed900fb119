// What the profile and scenario pages read when they open: the slot lists of ten profiles with
// ten verified slot files each, and the titles of 200 scenario descriptions. Both report the time
// per file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/config_mgr.h"
#include "core/file_layer.h"
#include "core/working_dir.h"
#include "frontend/des_files.h"
#include "frontend/profile_slot_list.h"
#include "ship/gamer.h"
#include "ship/profile_slots.h"
#include "support/temp_dir.h"

namespace {

// Numbered 0000 to 0199 in the file names.
constexpr int des_bench_files = 200;

void BM_profile_slot_lists(benchmark::State& state)
{
    // Declared before cwd, so that on return the working directory is restored first and the
    // temporary directory goes after it.
    const test_support::TempDir dir;
    const test_support::ScopedWorkingDir cwd(dir.path());
    working_dir = dir.path().string();
    config_mgr.setupDefaults();
    const auto record = std::make_unique<GAMER_CLASS>();
    gamer = record.get();
    // The 65,536-byte world save is in place before the first slot is saved.
    dir.write("save/player.sav", std::string(64 * 1024, 'W'));
    // profile_slot_save takes only a slot number, so the profile it saves under has to be selected
    // in config_mgr first. Reading below takes the profile as an argument instead.
    for (int profile = 0; profile < profile_count; ++profile) {
        config_mgr.setPlayerProfile(profile);
        for (int slot = 0; slot < profile_slot_count; ++slot)
            profile_slot_save(slot, "BENCH SLOT");
    }
    for (auto _ : state) {
        for (int profile = 0; profile < profile_count; ++profile)
            profile_slot_states(false, profile);
        benchmark::DoNotOptimize(profile_screen.slots);
    }
    // An inverted rate gives seconds per file: 50 passes over 10 x 10 files in 1 s are 5,000
    // files, shown as 200 us each.
    state.counters["per_file"] = benchmark::Counter(double(state.iterations()) * profile_count * profile_slot_count,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // gamer points at a record local to this function, so it must be cleared before returning; the
    // profile goes back to 0 for whatever runs next.
    gamer = nullptr;
    working_dir.clear();
    config_mgr.setPlayerProfile(0);
}
BENCHMARK(BM_profile_slot_lists)->Unit(benchmark::kMillisecond);

void BM_scenario_scan(benchmark::State& state)
{
    const test_support::TempDir dir;
    for (int i = 0; i < des_bench_files; ++i) {
        char name[32];
        // The four-digit padding makes file 100 cmdr_R0100.DES, the name passed to the scan below
        // without its extension.
        std::snprintf(name, sizeof name, "cmdr_R%04d.DES", i);
        dir.write(name, "[scenario]\r\nA scenario of the bench\r\n[description]\r\n" + std::string(2000, 'd') + "\r\n");
    }
    const test_support::ScopedWorkingDir cwd(dir.path());
    fsmgr_init();
    // One vector serves all passes. The size check after the loop therefore also proves that a
    // scan replaces the list: if it appended, two passes would leave 400 entries.
    std::vector<ScenarioEntry> entries;
    for (auto _ : state) {
        scan_scenarios("cmdr_R*.DES", "cmdr_R0100", "untitled", entries);
        benchmark::DoNotOptimize(entries.data());
    }
    fsmgr_shutdown();
    if (entries.size() != des_bench_files)
        state.SkipWithError("not every file was listed");
    state.counters["per_file"] = benchmark::Counter(double(state.iterations()) * des_bench_files,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_scenario_scan)->Unit(benchmark::kMillisecond);

}  // namespace
