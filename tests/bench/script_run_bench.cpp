// A handler block of 200 instructions (switches, script flags and conditions on the context
// object) run by the interpreter, against a plain walk over the same instructions: the time per
// instruction of each and their ratio. A run may not allocate.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "mission/script_bytecode.h"
#include "mission/script_run.h"
#include "objects/dynamic.h"
#include "support/allocation_watch.h"

namespace {

constexpr int script_bench_instructions = 200;

// The trigger, then halt, invincible, flag1 and an IF that always holds, in turn; the end byte.
std::vector<uint8_t> script_bench_block()
{
    std::vector<uint8_t> bytes{0x15, 0, 0, 1, 0};
    const uint8_t self_lo = 0x00;
    const uint8_t self_hi = 0x10;  // id 4096: the context object
    for (int i = 0; i < script_bench_instructions; ++i) {
        switch (i % 4) {
        case 0: bytes.insert(bytes.end(), {84, 1, self_lo, self_hi}); break;
        case 1: bytes.insert(bytes.end(), {65, 1, self_lo, self_hi}); break;
        case 2: bytes.insert(bytes.end(), {90, 1, self_lo, self_hi}); break;
        default: bytes.insert(bytes.end(), {SCRIPT_IF, 23, 0, 0, 0, 0, 0, 0}); break;
        }
    }
    const size_t length = bytes.size() - 1;
    bytes[1] = static_cast<uint8_t>(length & 0xFF);
    bytes[2] = static_cast<uint8_t>(length >> 8);
    bytes.push_back(SCRIPT_END);
    return bytes;
}

void BM_script_run(benchmark::State& state)
{
    std::vector<uint8_t> script = script_bench_block();
    dynamic self;
    self.flags = DYN_FLAG_LIVE;
    self.script_id = 2100;
    self.script = script.data();
    self.script_size = static_cast<int16_t>(script.size() - 1);
    const script_bytes bytes = script_bytes_of(self);
    const bool counted = test_support::watching_allocations();
    long allocations = 0;
    double run_s = 0.0;
    double walk_s = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        const long before = test_support::allocations_so_far();
        script_run(&self, script.data());
        allocations += test_support::allocations_so_far() - before;
        run_s += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        start = std::chrono::steady_clock::now();
        int walked = 0;
        for (const uint8_t* pc = script_next_instruction(bytes, script.data()); pc != nullptr && bytes.holds(pc, 1);
             pc = script_next_instruction(bytes, pc))
            ++walked;
        benchmark::DoNotOptimize(walked);
        walk_s += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double runs = static_cast<double>(state.iterations()) * script_bench_instructions;
    state.counters["run_ns_per_instruction"] = run_s * 1e9 / runs;
    state.counters["walk_ns_per_instruction"] = walk_s * 1e9 / runs;
    state.counters["run_per_walk"] = walk_s > 0.0 ? run_s / walk_s : 0.0;
    if (counted && allocations != 0)
        state.SkipWithError("a script run allocated");
    state.SetLabel(counted ? "no allocation" : "allocations not counted in this build");
}
BENCHMARK(BM_script_run);

}  // namespace
