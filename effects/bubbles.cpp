/*
 * Steps each living bubble by the time passed since the last update, moving and growing it, and
 * sends it back through respawnParticle once its size or alpha is used up.
 */
#include "effects/bubbles.h"

#include "core/random_float.h"
#include "platform/sys/effect_clock.h"

namespace {

// A bubble's alpha on the 0..255 scale: almost clear, as the effect has always been made.
constexpr float bubble_alpha = 1.0f;

}  // namespace

dvBubbles::dvBubbles(int count, const dvVector& emitterOffset, const BubblesParams* given, int blend, const char* texture_,
                     int effectType)
    : dvParticleSystem(count, emitterOffset, blend, texture_, effectType)
{
    if (given != nullptr)
        params = *given;
    dvBubbles::init();
}

int dvBubbles::init()
{
    lastTime = 0;
    return dvParticleSystem::init();
}

void dvBubbles::respawnParticle(Particle& p)
{
    p.flags |= PARTICLE_ALIVE;
    p.position = position;
    p.size = random_float(params.sizeMax - params.sizeMin) + params.sizeMin;
    p.velocity = params.riseVelocity;
    p.alpha = bubble_alpha;
    p.colour = 0x00FFFFFFu | particle_alpha_bits(bubble_alpha);
}

bool dvBubbles::update()
{
    const uint64_t now = platform::effect_clock_ms();
    // The first update after init therefore has a time step of 0 and moves nothing.
    if (lastTime == 0)
        lastTime = now;
    const float dt = static_cast<float>(now - lastTime) * 0.001f;
    lastTime = now;
    aliveCount = 0;
    for (Particle& p : particles) {
        if (!p.alive())
            continue;
        p.position += p.velocity * dt;
        p.size += params.growSpeed * dt;
        // update changes the size but not the alpha, so it is a negative growSpeed that brings a
        // rebirth: at -1 a bubble of size 0.5 lasts half a second.
        if (p.alpha <= 0.0f || p.size <= 0.0f)
            respawnParticle(p);
        ++aliveCount;
    }
    return aliveCount > 0;
}
