// What the OpenGL frame benchmarks share: the model reader for the preload thread, and a run that
// times frames with and without the work against each other and counts the work's allocations.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/paired_timing.h"
#include "model/model_file.h"
#include "render/host_services.h"
#include "support/allocation_watch.h"

// Sets the model reader the preload thread uses; gives back the services as they were.
inline HostServices install_model_reader()
{
    const HostServices saved = host_services;
    host_services.read_model_file = model_read_file;
    host_services.free_model = model_free;
    return saved;
}

// Mean seconds of a frame over n frames.
template <class Frame>
double mean_frame_seconds(Frame& frame, int n, bool withWork)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i)
        frame.draw(withWork);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / n;
}

// The benchmark's timed frames, with the work; the allocations the work made per frame (-1 where
// this build does not count allocations).
template <class Frame>
double timed_work_frames(benchmark::State& state, Frame& frame)
{
    const bool counted = test_support::watching_allocations();
    frame.workAllocations = 0;
    long frames = 0;
    for (auto _ : state) {
        frame.draw(true);
        ++frames;
    }
    return counted && frames > 0 ? static_cast<double>(frame.workAllocations) / static_cast<double>(frames) : -1.0;
}

// Seconds of one frame.
template <class Frame>
double frame_seconds(Frame& frame, bool withWork)
{
    const auto start = std::chrono::steady_clock::now();
    frame.draw(withWork);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Frame: `ok()`, `draw(bool withWork)`, its `gl` renderer and the `workAllocations` its draw adds
// to. Reports "empty_frame_ms", "<name>_frame_ms", their "ratio" and "<name>_allocations_per_frame"
// (-1 where this build does not count allocations). Both kinds of frame are timed after the
// warm-up, in pairs, so that a change in the machine's load touches both alike.
template <class Frame>
void run_against_empty_frame(benchmark::State& state, Frame& frame, const std::string& name)
{
    if (!frame.ok()) {
        state.SkipWithError("no GL device or no demo data");
        return;
    }
    // Warm: the textures streamed in, the queue and its blocks at their size.
    mean_frame_seconds(frame, 5, false);
    frame.draw(true);
    frame.gl.gfx->startLoaderThreads("Models", true);
    mean_frame_seconds(frame, 5, true);
    const double allocations = timed_work_frames(state, frame);
    std::vector<TimedPair> pairs(20);
    for (TimedPair& pair : pairs) {
        pair.floor = frame_seconds(frame, false);
        pair.work = frame_seconds(frame, true);
    }
    const PairedMedians medians = paired_medians(pairs);
    state.counters["empty_frame_ms"] = medians.floor * 1000.0;
    state.counters[name + "_frame_ms"] = medians.work * 1000.0;
    state.counters["ratio"] = medians.ratio;
    state.counters[name + "_allocations_per_frame"] = allocations;
}
