/*
 * Runs a turning ring of spark emitters and draws no particles of its own. init creates the
 * dvSparks systems and hands them to the global particle_systems list, which may delete them,
 * while the ring keeps plain pointers and must ask the list before each use. preUpdate moves the
 * emitters around the circle and aims them; update only watches the lifetime. On clear,
 * destruction or a new init the emitters are not deleted but released, so their last sparks can
 * burn out.
 */
#include "effects/spark_ring.h"

#include <cmath>
#include <numbers>

#include "effects/particle_system_list.h"
#include "effects/particle_system_params.h"
#include "effects/sparks.h"
#include "platform/sys/effect_clock.h"

namespace {

constexpr int spark_ring_sparks_type = 1;

// Read in this order, each only when present; saved in the same order.
template <class Section, class Params, class Access>
void spark_ring_params_visit(Section* section, Params& params, Access access)
{
    // Reader and writer share this list, so a setting added here is both loaded and saved.
    access.number(section, "Size", params.size);
    access.number(section, "Variation", params.variation);
    access.number(section, "Gravity", params.gravity);
    access.number(section, "BirthRate", params.birthRate);
    access.number(section, "DecaySpeed", params.decaySpeed);
    access.flag(section, "Colorify", params.colorify);
    access.integer(section, "NumSystems", params.numSystems);
    access.number(section, "Radius", params.radius);
    access.number(section, "RotateSpeed", params.rotateSpeed);
    access.vector(section, "Axis0", params.axis0);
    access.vector(section, "Axis1", params.axis1);
    access.vector(section, "MoveAxis", params.moveAxis);
    access.number(section, "MoveSpeed", params.moveSpeed);
    access.number(section, "LifeTime", params.lifeTime);
}

SparksParams ring_sparks_params(const SparkRingParams& ring)
{
    SparksParams sparks;
    sparks.setDefaults();
    sparks.stretch = false;
    sparks.size = ring.size;
    // Speed and direction start at zero because the first preUpdate sets them from the ring's
    // rotation.
    sparks.speed = 0.0f;
    sparks.useDirection = true;
    sparks.direction = dvVector(0.0f, 0.0f, 0.0f);
    // Keeps the emitters going until letSystemsGo clears the flag.
    sparks.alwaysAlive = true;
    sparks.variation = ring.variation;
    sparks.gravity = ring.gravity;
    sparks.birthRate = ring.birthRate;
    sparks.decaySpeed = ring.decaySpeed;
    sparks.colorify = ring.colorify;
    return sparks;
}

}  // namespace

void SparkRingParams::setDefaults()
{
    // The three axes survive a reset, so loading a section without them keeps those given by the
    // creator.
    const dvVector kept0 = axis0;
    const dvVector kept1 = axis1;
    const dvVector keptMove = moveAxis;
    *this = SparkRingParams();
    axis0 = kept0;
    axis1 = kept1;
    moveAxis = keptMove;
}

dvSparkRing::dvSparkRing(int count, const dvVector& emitterOffset, const SparkRingParams* given, int blend,
                         const char* texture_, int effectType)
    : dvParticleSystem(0, emitterOffset, blend, texture_, effectType), totalCount(static_cast<uint32_t>(count))
{
    if (given != nullptr)
        params = *given;
    dvSparkRing::init();
}

dvSparkRing::~dvSparkRing()
{
    // Without this the emitters would stay alwaysAlive with nobody left to steer or release them.
    dvSparkRing::clear();
}

void dvSparkRing::letSystemsGo()
{
    for (dvSparks* const sparks : sparkSystems) {
        // A system whose sparks are gone may already have been deleted by the list.
        if (particle_systems.contains(sparks))
            sparks->params.alwaysAlive = false;
    }
    sparkSystems.clear();
}

