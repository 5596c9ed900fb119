// The frame loop the world benchmarks share: one frame per iteration; a frame that allocates
// fails the run where allocations are counted, and the label says whether they were. A world that
// launches between its frames (as a battle's guns and tubes do) does so in `between`, which is
// neither counted nor part of the frame.
#pragma once

#include <benchmark/benchmark.h>

#include "support/allocation_watch.h"

template <class World, class Between>
void run_frames_without_allocation(benchmark::State& state, World& world, const char* error, Between between)
{
    const bool counted = test_support::watching_allocations();
    long allocations = 0;
    for (auto _ : state) {
        const long before = test_support::allocations_so_far();
        world.frame();
        allocations += test_support::allocations_so_far() - before;
        between();
    }
    if (counted && allocations != 0)
        state.SkipWithError(error);
    state.SetLabel(counted ? "no allocation" : "allocations not counted in this build");
}

template <class World>
void run_frames_without_allocation(benchmark::State& state, World& world, const char* error)
{
    run_frames_without_allocation(state, world, error, [] {});
}
