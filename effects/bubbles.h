// Bubbles rising from the emitter and swelling as they rise; a bubble that shrinks or fades to
// nothing is born again at the emitter, so the system lives until its owner removes it.
#pragma once

#include <cstdint>

#include "core/dv_math.h"
#include "effects/particle_system.h"

struct BubblesParams {
    float growSpeed = 1.5f;                // size gained per second
    dvVector riseVelocity{0.0f, 1.0f, 0.0f};  // world units per second
    float sizeMin = 0.1f;
    float sizeMax = 1.0f;
};

class dvBubbles : public dvParticleSystem {
public:
    // Null params take the defaults.
    dvBubbles(int count, const dvVector& offset, const BubblesParams* params, int blendMode, const char* texture, int type);

    int init() override;
    void respawnParticle(Particle& p) override;
    bool update() override;
    // Bubbles draw themselves in the world, never through the batches.
    void submitSprites() override {}
    void drawDirect() override { drawSprites(); }

    BubblesParams params;
    uint64_t lastTime = 0;  // effect clock milliseconds at the last update; 0 before the first
};
