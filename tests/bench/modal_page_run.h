// A ship computer's page run as a benchmark, headless on the software rasteriser: every pass of the
// page's modal loop is one iteration. The pointer rests where the page is busiest while the run
// lasts, then clicks its way out. Reports passes per second and their share of the rate of empty
// frames (clear and present) measured in the same run; the sanitizer build also counts a warm
// pass's heap allocations.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

#include "frontend/ui_event_loop.h"
#include "frontend/ui_host.h"
#include "frontend/ui_hotspots.h"
#include "platform/sys/timer.h"
#include "render/gfx.h"
#include "render/host_services.h"
#include "support/allocation_watch.h"
#include "support/game_process.h"
#include "support/menu_renderer.h"

namespace modal_page_bench {

// Where the pointer rests, where it clicks to leave, and what makes that click a way out when the
// page has no button there (null when it has one).
struct Points {
    int rest_x;
    int rest_y;
    int leave_x;
    int leave_y;
    void (*open_way_out)();
};

inline constexpr int warm_passes = 3;
inline constexpr int empty_frames = 60;

inline GfxD3D* gfx = nullptr;
inline benchmark::State* state = nullptr;
inline const Points* points = nullptr;
inline bool leaving = false;
inline int passes = 0;
inline long allocations = 0;
inline long mark = 0;
inline std::chrono::steady_clock::time_point start;
inline std::chrono::duration<double> took{0.0};

inline UiWindowState mouse()
{
    if (leaving)
        return {points->leave_x, points->leave_y, 1, 0, 0, true};
    return {points->rest_x, points->rest_y, 0, 0, 0, true};
}

inline bool no_key(uint8_t)
{
    return false;
}

inline int no_typed_key()
{
    return 0;
}

inline void nothing() {}

inline void no_sleep(uint32_t) {}

inline int pump()
{
    return 1;
}

inline void present()
{
    gfx->flip(-1, 0, 0);
}

// Every pass of the page's loop starts here: one iteration of the run, the allocations of the pass
// before counted once the page is warm.
inline void pass()
{
    if (leaving)
        return;
    const long now = test_support::allocations_so_far();
    if (passes++ < warm_passes) {
        mark = now;
        return;
    }
    if (passes == warm_passes + 1)
        start = std::chrono::steady_clock::now();
    else
        allocations += now - mark;
    if (!state->KeepRunning()) {
        leaving = true;
        if (points->open_way_out != nullptr)
            points->open_way_out();
        took = std::chrono::steady_clock::now() - start;
    }
    mark = test_support::allocations_so_far();
}

inline double empty_frames_per_second()
{
    const auto from = std::chrono::steady_clock::now();
    for (int i = 0; i < empty_frames; ++i) {
        gfx->clear(1);
        gfx->flip(-1, 0, 0);
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - from;
    return empty_frames / spent.count();
}

// Runs the page once over the player record the caller has set up, with the game's input and
// presentation hooks replaced for the run and put back after it.
inline void run(benchmark::State& run_state, const Points& run_points, int (*page)())
{
    test_support::MenuRenderer menu(test_support::demo_data_dir());
    if (menu.gfx() == nullptr) {
        run_state.SkipWithError("no renderer");
        return;
    }
    gfx = menu.gfx();
    const UiHost saved_host = ui_host;
    const HostServices saved_services = host_services;
    ui_host = {mouse, no_key, no_typed_key, nothing, platform::system_time_ms, no_sleep, nothing, nothing};
    host_services.pump_messages = pump;
    host_services.present_frame = present;
    const double empty_rate = empty_frames_per_second();
    state = &run_state;
    points = &run_points;
    leaving = false;
    passes = 0;
    allocations = 0;
    ui_idle_callback = pass;
    page();
    ui_idle_callback = nullptr;
    ui_hotspots_reset(0, 1);
    ui_host = saved_host;
    host_services = saved_services;
    const double iterations = static_cast<double>(run_state.iterations());
    run_state.counters["passes_per_s"] = benchmark::Counter(iterations, benchmark::Counter::kIsRate);
    run_state.counters["empty_frames_per_s"] = empty_rate;
    if (took.count() > 0.0)
        run_state.counters["share_of_empty_rate"] = iterations / took.count() / empty_rate;
    if (test_support::watching_allocations())
        run_state.counters["allocations_per_pass"] = static_cast<double>(allocations) / iterations;
    run_state.SetLabel(test_support::watching_allocations() ? "" : "allocations not counted in this build");
}

}  // namespace modal_page_bench
