// The frames of the simulation benches, timed in two parts so that the benches can report the
// collision pass's share: the region's update with its collision switch on (which skips the pass),
// then the pass on its own. The game runs the pass just before the update purges the dead; here
// it runs just after, which leaves the work of both the same. The wrecks' ageing, which the game
// steps with the drawing of the region in view (and which starts their effects), is left to the
// benches between the frames, untimed, so that the dying leave the list as in the game; the
// drawing passes of a wreck breaking apart are held down meanwhile: its fragments (twenty a
// missile, each flying twelve seconds) would outnumber the objects a bench is about, and its smoke
// trails are the drawing's work. The rate is reported against the
// wall clock and against the thread's processor time, which on a loaded machine leaves out the
// time other processes held the processor. Nothing here fails on a rate: the benches check only
// that their worlds did what a battle does.
#pragma once

#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdint>

#include "core/diagnostics.h"
#include "model/redraw_passes.h"
#include "objects/region_update.h"
#include "world/collision_pass.h"

class collision_share_frames {
public:
    collision_share_frames()
    {
        for (const int pass : held_passes) {
            passes_were_[pass] = redraw_pass_flags[pass];
            redraw_pass_flags[pass] = 0;
        }
    }
    collision_share_frames(const collision_share_frames&) = delete;
    collision_share_frames& operator=(const collision_share_frames&) = delete;
    ~collision_share_frames()
    {
        for (const int pass : held_passes)
            redraw_pass_flags[pass] = passes_were_[pass];
    }

    void run(region* where, int ms)
    {
        const uint8_t was = diagnostic_flags[0];
        const double wall_start = clock_seconds(CLOCK_MONOTONIC);
        const double start = clock_seconds(CLOCK_THREAD_CPUTIME_ID);
        diagnostic_flags[0] = 1;
        update_region_objects(ms, where, false);
        diagnostic_flags[0] = was;
        const double between = clock_seconds(CLOCK_THREAD_CPUTIME_ID);
        collide_region(where);
        const double end = clock_seconds(CLOCK_THREAD_CPUTIME_ID);
        wall_s_ += clock_seconds(CLOCK_MONOTONIC) - wall_start;
        frames_s_ += end - start;
        collision_s_ += end - between;
        simulated_s_ += 0.001 * ms;
    }

    // Counts from here on: the warm-up's first-use set-up is not the steady state.
    void restart() { wall_s_ = frames_s_ = collision_s_ = simulated_s_ = 0.0; }

    // Simulated seconds so far.
    double simulated() const { return simulated_s_; }

    // Reports simulated seconds per second of the frames' wall time and of their processor time,
    // and the collision pass's share of the processor time (0..1).
    void report(benchmark::State& state) const
    {
        state.counters["sim_s_per_wall_s"] = wall_s_ > 0.0 ? simulated_s_ / wall_s_ : 0.0;
        state.counters["sim_s_per_cpu_s"] = frames_s_ > 0.0 ? simulated_s_ / frames_s_ : 0.0;
        state.counters["collision_share"] = frames_s_ > 0.0 ? collision_s_ / frames_s_ : 0.0;
    }

private:
    static constexpr int held_passes[] = {redraw_pass_trails, redraw_pass_fragments};

    static double clock_seconds(clockid_t clock)
    {
        timespec now{};
        clock_gettime(clock, &now);
        return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
    }

    double wall_s_ = 0.0;
    double frames_s_ = 0.0;
    double collision_s_ = 0.0;
    double simulated_s_ = 0.0;
    uint8_t passes_were_[redraw_pass_count] = {};
};
