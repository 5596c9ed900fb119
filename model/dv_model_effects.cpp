#include <algorithm>

#include "core/diagnostics.h"
#include "effects/contrails.h"
#include "effects/effects_manager.h"
#include "model/dv_model.h"

namespace {

void reset_contrail(dvFastContrail*& effect)
{
    if (effect == nullptr)
        return;
    effect->model = nullptr;
    effects_manager.destroyEffect(effect);
    effect = nullptr;
}

}  // namespace

void dvModel::dropTrails()
{
    reset_contrail(contrailEffect);
    reset_contrail(trailEffect);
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

void dvModel::runEffect(dvFastEffect* effect)
{
    if (effect == nullptr)
        alloc_failed(".\\dvModel", __LINE__);
    addEffect(effect);
    effects_manager.addEffect(effect);
}

bool dvModel::hasEffect(const dvFastEffect* effect) const
{
    return std::find(effectList.begin(), effectList.end(), effect) != effectList.end();
}
