// Particles thrown out from the emitter that wind outwards round the vertical axis of its frame
// while they rise or sink and fade fast; with `loop` they are born again for ever.
#pragma once

#include "core/dv_math.h"
#include "effects/particle_system.h"

struct SpiralParams {
    float size = 0.1f;
    float radiusSpeed = 1.0f;   // distance from the axis gained per second
    float angularSpeed = 5.0f;  // radians per second about the axis
    float speed = 5.0f;         // length of a particle's random velocity
    bool loop = false;
    float birthRate = 0.0f;     // per second; 0 spreads the births over one lifespan
    float decaySpeed = 800.0f;  // alpha lost per second of age
};

class dvSpiral : public dvParticleSystem {
public:
    // Null params take the defaults.
    dvSpiral(int count, const dvVector& offset, const SpiralParams* params, int blendMode, const char* texture, int type);

    int init() override;
    void respawnParticle(Particle& p) override;
    bool update() override;
    // Spirals draw themselves in their followed frame, never through the batches.
    void submitSprites() override {}
    void buildGeometry() override;
    void drawDirect() override;

    // A decay speed of 0 or below, or no particles without a birth rate, leave the lifespan or
    // the interval between births without a finite value: such a system emits nothing.
    bool emits() const { return params.decaySpeed > 0.0f && (params.birthRate != 0.0f || !particles.empty()); }

    SpiralParams params;
    float emitInterval = 0.0f;
    double lastTime = -1.0;  // effect clock seconds at the last update; -1 until the first
};
