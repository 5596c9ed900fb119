// Rain or snow round the eye: drops born inside a sphere about it fall with a common velocity and
// a random spread and are born again on the sphere when they leave it or have fallen too long.
// The emitter follows the view matrix: the eye is where it maps to the origin of view space.
#pragma once

#include <cmath>
#include <cstdint>

#include "core/dv_math.h"
#include "effects/particle_system.h"

struct WeatherParams {
    float radius = 100.0f;  // of the sphere about the eye in which drops live
    float height = 100.0f;  // of the fall; with the fall velocity it gives the fall time
    dvVector fallVelocity{1.0f, -2.0f, 0.5f};
    float sizeMin = 0.5f;
    float sizeMax = 3.0f;
    float alphaMin = 200.0f;
    float alphaMax = 255.0f;
    float distortion = 0.1f;    // length of the random part of a drop's velocity
    float streakFactor = 1.0f;  // drops drawn that many times taller and narrower
    float extraLife = 1.0f;     // seconds a drop may live beyond its fall time
};

class dvWeatherFX : public dvParticleSystem {
public:
    // Null params take the defaults.
    dvWeatherFX(int count, const dvVector& offset, const WeatherParams* params, int blendMode, const char* texture, int type);

    int init() override;
    void respawnParticle(Particle& p) override;
    // Always true: the owner ends the weather by removing it.
    bool update() override;
    void submitSprites() override {}
    void buildGeometry() override;
    void drawDirect() override;

    // A paused system keeps its drops frozen and draws nothing.
    void pause() { paused = true; }
    void resume() { paused = false; }
    // A fall without a downward or upward speed, or no drops, never ends: nothing is emitted.
    bool emits() const { return params.fallVelocity.y != 0.0f && totalCount > 0; }
    float fallTime() const { return std::fabs(params.height / params.fallVelocity.y); }

    WeatherParams params;
    float emitInterval = 0.0f;
    double lastTime = -1.0;  // effect clock seconds at the last update; -1 until the first
    uint32_t totalCount = 0;
    bool paused = false;

private:
    // Where the emitter's frame has the eye.
    dvVector eye() const;
};
