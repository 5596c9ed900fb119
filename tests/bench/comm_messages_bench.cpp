// The comm panel's frame, run once per frame of the flight screen: with no message queued, and
// with the ship computer's message on show (its time long enough never to end). Time per frame;
// neither may allocate.
#include <benchmark/benchmark.h>

#include "core/frame_clock.h"
#include "ship/comm_messages.h"
#include "ship/commlink_settings.h"
#include "ship/screens.h"
#include "support/allocation_watch.h"
#include "world/world_tick.h"

namespace {

void BM_comm_messages_update(benchmark::State& state)
{
    comm_messages_init();
    active_screen = screen_flight;
    transit_state = 0;
    frame_ms = 5;
    comm_delay = 0;
    if (state.range(0) != 0)
        comm_message(0, "Hostile craft on approach", nullptr, 2000000000, 15, 0);
    const bool counted = test_support::watching_allocations();
    long allocations = 0;
    for (auto _ : state) {
        const long before = test_support::allocations_so_far();
        comm_messages_update(0, 0, 0, 0);
        allocations += test_support::allocations_so_far() - before;
    }
    comm_messages_flush();
    if (counted && allocations != 0)
        state.SkipWithError("comm_messages_update allocated");
    state.SetLabel(counted ? "no allocation" : "allocations not counted in this build");
    state.counters["per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_comm_messages_update)->Arg(0)->Arg(1);

}  // namespace
