/*
 * Ties effects to parents, models and tags, and draws a particle effect with a single indexed
 * draw. An owner calls captureTransform while it is drawn, and render later uses that matrix if
 * useCapturedTransform is set, or else works one out from the renderer or the model. Update runs
 * the clock and hands the effect to the manager for retirement once generation has stopped and the
 * particles have had time to die. The destructor undoes the ties, so that a parent, model or tag
 * does not keep a pointer to a deleted effect.
 */
#include "effects/fast_effects.h"

#include <algorithm>

#include "core/random.h"
#include "effects/contrails.h"
#include "effects/effect_params.h"
#include "effects/effects_manager.h"
#include "model/dv_model.h"
#include "model/model_tag.h"
#include "platform/gpu/device_types.h"
#include "render/gfx.h"
#include "render/shader_program.h"

namespace gpu = platform::gpu;

namespace {

// The model keeps an effect in its list or in one of its slots; the effect leaves all of them.
void detach_from_model(dvModel& model, const dvFastEffect* effect)
{
    // Does nothing when the effect is not in the list, so the caller need not know where the model
    // keeps it.
    std::erase(model.effectList, effect);
    if (model.trailEffect == effect)
        model.trailEffect = nullptr;
    if (model.contrailEffect == effect)
        model.contrailEffect = nullptr;
    if (model.damageSmoke == effect)
        model.damageSmoke = nullptr;
    if (model.attachedEffect() == effect)
        model.setAttachedEffect(nullptr);
}

}  // namespace

dvFastEffect::dvFastEffect()
{
    effects_manager.loadResources();
}

dvFastEffect::~dvFastEffect()
{
    if (parent != nullptr)
        parent->removeChild(this);
    if (model != nullptr)
        detach_from_model(*model, this);
    if (contrailTag != nullptr)
        contrailTag->effect = nullptr;
    for (dvFastEffect* const child : children) {
        // Cleared first, or the child's destructor would call removeChild and change the list this
        // loop is walking through.
        child->parent = nullptr;
        delete child;
    }
}

void dvFastEffect::captureTransform()
{
    dvMatrix world;
    dvMatrix view;
    renderer->getWorldMatrix(world);
    renderer->getViewMatrix(view);
    // The world matrix acts first, then the view. Render can therefore set the product as the view
    // beside an identity world.
    transform = view * world;
    captureFresh = true;
    capturedView = renderer->currentView;
}

void dvFastEffect::addChild(dvFastEffect* child)
{
    // Ownership passes to this effect, whose destructor deletes each entry, so a child may be
    // added only once and to one parent.
    children.push_back(child);
    child->parent = this;
}

void dvFastEffect::removeChild(dvFastEffect* child)
{
    // Only takes the child off the list: it is not deleted, and its parent pointer stays as it
    // was.
    std::erase(children, child);
}

void dvFastEffect::renderChildren()
{
    for (dvFastEffect* const child : children)
        child->render();
}

// The count is capped so that the draw stays within the manager's shared buffers.
dvFastParticles::dvFastParticles(int count)
    : seed(game_rand()), particleCount(std::min(count, EffectsManager::max_particles))
{
}

dvFastParticles::~dvFastParticles()
{
    if (renderer != nullptr && texture >= 0)
        renderer->releaseTexture(texture);
}

void dvFastParticles::update(float dt)
{
    if (paused)
        return;
    time += dt;
    // Without a timer the particles are taken to have stopped at time 0. The members are still
    // used below, so retireEffect has to leave the object alive until this call ends.
    if (!regenerate && regenTimer == -1.0f && time > 2.0f * lifetime)
        effects_manager.retireEffect(this);
    // With a lifetime of 2 and a timer that ran out at 3 seconds, the effect retires after 7.
    if (!regenerate && regenTimer == 0.0f && time > stopTime + 2.0f * lifetime)
        effects_manager.retireEffect(this);
    if (regenerate)
        stopTime = -1.0f;
    // A timer that has reached 0 turns regeneration off again at every update, so restarting an
    // effect also needs a new timer value.
    if (regenTimer != -1.0f) {
        regenTimer -= dt;
        if (regenTimer <= 0.0f) {
            if (stopTime == -1.0f)
                stopTime = time;
            regenTimer = 0.0f;
            regenerate = false;
        }
    }
}

dvMatrix dvFastParticles::worldView() const
{
    dvMatrix view;
    renderer->getViewMatrix(view);
    if (placed && model != nullptr)
        return view * model->drawMatrix;
    // Here transform holds a plain world matrix; for a captured effect it already contains the
    // view.
    if (placed)
        return view * transform;
    dvMatrix world;
    renderer->getWorldMatrix(world);
    return view * world;
}

void dvFastParticles::render()
{
    if (paused)
        return;
    if (useCapturedTransform) {
        if (renderer->currentView != capturedView)
            return;
        renderer->pushWorld();
        renderer->pushView();
        renderer->identityWorld();
        renderer->setViewMatrix(transform);
    }
    // Children come before the freshness test below, so they get their call even when this effect
    // has no new capture.
    renderChildren();
    if (useCapturedTransform) {
        renderer->popView();
        renderer->popWorld();
        // A captured effect draws once per capture: not at all when its owner was not drawn.
        if (!captureFresh)
            return;
        captureFresh = false;
    }
    ShaderProgram* const program = effects_manager.particleProgram;
    if (program_effect(program) == nullptr || effects_manager.particleVertexBuffer < 0)
        return;
    const dvMatrix m = useCapturedTransform ? transform : worldView();
    const bool additive = blendMode == 0 || blendMode == 2;
    push_effect_states(gpu::blend_src_alpha, additive ? gpu::blend_one : gpu::blend_inv_src_alpha);
    const DeviceAlphaTest alphaTest(false);
    // Parameters, texture and technique all have to be in place before the program is applied.
    setParameters(*program, m);
    bind_effect_texture(texture, 0);
    setTechnique(*program);
    program->apply(0);
    renderer->drawIndexed(effects_manager.particleVertexBuffer, 0, 4 * particleCount, effects_manager.particleIndexBuffer,
        0, 2 * particleCount, gpu::pt_trianglelist, 0);
    program->end();
    pop_effect_states();
}

void dvFastParticles::setParameters(ShaderProgram& program, const dvMatrix& worldView) const
{
    gpu::Effect& effect = *program.effect();
    dvMatrix projection;
    renderer->getProjectionMatrix(projection);
    effect.set_int("seed", seed);
    effect.set_float("time", time);
    effect.set_float("numparticles", static_cast<float>(particleCount));
    effect.set_bool("regen", regenerate);
    effect.set_bool("eternal", eternal);
    effect.set_float("maxlifespan", lifetime);
    effect_set_float4(effect, "scalefactor", scale.x, scale.y, scale.z, 1.0f);
    effect_set_matrix(effect, "proj_matrix", projection);
    effect_set_matrix(effect, "world_view_matrix", worldView);
}

void dvFastParticles::setTechnique(ShaderProgram& program)
{
    program.setTechnique("Default");
}
