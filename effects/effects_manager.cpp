/*
 * Keeps the registered effects and drives them once per frame. A frame draws the queued models,
 * measures the time since the previous one, updates and renders the effects in registration order,
 * and only then deletes those that retired meanwhile. Space phenomena sit in a list of their own,
 * which is only told when device buffers must go or be made again. The lists hold raw pointers, so
 * an object has to leave them before it is deleted elsewhere.
 */
#include "effects/effects_manager.h"

#include <algorithm>
#include <cstdio>

#include "core/diagnostics.h"
#include "effects/effect_params.h"
#include "effects/fast_effects.h"
#include "model/dv_model.h"
#include "model/space_phenomena.h"
#include "platform/gpu/device_types.h"
#include "platform/sys/effect_clock.h"
#include "render/gfx.h"
#include "render/shader_mgr.h"

namespace gpu = platform::gpu;

EffectsManager& effects_manager = *new EffectsManager;
ShaderProgram* current_effect_program = nullptr;
int64_t effects_frame_time = -1;

void EffectsManager::addEffect(dvFastEffect* effect)
{
    effects.push_back(effect);
}

void EffectsManager::removeEffect(dvFastEffect* effect)
{
    // The retired list is cleared of it too; otherwise deleteRetiredEffects would later delete an
    // effect that its owner has already destroyed.
    std::erase(retiredEffects, effect);
    std::erase(effects, effect);
}

void EffectsManager::destroyEffect(dvFastEffect* effect)
{
    removeEffect(effect);
    delete effect;
}

void EffectsManager::retireEffect(dvFastEffect* effect)
{
    // A second entry for the same effect would make deleteRetiredEffects delete it twice.
    if (std::find(retiredEffects.begin(), retiredEffects.end(), effect) == retiredEffects.end())
        retiredEffects.push_back(effect);
}

void EffectsManager::deleteRetiredEffects()
{
    if (retiredEffects.empty())
        return;
    for (dvFastEffect* const effect : retiredEffects) {
        if (effect == nullptr)
            continue;
        // Erasing drops every registration, so no dangling pointer is left for the next frame's
        // loop.
        std::erase(effects, effect);
        delete effect;
    }
    // How many effects live on shows one that outlives its model.
    if (debug_log != nullptr && debug_level > 2)
        std::fprintf(debug_log, "%d effects retired, %d left\n", static_cast<int>(retiredEffects.size()), effectCount());
    retiredEffects.clear();
}

void EffectsManager::queueModel(void* model, const dvMatrix& matrix)
{
    // The pointer must really be a dvModel, as the cast is unchecked, and the model must live
    // until the next frame() has drawn it.
    queuedModels.push_back({static_cast<dvModel*>(model), matrix});
}

void EffectsManager::drawQueuedModels()
{
    // The queued matrix is world x view already: the view stays at identity.
    for (const QueuedModel& queued : queuedModels) {
        renderer->pushView();
        renderer->identityView();
        renderer->pushWorld();
        renderer->setWorldMatrix(queued.transform);
        queued.model->drawElectricity();
        renderer->popWorld();
        renderer->popView();
    }
    queuedModels.clear();
}

void EffectsManager::frame()
{
    drawQueuedModels();
    const auto now = static_cast<int64_t>(platform::effect_clock_ms());
    // The first frame gets a dt of 0; after that, clock readings of 1000 and 1016 give 0.016
    // seconds.
    if (effects_frame_time == -1)
        effects_frame_time = now;
    const float dt = static_cast<float>(now - effects_frame_time) / 1000.0f;
    // Effects retire themselves instead of leaving the list, so indices stay valid.
    for (size_t i = 0; i < effects.size(); ++i) {
        // The size is read again on each pass, so an effect registered during an update also runs
        // this frame. Removing one here would shift the later ones down and skip its successor.
        effects[i]->update(dt);
        effects[i]->render();
    }
    deleteRetiredEffects();
    effects_frame_time = now;
}

void EffectsManager::addPhenomenon(SpacePhenomenon* phenomenon)
{
    phenomena.push_back(phenomenon);
}

void EffectsManager::removePhenomenon(SpacePhenomenon* phenomenon)
{
    std::erase(phenomena, phenomenon);
}

void EffectsManager::notifyPhenomenaLost()
{
    for (SpacePhenomenon* const phenomenon : phenomena)
        phenomenon->releaseBuffers();
}

void EffectsManager::notifyPhenomenaReset()
{
    for (SpacePhenomenon* const phenomenon : phenomena)
        phenomenon->createBuffers();
}

ShaderProgram* EffectsManager::currentProgram() const
{
    return current_effect_program;
}

void EffectsManager::setCurrentProgram(ShaderProgram* program)
{
    current_effect_program = program;
}

void EffectsManager::restoreDefaultStates()
{
    renderer->setPixelShader(-1);
    renderer->setState(RS_CULLMODE, gpu::cull_cw);
    // Stage 0 passes on the texture's colour with the diffuse alpha; stage 1 multiplies that
    // colour by its own texture.
    renderer->setTextureStageState(0, gpu::tss_colorop, gpu::top_selectarg1);
    renderer->setTextureStageState(0, gpu::tss_colorarg1, gpu::ta_texture);
    renderer->setTextureStageState(0, gpu::tss_alphaop, gpu::top_selectarg2);
    renderer->setTextureStageState(0, gpu::tss_alphaarg2, gpu::ta_diffuse);
    renderer->setTextureStageState(0, gpu::tss_colorarg2, gpu::ta_diffuse);
    renderer->setTextureStageState(1, gpu::tss_colorop, gpu::top_modulate);
    renderer->setTextureStageState(1, gpu::tss_colorarg1, gpu::ta_current);
    renderer->setTextureStageState(1, gpu::tss_colorarg2, gpu::ta_texture);
    renderer->setTextureStageState(1, gpu::tss_alphaop, gpu::top_disable);
}

void EffectsManager::releaseDeviceObjects()
{
    releaseResources();
    notifyPhenomenaLost();
}

// Only the phenomena rebuild here; the manager's own resources return with the next loadResources
// call.
void EffectsManager::reloadDeviceObjects()
{
    notifyPhenomenaReset();
}
