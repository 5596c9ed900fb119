// The HUD benchmarks' measure: a frame with some part of the HUD against the same frame without
// it, on the OpenGL device, while that part drawn into a canvas that keeps nothing may not
// allocate once warm.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

#include "hud/hud_canvas.h"
#include "platform/gpu/device_types.h"
#include "render/gfx.h"
#include "support/allocation_watch.h"
#include "support/gl_renderer.h"
#include "support/null_hud_canvas.h"

// One frame on the device: cleared, the HUD's part drawn by draw(), flushed and presented.
template <class Draw>
void hud_device_frame(test_support::GlRenderer& gl, Draw draw)
{
    namespace gpu = platform::gpu;
    gl.gfx->beginScene();
    gl.gfx->device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, 0xff000000, 1.0f, 0);
    draw();
    hud_target().flush();
    gl.gfx->endScene();
    gl.gfx->device->present();
}

// Mean seconds of a frame over n frames.
template <class Frame>
double hud_frame_seconds(Frame& frame, int n, bool with_part)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i)
        frame.draw(with_part);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / n;
}

// Allocations of draw() into a canvas that keeps nothing, with no device: the batch the HUD opens
// on the device would count the driver's own allocations.
template <class Draw>
long hud_allocations(test_support::GlRenderer& gl, Draw draw)
{
    test_support::NullHudCanvas sink;
    hud_set_canvas(&sink);
    renderer = nullptr;
    const long before = test_support::allocations_on_this_thread();
    draw();
    const long made = test_support::allocations_on_this_thread() - before;
    renderer = gl.gfx.get();
    hud_set_canvas(nullptr);
    return made;
}

// Frame has gl (a GlRenderer), draw(bool with_part) and allocations() of the part drawn once
// without the device.
template <class Frame>
void hud_frames_compared(benchmark::State& state, Frame& frame, const char* base_counter, const char* ratio_counter,
                         const char* allocated_error, const char* clean_label)
{
    if (!frame.gl.ok()) {
        state.SkipWithError("no GL device");
        return;
    }
    const bool counted = test_support::watching_allocations();
    // Both kinds of frame warm before either is timed.
    hud_frame_seconds(frame, 20, false);
    hud_frame_seconds(frame, 20, true);
    frame.allocations();
    const double base = hud_frame_seconds(frame, 50, false);
    long allocations = 0;
    for (auto _ : state) {
        frame.draw(true);
        allocations += frame.allocations();
    }
    if (counted && allocations != 0)
        state.SkipWithError(allocated_error);
    state.counters[base_counter] = base * 1000.0;
    state.counters[ratio_counter] = hud_frame_seconds(frame, 50, true) / base;
    state.SetLabel(counted ? clean_label : "allocations not counted in this build");
}
