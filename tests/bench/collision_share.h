// The frames of the simulation benches, timed in two parts so that the benches can report the
// collision pass's share: the region's update with its collision switch on (which skips the pass),
// then the pass on its own. The game runs the pass just before the update purges the dead; here
// it runs just after, which leaves the work of both the same. Times are the thread's processor
// time, so other processes on a loaded machine do not count. A large region must simulate at least
// 100 seconds per second of it: below that the bench fails.
#pragma once

#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdint>
#include <cstdio>

#include "core/diagnostics.h"
#include "objects/region_update.h"
#include "world/collision_pass.h"

class collision_share_frames {
public:
    void run(region* where, int ms)
    {
        const uint8_t was = diagnostic_flags[0];
        const double start = thread_seconds();
        diagnostic_flags[0] = 1;
        update_region_objects(ms, where, false);
        diagnostic_flags[0] = was;
        const double between = thread_seconds();
        collide_region(where);
        const double end = thread_seconds();
        frames_s_ += end - start;
        collision_s_ += end - between;
        simulated_s_ += 0.001 * ms;
    }

    // Counts from here on: the warm-up's first-use set-up is not the steady state.
    void restart() { frames_s_ = collision_s_ = simulated_s_ = 0.0; }

    // The share of the frames' time the collision pass took, 0..1.
    double share() const { return frames_s_ > 0.0 ? collision_s_ / frames_s_ : 0.0; }

    // Simulated seconds per second of the frames' time.
    double rate() const { return frames_s_ > 0.0 ? simulated_s_ / frames_s_ : 0.0; }

    // Reports the rate and the share; fails below the floor once the frames took long enough for
    // the rate to mean something (the library's first runs only size the run).
    void check_floor(benchmark::State& state) const
    {
        state.counters["sim_s_per_wall_s"] = rate();
        state.counters["collision_share"] = share();
        if (frames_s_ < least_timed_s || rate() >= simulated_floor)
            return;
        char failure[128];
        std::snprintf(failure, sizeof failure, "simulated %.1f s per second, below the floor of %.0f (collision pass %.0f%%)",
                      rate(), simulated_floor, 100.0 * share());
        state.SkipWithError(failure);
    }

private:
    static constexpr double simulated_floor = 100.0;
    static constexpr double least_timed_s = 0.05;

    static double thread_seconds()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
    }

    double frames_s_ = 0.0;
    double collision_s_ = 0.0;
    double simulated_s_ = 0.0;
};
