// The frames of the simulation benches, timed in two parts so that the benches can report the
// collision pass's share: the region's update with its collision switch on (which skips the pass),
// then the pass on its own. The game runs the pass just before the update purges the dead; here
// it runs just after, which leaves the work of both the same. Times are the thread's processor
// time, so other processes on a loaded machine do not count.
#pragma once

#include <time.h>

#include <cstdint>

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
    }

    // The share of the frames' time the collision pass took, 0..1.
    double share() const { return frames_s_ > 0.0 ? collision_s_ / frames_s_ : 0.0; }

private:
    static double thread_seconds()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
    }

    double frames_s_ = 0.0;
    double collision_s_ = 0.0;
};
