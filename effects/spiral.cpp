/*
 * Moves a pool of particles along widening turns and draws them in the followed frame. init sets
 * the birth spacing and marks the system as not started; the first update then throws all the
 * particles and staggers their birth times. Later updates derive each position from origin,
 * velocity and age, so nothing builds up from frame to frame, and looping particles are thrown
 * again as their lifespan ends.
 */
#include "effects/spiral.h"

#include <cmath>

#include "core/random_float.h"
#include "platform/sys/effect_clock.h"
#include "render/gfx.h"

namespace {

// Divided by the decay speed this gives the lifespan: 256 / 800 = 0.32 seconds with the defaults.
constexpr float spiral_span_alpha = 256.0f;
constexpr float spiral_alpha_floor = 200.0f;
constexpr float spiral_alpha_range = 55.0f;
constexpr float spiral_throw = 0.1f;  // seconds of the throw that place the particle's origin

}  // namespace

dvSpiral::dvSpiral(int count, const dvVector& emitterOffset, const SpiralParams* given, int blend, const char* texture_,
                   int effectType)
    : dvParticleSystem(count, emitterOffset, blend, texture_, effectType)
{
    if (given != nullptr)
        params = *given;
    dvSpiral::init();
}

int dvSpiral::init()
{
    if (params.birthRate != 0.0f)
        emitInterval = 1.0f / params.birthRate;
    else if (emits())
        emitInterval = spiral_span_alpha / params.decaySpeed / static_cast<float>(particles.size());
    // Makes the next update throw the whole pool again and hand out new birth times.
    lastTime = -1.0;
    return dvParticleSystem::init();
}

void dvSpiral::respawnParticle(Particle& p)
{
    p.flags &= ~PARTICLE_ALIVE;
    p.alpha = random_float(spiral_alpha_range) + spiral_alpha_floor;
    p.colour = 0x00FFFFFFu | particle_alpha_bits(p.alpha);
    p.velocity = random_direction(1.0f) * params.speed;
    // The short throw gives the particle its starting radius and angle: speed 5 puts it 0.5 units
    // from the emitter. The birth time is left to the caller.
    p.origin = offset + p.velocity * spiral_throw;
    p.position = p.origin;
    p.size = params.size;
}

bool dvSpiral::update()
{
    aliveCount = 0;
    if (!emits())
        return false;
    const double now = platform::effect_clock_seconds();
    if (lastTime < 0.0) {
        for (size_t i = 0; i < particles.size(); ++i) {
            respawnParticle(particles[i]);
            particles[i].birthTime = now + static_cast<double>(i) * emitInterval;
        }
    }
    lastTime = now;
    const double span = spiral_span_alpha / params.decaySpeed;
    const double cutoff = now - span;
    for (Particle& p : particles) {
        if (p.birthTime > now)
            continue;
        if (p.birthTime <= cutoff) {
            if (!params.loop) {
                p.flags &= ~PARTICLE_ALIVE;
                continue;
            }
            // Reborn in the same phase of the cycle.
            respawnParticle(p);
            // Whole lifespans are added instead of restarting at `now`, which keeps the spacing
            // between particles. With a span of 0.32, a birth at 1.00 and now at 2.00, it steps to
            // 1.32, 1.64 and 1.96.
            while (p.birthTime <= cutoff)
                p.birthTime += span;
        } else if (!p.alive()) {
            respawnParticle(p);
        }
        const auto age = static_cast<float>(now - p.birthTime);
        const float dx = offset.x - p.origin.x;
        const float dz = offset.z - p.origin.z;
        // Radius and angle start from the throw and grow with age: offsets of 0.3 and 0.4 give
        // 0.5, and after 0.1 seconds at the default speeds 0.6, turned by half a radian. atan2
        // takes x first, so sine gives x and cosine z.
        const float r = std::sqrt(dx * dx + dz * dz) + age * params.radiusSpeed;
        const float theta = std::atan2(dx, dz) + age * params.angularSpeed;
        p.position.x = std::sin(theta) * r;
        p.position.z = std::cos(theta) * r;
        p.position.y = p.velocity.y * age + p.origin.y;
        p.alpha = 255.0f - age * params.decaySpeed;
        if (p.alpha <= 0.0f || p.size <= 0.0f) {
            p.flags &= ~PARTICLE_ALIVE;
            continue;
        }
        p.flags |= PARTICLE_ALIVE;
        ++aliveCount;
    }
    return params.loop || aliveCount > 0;
}

void dvSpiral::buildGeometry()
{
    if (renderer == nullptr)
        return;
    dvMatrix view;
    renderer->getViewMatrix(view);
    // The followed frame first, then the view: the particles turn in the spiral's own frame.
    placeSprites(view * transform);
}

void dvSpiral::drawDirect()
{
    if (!beginDirectDraw(transform))
        return;
    drawDirectSprites();
    endDirectDraw();
}