int dvSparkRing::init()
{
    // A repeated init first releases the earlier emitters; otherwise they would go on sparking
    // beside the new ones.
    letSystemsGo();
    startTime = platform::effect_clock_ms();
    // A ring without systems has nothing to share its sparks among; it only lives out its time.
    if (params.numSystems != 0) {
        // Whole division drops the remainder: 100 sparks over 3 systems make 33 each, and more
        // systems than sparks make 0 each.
        const int perSystem = static_cast<int>(totalCount / params.numSystems);
        const SparksParams sparks = ring_sparks_params(params);
        sparkSystems.reserve(params.numSystems);
        for (uint32_t i = 0; i < params.numSystems; ++i) {
            auto* const system =
                new dvSparks(perSystem, offset, &sparks, blendMode, textureName.c_str(), spark_ring_sparks_type);
            sparkSystems.push_back(system);
            // From here on the list may delete the system, so the ring must not.
            particle_systems.add(system);
        }
    }
    particles.clear();
    sprites.clear();
    return dvParticleSystem::init();
}

int dvSparkRing::clear()
{
    letSystemsGo();
    return dvParticleSystem::clear();
}

float dvSparkRing::age() const
{
    return static_cast<float>(platform::effect_clock_ms() - startTime) * 0.001f;
}

void dvSparkRing::preUpdate()
{
    if (sparkSystems.empty())
        return;
    const float t = age();
    const dvVector centre = offset + params.moveAxis * (params.moveSpeed * t);
    constexpr float turn = std::numbers::pi_v<float> * 2.0f;
    // rotateSpeed counts turns per second: at 0.5, one second turns the ring by half a circle.
    const float angle = t * turn * params.rotateSpeed;
    const float step = turn / static_cast<float>(sparkSystems.size());
    // A fifteenth of the speed at which the emitters travel along a circle with unit axes: radius
    // 3 at 0.5 turns per second travels at 9.42 and gives 0.63.
    const float speed = params.radius * turn * params.rotateSpeed / 15.0f;
    for (size_t i = 0; i < sparkSystems.size(); ++i) {
        dvSparks* const sparks = sparkSystems[i];
        // Skipping keeps the index, so the remaining emitters hold their places and a lost one
        // leaves a gap.
        if (!particle_systems.contains(sparks))
            continue;
        const float a = angle + static_cast<float>(i) * step;
        const float c = std::cos(a);
        const float s = std::sin(a);
        // Points against the travel of a ring with positive rotateSpeed, so sparks trail behind.
        // With 4 systems at time 0, system 1 stands at 90 degrees: it sits at axis1 times the
        // radius, moves towards -axis0 and throws its sparks along axis0.
        sparks->params.direction = params.axis0 * s - params.axis1 * c;
        sparks->params.speed = speed;
        // Replaces the variation given at creation, so the ring's own setting holds only until the
        // first preUpdate.
        sparks->params.variation = speed / 2.0f;
        sparks->setOffset(centre + (params.axis0 * c + params.axis1 * s) * params.radius);
        followRing(*sparks);
    }
}

// The ring's sparks go where the ring goes; a followed matrix is not passed on.
void dvSparkRing::followRing(dvSparks& sparks) const
{
    // A model takes precedence over a handle. Repeated at each preUpdate, so a ring attached to a
    // model later takes its emitters along.
    if (model != nullptr)
        sparks.followModel(model);
    else if (modelHandle != nullptr)
        sparks.followModelHandle(modelHandle);
}

bool dvSparkRing::update()
{
    // The age counts from the last init, so a new init also restarts the lifetime; with a lifeTime
    // of 0 the ring is over at its first update.
    return params.lifeTime > age();
}

int dvSparkRing::loadParams(const char* model, const char* mod)
{
    params.setDefaults();
    return particle_params_load(
        *this, model, mod, [this](const sfxMod* section) { spark_ring_params_visit(section, params, SfxParamReader()); });
}

int dvSparkRing::saveParams(const char* model, const char* mod)
{
    return particle_params_save(
        *this, model, mod, [this](sfxMod* section) { spark_ring_params_visit(section, params, SfxParamWriter()); });
}
