/*
 * Runs a pool of sparks through birth, flight and fade, and draws them as sprites with an optional
 * flare. init derives the birth interval from the settings, so a later change of birth rate or
 * decay speed reaches it here only through init. Each update opens the step with the emission
 * state, gives expired or newly due sparks a life through spawn, then works out position and alpha
 * from their age. The geometry step turns the same pool into sprites, slot for slot, before the
 * direct draw shows them.
 */
#include "effects/sparks.h"

#include <cmath>
#include <cstddef>

#include "core/random_float.h"
#include "effects/particle_system_params.h"
#include "platform/sys/effect_clock.h"
#include "render/gfx.h"

namespace {

// The colour of a spark by its alpha when colorified: alpha key, then red, green, blue, alpha.
struct SparkRampEntry {
    float key;
    float channels[4];
};

// Keys must fall from entry to entry: the lookup walks down them and divides by the gap between
// neighbours.
constexpr SparkRampEntry spark_ramp[] = {
    {255.0f, {255.0f, 255.0f, 255.0f, 255.0f}},
    {192.0f, {255.0f, 255.0f, 0.0f, 255.0f}},
    {128.0f, {255.0f, 0.0f, 0.0f, 255.0f}},
    {64.0f, {0.0f, 0.0f, 255.0f, 255.0f}},
    {0.0f, {0.0f, 0.0f, 0.0f, 0.0f}},
};

// Alpha above 0 lies between two keys; the channels are mixed between them and rounded.
uint32_t spark_ramp_colour(float alpha)
{
    if (alpha == 0.0f)
        return 0;
    // Stops at the first key below alpha, or at the last entry. Alpha 160 lands between 192 and
    // 128 with t = 0.5: red stays 255, green 127.5 rounds to 128 and blue is 0, giving 0xFFFF8000.
    size_t j = 1;
    while (j + 1 < std::size(spark_ramp) && spark_ramp[j].key >= alpha)
        ++j;
    const SparkRampEntry& above = spark_ramp[j - 1];
    const SparkRampEntry& below = spark_ramp[j];
    const float t = (alpha - below.key) / (above.key - below.key);
    uint32_t bytes[4];
    for (int c = 0; c < 4; ++c) {
        const float mixed = above.channels[c] * t + below.channels[c] * (1.0f - t);
        bytes[c] = static_cast<uint32_t>(std::lrint(mixed)) & 0xffu;
    }
    return bytes[3] << 24 | bytes[0] << 16 | bytes[1] << 8 | bytes[2];
}

// Read in this order, each only when present; saved in the key order of the save below.
template <class Section, class Params, class Access>
void spark_params_visit(Section* section, Params& params, Access access)
{
    access.flag(section, "Stretch", params.stretch);
    access.number(section, "Speed", params.speed);
    access.number(section, "Size", params.size);
    access.flag(section, "UseDirection", params.useDirection);
    access.flag(section, "AlwaysAlive", params.alwaysAlive);
    access.number(section, "Variation", params.variation);
    access.number(section, "Gravity", params.gravity);
    access.number(section, "BirthRate", params.birthRate);
    access.number(section, "DecaySpeed", params.decaySpeed);
    access.flag(section, "Colorify", params.colorify);
}

}  // namespace

void SparksParams::setDefaults()
{
    // spark_params_visit has no key for the direction, so a load that starts from the defaults
    // would otherwise lose it.
    const dvVector kept = direction;
    *this = SparksParams();
    direction = kept;
}

dvSparks::dvSparks(
    int count, const dvVector& emitterOffset, const SparksParams* given, int blend, const char* texture_, int effectType)
    : dvParticleSystem(count, emitterOffset, blend, texture_, effectType)
{
    if (given != nullptr)
        params = *given;
    dvSparks::init();
}

int dvSparks::init()
{
    const double count = static_cast<double>(particles.size());
    // Without a birth rate the births are spaced to fill one lifespan: decay speed 100 and 64
    // particles give 2.56 / 64 = 0.04 seconds. The checks keep a zero decay speed or an empty pool
    // out of the divisions.
    if (params.birthRate != 0.0f)
        emission.interval = 1.0 / params.birthRate;
    else
        emission.interval = emits() && count > 0.0 ? 256.0 / params.decaySpeed / count : 0.0;
    emission.restart(offset);
    flare.load(params.flareTextureName);
    return dvParticleSystem::init();
}

