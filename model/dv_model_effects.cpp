#include <algorithm>

#include "effects/contrails.h"
#include "effects/effects_manager.h"
#include "model/dv_model.h"

namespace {

void reset_contrail(dvFastContrail*& effect)
{
    if (effect == nullptr)
        return;
    effect->node = nullptr;
    effects_manager.destroyEffect(effect);
    effect = nullptr;
}

}  // namespace

void dvModel::dropTrails()
{
    reset_contrail(contrailEffect);
    reset_contrail(trailEffect);
}

void dvModel::setEffect(int mode, float strength, int percent, const char* texture, bool /*flag_a*/,
                        bool /*flag_b*/, const void* /*program*/)
{
    effectMode = mode;
    effectStrength = strength;
    effect_percent_ = percent;
    effect_texture_ = texture != nullptr ? texture : "";
}

void dvModel::setTransporterEffect(bool on)
{
    if (!on)
        effectMode = 0;
}

void dvModel::setEffectDuration(float seconds)
{
    effectDuration = seconds;
}

void dvModel::setElectricityTree(bool on)
{
    electricity = on;
    for (int i = 0; i < childCount; ++i)
        children[i]->setElectricityTree(on);
}

void dvModel::setScatter(float factor)
{
    debrisSpeed = factor;
    for (int i = 0; i < childCount; ++i)
        children[i]->setScatter(factor);
}

void dvModel::setDebrisGravity(float gravity)
{
    debrisGravity = gravity;
    for (int i = 0; i < childCount; ++i)
        children[i]->setDebrisGravity(gravity);
}

void dvModel::breakApart()
{
    // No animation tags are read yet, so the break-apart ends at clock 0.
    debrisEnd = 0;
    debrisCountBase = debrisEnd + 1;
    debrisClock = 1;
    for (int i = 0; i < childCount; ++i)
        children[i]->breakApart();
}

void dvModel::advanceBreakApart(int dt)
{
    if (debrisClock == 0)
        return;
    debrisClock += dt;
    for (int i = 0; i < childCount; ++i)
        children[i]->advanceBreakApart(dt);
}

void dvModel::resetState()
{
    debrisClock = 0;
    debrisCountBase = 0;
    debrisDelay = 0;
    debrisBase = 0;
    debrisEnd = 0;
    debrisOffset = dvVector(0.0f, 0.0f, 0.0f);
    debrisVelocity = dvVector(0.0f, 0.0f, 0.0f);
    debrisSpinAxis = dvVector(0.0f, 1.0f, 0.0f);
    debrisSpinRate = 0.0f;
    debrisGravity = 0.0f;
    opacity = 1.0f;
    for (int i = 0; i < childCount; ++i)
        children[i]->resetState();
    dropTrails();
    if (attached_effect_ != nullptr) {
        effects_manager.destroyEffect(attached_effect_);
        attached_effect_ = nullptr;
    }
}

void dvModel::addEffect(dvFastEffect* effect)
{
    if (!hasEffect(effect) && effect != trailEffect && effect != contrailEffect)
        effectList.push_back(effect);
}

bool dvModel::hasEffect(const dvFastEffect* effect) const
{
    return std::find(effectList.begin(), effectList.end(), effect) != effectList.end();
}
