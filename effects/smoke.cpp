/*
 * Simulates a fixed pool of puffs on the effect clock. The constructor copies the settings and
 * init turns them into an interval between births; update then recycles or retires each puff and
 * works out its place, size and alpha from its birth time, with spawn giving a puff its new random
 * values. Since position is computed from origin, velocity and age, not added up step by step, it
 * does not depend on the frame rate. Drawing happens in the followed frame, and one key list
 * serves both loading and saving.
 */
#include "effects/smoke.h"


#include "core/random_float.h"
#include "effects/particle_system_params.h"
#include "platform/sys/effect_clock.h"
#include "render/gfx.h"

namespace {

// Read and saved in this order, each read only when present.
template <class Section, class Params, class Access>
void smoke_params_visit(Section* section, Params& params, Access access)
{
    access.number(section, "EnergySpeed", params.energySpeed);
    access.number(section, "ScaleSpeed", params.scaleSpeed);
    access.vector(section, "WindDirection", params.windDirection);
    access.number(section, "WindDistortion", params.windDistortion);
    access.flag(section, "AlwaysAlive", params.alwaysAlive);
    access.number(section, "InitSizeMin", params.initSizeMin);
    access.number(section, "InitSizeMax", params.initSizeMax);
    access.number(section, "InitEnergyMin", params.initEnergyMin);
    access.number(section, "InitEnergyMax", params.initEnergyMax);
    access.number(section, "BirthRate", params.birthRate);
}

}  // namespace

void SmokeParams::setDefaults()
{
    const dvVector kept = windDirection;
    *this = SmokeParams();
    windDirection = kept;
}

dvSmoke::dvSmoke(
    int count, const dvVector& emitterOffset, const SmokeParams* given, int blend, const char* texture_, int effectType)
    : dvParticleSystem(count, emitterOffset, blend, texture_, effectType),
      totalCount(count > 0 ? static_cast<uint32_t>(count) : 0u)
{
    // Must come before init, which derives the birth interval from these settings.
    if (given != nullptr)
        params = *given;
    dvSmoke::init();
}

int dvSmoke::init()
{
    if (params.birthRate != 0.0f) {
        emission.interval = 1.0 / params.birthRate;
    } else if (emits()) {
        // Mean energy divided by the loss per second gives the mean life. The defaults give 10.5 /
        // 4 = 2.625 s, so 100 puffs are born 0.02625 s apart and the pool is about used up when
        // the first ones die.
        const double meanLife = (params.initEnergyMax + params.initEnergyMin) / (params.energySpeed * 2.0);
        emission.interval = meanLife / totalCount;
    } else {
        emission.interval = 0.0;
    }
    emission.restart(offset);
    return dvParticleSystem::init();
}

void dvSmoke::spawn(Particle& p, float lateness)
{
    p.flags |= PARTICLE_ALIVE;
    p.origin = emission.birthPoint(offset, lateness);
    // Energy is drawn evenly between minimum and maximum; with the loss per second it fixes how
    // long this puff lives.
    p.auxA = random_float(params.initEnergyMax - params.initEnergyMin) + params.initEnergyMin;
    p.alpha = 1.0f;
    p.colour = particle_alpha_bits(p.alpha) | 0x00ffffffu;
    p.auxB = random_float(params.initSizeMax - params.initSizeMin) + params.initSizeMin;
    p.velocity = params.windDirection + random_direction(params.windDistortion);
}

bool dvSmoke::update()
{
    const double now = platform::effect_clock_seconds();
    aliveCount = 0;
    // Must precede the division by energySpeed below, which could otherwise meet zero with no
    // birth rate to replace the result. An alwaysAlive system still reports itself alive, though
    // it shows nothing.
    if (!emits()) {
        killAll();
        return params.alwaysAlive;
    }
    const double dt = emission.begin(now, offset, particles, [this](Particle& p) { spawn(p, 0.0f); });
    double span = 256.0 / params.energySpeed;
    if (params.birthRate != 0.0f) {
        // Derived again at each update, so a changed birth rate works without another init. The
        // span is the time the whole pool takes to be born once: 100 puffs at 50 per second are
        // recycled after 2 s, even with energy left.
        emission.interval = 1.0 / params.birthRate;
        span = totalCount * emission.interval;
    }
    const double cutoff = now - span;
    for (Particle& p : particles) {
        // A puff waiting for its birth keeps the system alive.
        if (now < p.birthTime) {
            ++aliveCount;
            continue;
        }
        if (params.alwaysAlive && (p.birthTime <= cutoff || !p.alive())) {
            // Births fall at random moments within the elapsed step, and origin and birth time use
            // the same lateness. Otherwise the puffs of one frame would start together in a clump.
            const float lateness = random_float(static_cast<float>(dt));
            p.birthTime = emission.lastTime + lateness;
            spawn(p, lateness);
        } else if (!p.alive() && p.alpha > 0.0f) {
            spawn(p, 0.0f);
        }
        const auto age = static_cast<float>(now - p.birthTime);
        p.position = p.origin + p.velocity * age;
        p.size = params.scaleSpeed * age + p.auxB;
        // The factor 10 keeps alpha above 1 until the last 0.1 of energy. With energy 2 and a loss
        // of 2 per second, alpha is 1 at 0.95 s and 0 at 1 s, so the visible fade is short.
        p.alpha = (p.auxA - params.energySpeed * age) * 10.0f;
        if (params.alphaFlicker > 0.0f)
            p.alpha += random_float(params.alphaFlicker) - params.alphaFlicker * 0.5f;
        if (p.alpha <= 0.0f) {
            p.flags &= ~PARTICLE_ALIVE;
        } else {
            p.flags |= PARTICLE_ALIVE;
            ++aliveCount;
        }
    }
    // Comes after the loop, because the births above still count from the previous update's time.
    emission.finish(now, offset);
    return params.alwaysAlive || aliveCount > 0;
}

void dvSmoke::buildGeometry()
{
    if (renderer == nullptr)
        return;
    dvMatrix view;
    renderer->getViewMatrix(view);
    // The followed frame first, then the view: the puffs are turned in the smoke's own frame.
    placeSprites(view * transform);
}

void dvSmoke::drawDirect()
{
    // When the draw cannot begin, nothing has been opened, so endDirectDraw is skipped too.
    if (!beginDirectDraw(transform))
        return;
    drawDirectSprites();
    endDirectDraw();
}

int dvSmoke::loadParams(const char* model, const char* mod)
{
    // Resetting first means a key absent from the section takes its default and not the previous
    // load's value. The wind direction is the exception and keeps its current value.
    params.setDefaults();
    return particle_params_load(
        *this, model, mod, [this](const sfxMod* section) { smoke_params_visit(section, params, SfxParamReader()); });
}

int dvSmoke::saveParams(const char* model, const char* mod)
{
    return particle_params_save(
        *this, model, mod, [this](sfxMod* section) { smoke_params_visit(section, params, SfxParamWriter()); });
}