void dvSparks::spawn(Particle& p, float lateness)
{
    p.flags &= ~PARTICLE_ALIVE;
    p.origin = emission.birthPoint(offset, lateness);
    p.alpha = random_float(55.0f) + 200.0f;
    p.colour = particle_alpha_bits(p.alpha) | 0x00ffffffu;
    p.velocity = random_direction(1.0f) * params.speed;
    p.size = params.size;
    // Replaces the purely random throw with a common one plus a random spread; `variation` has no
    // effect without `useDirection`.
    if (params.useDirection)
        p.velocity = params.direction * params.speed + random_direction(1.0f) * params.variation;
}

bool dvSparks::update()
{
    const double now = platform::effect_clock_seconds();
    aliveCount = 0;
    // Must precede the lifespan below, which divides by the decay speed.
    if (!emits()) {
        killAll();
        return params.alwaysAlive;
    }
    const double dt = emission.begin(now, offset, particles, [this](Particle& p) { spawn(p, 0.0f); });
    const double lifespan = 256.0 / params.decaySpeed;
    const double cutoff = now - lifespan;
    for (Particle& p : particles) {
        if (now < p.birthTime)
            continue;
        if (p.birthTime <= cutoff) {
            if (!params.alwaysAlive) {
                p.flags &= ~PARTICLE_ALIVE;
                continue;
            }
            // The rebirth falls at a random moment of the step, so sparks that expire together do
            // not restart in one clump. Birth time and origin use the same lateness and so agree.
            const float lateness = random_float(static_cast<float>(dt));
            p.birthTime = emission.lastTime + lateness;
            spawn(p, lateness);
        } else if (!p.alive()) {
            // Also reached in the short gap between alpha running out and the lifespan ending
            // (2.55 and 2.56 seconds at decay speed 100); the birth time stays, so the spark
            // remains dark.
            spawn(p, 0.0f);
        }
        const auto age = static_cast<float>(now - p.birthTime);
        // Worked out afresh from the origin, not from the last position. Gravity is added
        // afterwards, so it shows from the next update on.
        p.position = p.origin + p.velocity * age;
        p.velocity.y += params.gravity * static_cast<float>(dt);
        p.alpha = 255.0f - age * params.decaySpeed;
        if (p.alpha <= 0.0f || p.size <= 0.0f) {
            p.flags &= ~PARTICLE_ALIVE;
        } else {
            p.flags |= PARTICLE_ALIVE;
            ++aliveCount;
        }
    }
    emission.finish(now, offset);
    return params.alwaysAlive || aliveCount > 0;
}

void dvSparks::buildGeometry()
{
    if (renderer == nullptr)
        return;
    dvMatrix view;
    renderer->getViewMatrix(view);
    // The followed frame first, then the view: the squares are turned in the sparks' own frame.
    const dvVector eye = placeSprites(view * transform);
    if (params.colorify) {
        for (size_t i = 0; i < sprites.size(); ++i) {
            if (particles[i].alive())
                sprites[i].colour = spark_ramp_colour(particles[i].alpha);
        }
    }
    if (flare.shown()) {
        // Normalised as a copy: spawn multiplies the stored direction by the speed, so its length
        // matters there. The dot product is 1 when the direction points straight at the camera.
        dvVector axis = params.direction;
        axis.normalize();
        dvVector towardsCamera = eye;
        towardsCamera.normalize();
        flare.place(offset, params.flareSize * params.size, axis.dot(towardsCamera), params.fadeFlare);
    }
}

void dvSparks::drawDirect()
{
    if (!beginDirectDraw(transform))
        return;
    drawDirectSprites();
    if (flare.shown())
        flare.draw();
    endDirectDraw();
}

int dvSparks::loadParams(const char* model, const char* mod)
{
    // The visitors read a key only when present, so the reset keeps old values from showing
    // through.
    params.setDefaults();
    return particle_params_load(*this, model, mod, [this](const sfxMod* section) {
        spark_params_visit(section, params, SfxParamReader());
        flare_params_visit(section, params, SfxParamReader());
    });
}

int dvSparks::saveParams(const char* model, const char* mod)
{
    return particle_params_save(*this, model, mod, [this](sfxMod* section) {
        spark_params_visit(section, params, SfxParamWriter());
        flare_params_visit(section, params, SfxParamWriter());
    });
}
