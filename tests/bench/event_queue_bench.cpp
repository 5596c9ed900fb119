// The event queues at 10,000 events: insertion walks the sorted list from its head, so its cost
// depends on where the due times fall (always at the head, in random order, always at the tail);
// firing unlinks due events from the head. Times are reported per event.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "world/event_queue.h"

namespace {

constexpr int event_bench_count = 10000;

enum event_bench_order : int64_t { event_bench_at_head, event_bench_random, event_bench_at_tail };

// The due times in the order they are added.
std::vector<int32_t> event_bench_dues(int64_t order)
{
    std::vector<int32_t> dues(event_bench_count);
    std::iota(dues.begin(), dues.end(), 1);
    if (order == event_bench_at_head)
        std::reverse(dues.begin(), dues.end());
    else if (order == event_bench_random)
        std::shuffle(dues.begin(), dues.end(), std::mt19937(17));
    return dues;
}

// Reach events fire nothing: only the queue is timed.
void event_bench_fill(const std::vector<int32_t>& dues, event** queue)
{
    for (const int32_t due : dues)
        event_add(EVENT_REACH, nullptr, due, queue, 0, 0, 0);
}

void BM_EventInsert(benchmark::State& state)
{
    const std::vector<int32_t> dues = event_bench_dues(state.range(0));
    event* queue = nullptr;
    for (auto _ : state) {
        event_bench_fill(dues, &queue);
        state.PauseTiming();
        events_free(&queue);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * event_bench_count);
}
BENCHMARK(BM_EventInsert)->Arg(event_bench_at_head)->Arg(event_bench_random)->Arg(event_bench_at_tail);

void BM_EventFire(benchmark::State& state)
{
    const std::vector<int32_t> dues = event_bench_dues(event_bench_at_head);
    event* queue = nullptr;
    for (auto _ : state) {
        state.PauseTiming();
        event_bench_fill(dues, &queue);
        state.ResumeTiming();
        events_fire_due(&queue, event_bench_count);
        benchmark::DoNotOptimize(queue);
    }
    state.SetItemsProcessed(state.iterations() * event_bench_count);
}
BENCHMARK(BM_EventFire);

}  // namespace
