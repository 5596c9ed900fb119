// A ring of spark emitters turning about its centre while the centre travels along an axis, for
// a limited time. The ring owns no particles: its spark systems live in the particle list, and
// once the ring lets them go they die out when their last sparks fade.
#pragma once

#include <cstdint>
#include <vector>

#include "core/dv_math.h"
#include "effects/particle_system.h"

class dvSparks;

struct SparkRingParams {
    // Every setting to its default, except the three axes.
    void setDefaults();

    float size = 2.0f;
    float variation = 4.0f;  // the sparks' spread until the first turn sets it from the rim speed
    float gravity = -0.2f;
    float birthRate = 0.0f;
    float decaySpeed = 100.0f;
    bool colorify = false;
    uint32_t numSystems = 10;
    float radius = 40.0f;
    float rotateSpeed = 0.1f;  // revolutions per second
    dvVector axis0{1.0f, 0.0f, 0.0f};
    dvVector axis1{0.0f, 1.0f, 0.0f};
    dvVector moveAxis{0.0f, 0.0f, 1.0f};
    float moveSpeed = 0.0f;  // units per second along `moveAxis`
    float lifeTime = 10.0f;  // seconds
};

class dvSparkRing : public dvParticleSystem {
public:
    // Null params take the defaults. `count` is shared out among the spark systems.
    dvSparkRing(int count, const dvVector& offset, const SparkRingParams* params, int blendMode, const char* texture,
                int type);
    ~dvSparkRing() override;

    int init() override;
    int clear() override;
    void preUpdate() override;
    bool update() override;
    int loadParams(const char* model, const char* mod) override;
    int saveParams(const char* model, const char* mod) override;

    // Seconds since the last initialisation.
    float age() const;

    SparkRingParams params;
    // In ring order. The particle list owns them; an entry the list has deleted is never touched.
    std::vector<dvSparks*> sparkSystems;
    uint64_t startTime = 0;  // effect clock milliseconds
    uint32_t totalCount = 0;

private:
    // The systems the list still holds, each with `alwaysAlive` off; the ring forgets them all.
    void letSystemsGo();
    void followRing(dvSparks& sparks) const;
};
