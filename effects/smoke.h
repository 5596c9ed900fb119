// Smoke: puffs born one after another at the emitter, drifting with a wind, growing and fading as
// their energy runs out; they live in the frame of what the emitter follows, so a moving
// carrier leaves an unbroken trail.
#pragma once

#include <cstdint>

#include "core/dv_math.h"
#include "effects/particle_system.h"
#include "effects/particle_system_emission.h"

struct SmokeParams {
    // Every setting to its default, except the wind direction.
    void setDefaults();

    float scaleSpeed = 0.3f;      // size gained per second
    float energySpeed = 2.0f;     // energy lost per second
    float windDistortion = 0.1f;  // length of the random part of a puff's velocity
    float initSizeMin = 0.5f;
    float initSizeMax = 3.0f;
    float initEnergyMin = 0.5f;
    float initEnergyMax = 10.0f;
    dvVector windDirection{0.0f, 0.5f, 0.0f};
    bool alwaysAlive = false;
    float birthRate = 0.0f;  // per second; 0 shares the mean life of a puff out over the puffs
    float alphaFlicker = 0.0f;
};

// Particle fields of a puff: auxA its energy, auxB its size at birth.
class dvSmoke : public dvParticleSystem {
public:
    // Null params take the defaults.
    dvSmoke(int count, const dvVector& offset, const SmokeParams* params, int blendMode, const char* texture, int type);

    int init() override;
    bool update() override;
    // Smoke draws itself in its followed frame, never through the batches.
    void submitSprites() override {}
    void buildGeometry() override;
    void drawDirect() override;
    int loadParams(const char* model, const char* mod) override;
    int saveParams(const char* model, const char* mod) override;

    // Gives one puff a new life where the emitter was `lateness` seconds after the last update.
    void spawn(Particle& p, float lateness);
    // Without a birth rate, no energy loss or no puffs leave the interval between births without
    // a finite value: such a system emits nothing.
    bool emits() const { return params.birthRate != 0.0f || (params.energySpeed > 0.0f && totalCount > 0); }

    SmokeParams params;
    ParticleEmission emission;
    uint32_t totalCount = 0;  // the count the system was made with
};
