// The emission clock that sparks and smoke share: births at a steady interval from the first
// update on, placed along the path the emitter travelled between two updates.
#pragma once

#include <cstddef>
#include <vector>

#include "core/dv_math.h"
#include "effects/particle_system.h"

struct ParticleEmission {
    static constexpr double not_started = -1.0;

    // Until the next update staggers the births again. The emitter counts as resting at its
    // offset, so that the first births are not placed at the origin of the followed frame.
    void restart(const dvVector& offset)
    {
        lastTime = not_started;
        prevOffset = offset;
    }
    bool started() const { return lastTime != not_started; }

    // Where the emitter was `lateness` seconds after the last update.
    dvVector birthPoint(const dvVector& offset, float lateness) const
    {
        return started() ? prevOffset + emitterVelocity * lateness : offset;
    }

    // The start of an update at `now`. The first after a restart gives the particles their birth
    // times, `interval` apart from now on, each readied by `spawn` and left dead until then.
    // Returns the seconds since the last update and sets the emitter's velocity over them.
    template <class Spawn>
    double begin(double now, const dvVector& offset, std::vector<Particle>& particles, Spawn spawn)
    {
        if (!started()) {
            for (size_t i = 0; i < particles.size(); ++i) {
                Particle& p = particles[i];
                p.birthTime = now + static_cast<double>(i) * interval;
                spawn(p);
                p.flags &= ~PARTICLE_ALIVE;
            }
            lastTime = now;
        }
        return step(now, offset);
    }

    // The seconds since the last update and the emitter's velocity over them (a step of 0
    // counts as 1/2000 s).
    double step(double now, const dvVector& offset)
    {
        const double dt = now - lastTime;
        const double rate = dt == 0.0 ? 2000.0 : 1.0 / dt;
        emitterVelocity = (offset - prevOffset) * static_cast<float>(rate);
        return dt;
    }

    void finish(double now, const dvVector& offset)
    {
        prevOffset = offset;
        lastTime = now;
    }

    double interval = 0.0;  // seconds between two births
    double lastTime = not_started;  // effect clock seconds of the last update
    dvVector prevOffset;
    dvVector emitterVelocity;  // the offset's change per second over the last update
};
