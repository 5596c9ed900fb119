// Drawing a model tree: visibility per node against the current view, the node's mesh through
// the mesh passes, and what the node's effects and tags record of where it was drawn.
#include <cstdint>

#include "effects/contrails.h"
#include "model/draw_effects.h"
#include "model/dv_model.h"
#include "model/mesh.h"
#include "model/space_phenomena.h"
#include "platform/gpu/device_types.h"
#include "render/gfx_d3d.h"
#include "render/shader_mgr.h"

namespace gpu = platform::gpu;

namespace {

// The shared mesh's first texture while one node draws with its own; only one node draws at a
// time (children draw before their parent's mesh).
int32_t model_draw_saved_texture = -1;

// In the main view an effect records the node's transform for the effects manager; elsewhere
// (a target display) it is rendered at once with the renderer's matrices.
void model_draw_effect(dvFastEffect& effect)
{
    if (renderer->currentView == 0) {
        effect.captureTransform();
        return;
    }
    const bool captured = effect.useCapturedTransform;
    effect.useCapturedTransform = false;
    effect.render();
    effect.useCapturedTransform = captured;
}

}  // namespace

void dvModel::draw(bool effects, bool meshes, float detail, bool lit, bool defer)
{
    if (mesh == nullptr || renderer == nullptr || ShaderMgr::instance()->isReflectionPass())
        return;
    // A clone shares the preloaded meshes, which get their textures and buffers on the main
    // thread: here, before their first draw.
    mesh->createDeviceObjects();

    bool visible = (mesh->flags & MESH_NO_VERTICES) == 0;
    bool inView = false;
    if (visible) {
        dvMatrix world;
        dvMatrix view;
        renderer->getWorldMatrix(world);
        renderer->getViewMatrix(view);
        const dvMatrix worldView = view * world;
        visible = renderer->isSphereVisible(worldView, boxCentre, boundsDiagonal, detail) || effectMode != 0;
        if (!visible)
            inView = renderer->isSphereVisible(worldView, boxCentre, boundsDiagonal, 0.0f);
    }
    if ((mesh->flags & MESH_ALWAYS_DRAWN) != 0)
        visible = true;
    const uint32_t now = model_effect_clock();
    const float t = effect_seconds(now - effectStart);
    if (parent == nullptr)
        runEffectTiming(now);

    if (visible || (mesh->flags & MESH_NO_VERTICES) != 0) {
        for (int i = 0; i < childCount; ++i)
            children[i]->draw(effects, meshes, detail, lit, defer);
    }
    if (visible)
        drawVisible(effects, meshes, t, lit, defer);
    else
        drawCulled(inView);
}

void dvModel::drawVisible(bool effects, bool meshes, float t, bool lit, bool defer)
{
    renderer->pushWorld();
    dvMatrix local = worldMatrix;
    if (parent != nullptr && parent->debrisClock > debrisDelay)
        applyBreakApart(local);
    renderer->multiplyWorld(local);
    mesh->setPose(keyFrame, nextKeyFrame, frameFraction);
    overrideMaterials();
    if (effectMode != 0)
        setEffectCoordinates();
    if (effects && (effectMode != 0 || effectPhase != 0))
        drawEffectPass(t, lit);
    renderer->getWorldMatrix(drawMatrix);
    // A fade out that has run its course (cloaked, beamed up) leaves only the effect pass.
    const bool fadedOut = effectPhase == 1 && t >= effectDuration;
    if (!fadedOut && phenomenon != nullptr)
        phenomenon->draw(false);
    if (!fadedOut && hidden == 0 && meshes && (effectMode == 0 || effectMode > 6) && phenomenon == nullptr)
        mesh->drawLit(lit, defer, queuedLook());
    if (contrailEffect != nullptr)
        contrailEffect->captureTransform();
    if (trailEffect != nullptr)
        model_draw_effect(*trailEffect);
    if (damageSmoke != nullptr)
        model_draw_effect(*damageSmoke);
    drawEffectList();
    if (electricity && renderer->currentView == 0 && !treeRoot().skinned) {
        dvMatrix view;
        renderer->getViewMatrix(view);
        ShaderMgr::instance()->queueModelEffect(this, view * drawMatrix);
    }
    if (effectMode != 0 || effectPhase != 0) {
        if (renderer->isDirect3D())
            static_cast<GfxD3D*>(renderer)->device->set_render_state(gpu::rs_stencilenable, 0);
    }
    restoreMaterials();
    if (phenomenon == nullptr)
        drawTags();
    renderer->popWorld();
}

// Out of range, or out of the view: tags and trails still follow the node when it is in view,
// and every tagged node below keeps a usable transform.
void dvModel::drawCulled(bool inView)
{
    if (inView)
        drawTags();
    if (contrailEffect != nullptr)
        contrailEffect->captureTransform();
    if (inView && trailEffect != nullptr)
        model_draw_effect(*trailEffect);
    if (inView && damageSmoke != nullptr)
        model_draw_effect(*damageSmoke);
    // A wreck's explosion or a fragment's smoke reaches far beyond the node's small mesh.
    if (inView && attached_effect_ != nullptr)
        model_draw_effect(*attached_effect_);
    renderer->getWorldMatrix(drawMatrix);
    spreadDrawMatrix(drawMatrix);
}

// The passes that draw at once (effect passes, skinned meshes) read the texture from the shared
// mesh; the queued draw carries it, with the opacity, in the node's look.
void dvModel::overrideMaterials()
{
    if (mesh->materials.empty() || textureOverride <= -1)
        return;
    model_draw_saved_texture = mesh->materials[0].texture[SLOT_DIFFUSE];
    mesh->materials[0].texture[SLOT_DIFFUSE] = textureOverride;
}

void dvModel::restoreMaterials()
{
    if (!mesh->materials.empty() && textureOverride > -1)
        mesh->materials[0].texture[SLOT_DIFFUSE] = model_draw_saved_texture;
}

QueuedLook dvModel::queuedLook() const
{
    return {opacity, textureOverride};
}

void dvModel::setOpacity(float alpha, bool wholeTree)
{
    opacity = alpha;
    if (!wholeTree)
        return;
    for (int i = 0; i < childCount; ++i)
        children[i]->setOpacity(alpha, true);
}

void dvModel::spreadDrawMatrix(const dvMatrix& matrix)
{
    if (tagCount > 0)
        drawMatrix = matrix;
    for (int i = 0; i < childCount; ++i)
        children[i]->spreadDrawMatrix(matrix);
}

void dvModel::drawEffectList()
{
    for (dvFastEffect* const effect : effectList)
        model_draw_effect(*effect);
}
