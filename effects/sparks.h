// Short-lived glowing sparks, born one after another at the emitter, flying out, falling and
// fading; they live in the frame of what the emitter follows and can carry a flare.
#pragma once

#include <cstdint>
#include <string>

#include "core/dv_math.h"
#include "effects/particle_flare.h"
#include "effects/particle_system.h"
#include "effects/particle_system_emission.h"
#include "effects/particle_system_list.h"

struct SparksParams {
    // Every setting to its default, except the direction.
    void setDefaults();

    bool stretch = false;  // kept with the settings; it changes nothing drawn
    float size = 1.0f;
    float speed = 1.0f;
    bool useDirection = false;
    dvVector direction{0.0f, 1.0f, 0.0f};
    bool alwaysAlive = false;
    float variation = 1.0f;
    float gravity = -1.0f;      // added to the velocity's y per second
    float birthRate = 0.0f;     // per second; 0 spreads the particles over one lifespan
    float decaySpeed = 100.0f;  // alpha per second: a spark lives 256 / decaySpeed seconds
    bool colorify = false;
    std::string flareTextureName;
    bool fadeFlare = false;
    float flareSize = 0.0f;  // times `size`
};

class dvSparks : public dvParticleSystem {
public:
    // Null params take the defaults.
    dvSparks(int count, const dvVector& offset, const SparksParams* params, int blendMode, const char* texture, int type);

    int init() override;
    bool update() override;
    // Sparks draw themselves in their followed frame, never through the batches.
    void submitSprites() override {}
    void buildGeometry() override;
    void drawDirect() override;
    int loadParams(const char* model, const char* mod) override;
    int saveParams(const char* model, const char* mod) override;

    // Gives one spark a new life where the emitter was `lateness` seconds after the last update.
    void spawn(Particle& p, float lateness);
    // A decay speed of 0 or below would make a spark live for ever: such a system emits nothing.
    bool emits() const { return params.decaySpeed > 0.0f; }

    SparksParams params;
    ParticleEmission emission;
    ParticleFlare flare;
};
