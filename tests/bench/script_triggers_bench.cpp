// A damage dispatch over a region of 500 objects, once where no object has a script and once where
// every object has a damage block the event does not wake: the time of each and their ratio. A
// dispatch that runs no block may not allocate, and neither may the campaign sequencer's frames
// that only wait, stepped a frame per game second over the hour of three short campaign steps.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/frame_clock.h"
#include "core/region_table.h"
#include "mission/campaign.h"
#include "mission/mission_file_campaign.h"
#include "mission/script_bytecode.h"
#include "mission/script_groups.h"
#include "mission/script_triggers.h"
#include "objects/dynamic.h"
#include "ship/gamer.h"
#include "support/allocation_watch.h"
#include "tools/data_writers/script_assembler.h"

namespace {

constexpr int triggers_bench_objects = 500;

// Wakes at a fall through 50 %; the bench's falls stay below it.
std::vector<uint8_t> triggers_bench_script()
{
    std::string error;
    std::vector<uint8_t> code = assemble_script("section 0\non_damage_level self 50\nflag1 1 self\n", {}, error);
    code.push_back(0xDD);
    return code;
}

class DamageRegion {
public:
    explicit DamageRegion(bool scripted) : objects_(triggers_bench_objects), script_(triggers_bench_script())
    {
        for (int k = 0; k < triggers_bench_objects; ++k) {
            dynamic& o = objects_[static_cast<size_t>(k)];
            o.flags = DYN_FLAG_LIVE;
            o.region = &where_;
            o.next = k + 1 < triggers_bench_objects ? &objects_[static_cast<size_t>(k + 1)] : nullptr;
            if (scripted) {
                o.script_id = static_cast<int16_t>(2100 + k);
                o.script = script_.data();
                o.script_size = static_cast<int16_t>(script_.size() - 1);
                o.script_blocks = script_find_block_end(script_bytes_of(o), o.script);
            }
        }
        where_.objects = objects_.data();
    }
    DamageRegion(const DamageRegion&) = delete;
    DamageRegion& operator=(const DamageRegion&) = delete;
    ~DamageRegion()
    {
        for (dynamic& o : objects_) {
            o.script = nullptr;
            o.script_blocks = nullptr;
        }
    }

    dynamic* hit() { return &objects_.back(); }

private:
    region where_{};
    std::vector<dynamic> objects_;
    std::vector<uint8_t> script_;
};

void triggers_bench_finish(benchmark::State& state, long allocations, const char* what)
{
    const bool counted = test_support::watching_allocations();
    if (counted && allocations != 0)
        state.SkipWithError(what);
    state.SetLabel(counted ? "no allocation" : "allocations not counted in this build");
}

void BM_damage_dispatch_500(benchmark::State& state)
{
    DamageRegion bare(false);
    DamageRegion scripted(true);
    // The blocks are reached: a fall through 50 % wakes the hit object's own.
    script_fire_damage_level(scripted.hit(), 60, 40);
    if (script_group_flags_test(SCRIPT_GROUP_FLAG1, scripted.hit()->script_id) == 0)
        state.SkipWithError("the damage block did not run");
    double bare_s = 0.0;
    double scripted_s = 0.0;
    long allocations = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        script_fire_damage_level(bare.hit(), 40, 30);
        bare_s += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const long before = test_support::allocations_so_far();
        start = std::chrono::steady_clock::now();
        script_fire_damage_level(scripted.hit(), 40, 30);
        scripted_s += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations += test_support::allocations_so_far() - before;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["bare_us"] = bare_s * 1e6 / runs;
    state.counters["scripted_us"] = scripted_s * 1e6 / runs;
    state.counters["scripted_per_bare"] = bare_s > 0.0 ? scripted_s / bare_s : 0.0;
    triggers_bench_finish(state, allocations, "a dispatch that ran no block allocated");
}
BENCHMARK(BM_damage_dispatch_500)->Unit(benchmark::kMicrosecond);

// Three steps of no log entries and no signals, one minute per stage: the hour passes through
// every state of every step.
std::vector<CampaignStep> triggers_bench_campaign()
{
    std::vector<CampaignStep> steps(3);
    for (size_t k = 0; k < steps.size(); ++k) {
        steps[k].id = static_cast<int32_t>(k + 1);
        steps[k].stage_minutes[0] = 1;
        steps[k].stage_minutes[1] = 1;
        steps[k].stage_minutes[2] = 1;
    }
    return steps;
}

void BM_acm_step_hour(benchmark::State& state)
{
    GAMER_CLASS record;
    GAMER_CLASS* const kept = gamer;
    gamer = &record;
    constexpr int frames = 60 * 60;  // a frame per game second
    const int kept_frame_ms = frame_ms;
    frame_ms = 1000;
    long allocations = 0;
    int changes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        script_campaign_free();
        campaign_steps = triggers_bench_campaign();
        campaign_step_count = static_cast<int>(campaign_steps.size());
        state.ResumeTiming();
        changes = 0;
        for (int f = 0; f < frames; ++f) {
            record.clock = f / 60;
            const int state_before = campaign_state;
            const int step_before = campaign_step_index;
            const long before = test_support::allocations_so_far();
            acm_step();
            // A step's start writes the captain's log and the comm panel; the waiting frames between may not allocate.
            if (campaign_state == state_before && campaign_step_index == step_before)
                allocations += test_support::allocations_so_far() - before;
            else
                ++changes;
        }
    }
    state.counters["frames"] = frames;
    state.counters["stage_changes"] = changes;
    script_campaign_free();
    frame_ms = kept_frame_ms;
    gamer = kept;
    triggers_bench_finish(state, allocations, "a waiting campaign frame allocated");
}
BENCHMARK(BM_acm_step_hour)->Unit(benchmark::kMicrosecond);

}  // namespace
