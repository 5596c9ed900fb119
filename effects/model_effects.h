// Effects the object code puts on models: a wreck's explosion, the smoke-grenade cloud, the
// shield flash and the armour impacts.
#pragma once

#include <string>

#include "core/dv_math.h"
#include "effects/contrails.h"

class dvModel;

// TODO(stand-in): none of these is drawn or aged yet; each keeps what it was made with.
class dvFastComplexExplosion final : public dvFastEffect {
public:
    dvFastComplexExplosion(bool planetary, dvModel* model, const char* file_name);

    bool planetary = false;
    dvModel* model = nullptr;
    std::string file_name;
};

class dvFastSmokeGrenade final : public dvFastEffect {
public:
    bool started = false;
    int second_field = 0;
    dvMatrix matrix;
};

class dvFastShield final : public dvFastEffect {
public:
    explicit dvFastShield(dvModel* shielded) : model(shielded) {}
    // Restarts the flash from a hit at a point of the model.
    void flash(const dvVector& point, const dvVector& direction, float strength);

    dvModel* model = nullptr;
    dvVector hit_point;
    float strength = 0.0f;
    float flash_time = -1.0f;
    int flash_count = 0;
};

class dvFastImpact final : public dvFastEffect {
public:
    dvFastImpact(dvModel* hit, const dvVector& at, const dvVector& normal, int flag);

    dvModel* model = nullptr;
    dvVector point;
    dvVector direction;
    int flag = 0;
};

class dvFastArmorImpactFX final : public dvFastEffect {
public:
    dvFastArmorImpactFX(dvModel* hit, const dvVector& at);

    dvModel* model = nullptr;
    dvVector point;
};
