/*
 * Keeps the effects that hang on a model node: three trail slots, an attached effect and a list of
 * further ones. An effect to be run goes both into the node's list, which drawing walks, and to
 * the effects manager. The entry contrail sits on whichever node carries the cockpit tag, so
 * starting and stopping it both search the tree first.
 */
#include <algorithm>
#include <new>

#include "core/diagnostics.h"
#include "draw/camera_view.h"
#include "effects/contrails.h"
#include "effects/effects_manager.h"
#include "model/dv_model.h"
#include "model/model_tag.h"
#include "render/gfx.h"

namespace {

// The smoke and fire of a craft entering a planet's atmosphere.
constexpr int entry_contrail_kind = 5;

void reset_contrail(dvFastContrail*& effect)
{
    if (effect == nullptr)
        return;
    // Detached before it is destroyed, so that the effect no longer points at this node while the
    // manager takes it down.
    effect->model = nullptr;
    effects_manager.destroyEffect(effect);
    effect = nullptr;
}

}  // namespace

void dvModel::dropTrails()
{
    reset_contrail(contrailEffect);
    reset_contrail(trailEffect);
    reset_contrail(damageSmoke);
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
    // A unit axis instead of zero, so that the axis has a direction even while the spin rate is 0.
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

// An effect held in a trail slot is drawn from that slot; listing it too, or twice, would handle
// it twice in one draw.
void dvModel::addEffect(dvFastEffect* effect)
{
    if (!hasEffect(effect) && effect != trailEffect && effect != contrailEffect && effect != damageSmoke)
        effectList.push_back(effect);
}

// Null counts as a failed allocation, so a caller can pass the result of a nothrow new straight
// in.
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

void dvModel::startContrail()
{
    dvModel* const cockpit = findCockpit();
    if (cockpit == nullptr || cockpit->contrailEffect != nullptr || renderer == nullptr || !renderer->isDirect3D())
        return;
    // Its points move with the view origin, so that the trail stays where the craft laid it.
    auto* const trail = new (std::nothrow) dvFastSmokeContrail(
        entry_contrail_kind, cockpit, &view_origin.x, &view_origin.y, &view_origin.z, false, false);
    if (trail == nullptr)
        alloc_failed(".\\dvModel", __LINE__);
    effects_manager.addEffect(trail);
    cockpit->contrailEffect = trail;
}

void dvModel::stopContrail()
{
    dvModel* const cockpit = findCockpit();
    if (cockpit == nullptr || cockpit->contrailEffect == nullptr)
        return;
    // The trail runs out under the effects manager, which deletes it once it is spent.
    dvFastContrail* const trail = cockpit->contrailEffect;
    trail->stopping = true;
    trail->model = nullptr;
    // With the slot empty, startContrail can lay a new trail while the old one still runs out.
    cockpit->contrailEffect = nullptr;
}

// Depth first, a node's own tags before its children; null when no node of this subtree has the
// tag.
dvModel* dvModel::findCockpit()
{
    for (const ModelTag* tag = tags; tag != nullptr; tag = tag->next) {
        if (tag->kind == TAG_COCKPIT)
            return this;
    }
    for (int i = 0; i < childCount; ++i) {
        if (dvModel* const found = children[i]->findCockpit())
            return found;
    }
    return nullptr;
}
