// Mesh passes: the normal lit draw through the shader manager's queue or the skinning effect,
// and the unlit, textured, transporter, decay, cloak and hyperjump passes of the draw effects.
#include <cmath>
#include <cstdint>
#include <numbers>

#include "effects/effects_manager.h"
#include "model/mesh.h"
#include "model/skin_effect.h"
#include "platform/gpu/device_types.h"
#include "render/gfx_d3d.h"
#include "render/shader_mgr.h"

namespace gpu = platform::gpu;

namespace {

// The device of the renderer when it has one; the passes that set device states need it.
gpu::Device* mesh_draw_device()
{
    // The cast below is valid only for a Direct3D renderer, so any other kind counts as having no
    // device.
    if (renderer == nullptr || !renderer->isDirect3D())
        return nullptr;
    return static_cast<GfxD3D*>(renderer)->device;
}

// Switched on, a pixel passes only when its alpha is greater than alphaRef. The reference is
// written when switching off as well, so passing false and 0 resets both.
void mesh_draw_alpha_test(bool on, int alphaRef)
{
    gpu::Device* const device = mesh_draw_device();
    if (device == nullptr)
        return;
    device->set_render_state(gpu::rs_alphatestenable, on ? 1 : 0);
    if (on)
        device->set_render_state(gpu::rs_alphafunc, gpu::cmp_greater);
    device->set_render_state(gpu::rs_alpharef, static_cast<uint32_t>(alphaRef));
}

// Stage 0 gives the texture's colour and alpha; stage 1 is off.
void mesh_draw_texture_stages()
{
    renderer->setTextureStageState(0, gpu::tss_colorop, gpu::top_selectarg1);
    renderer->setTextureStageState(0, gpu::tss_colorarg1, gpu::ta_texture);
    renderer->setTextureStageState(0, gpu::tss_alphaop, gpu::top_selectarg1);
    renderer->setTextureStageState(0, gpu::tss_alphaarg1, gpu::ta_texture);
    renderer->setTextureStageState(1, gpu::tss_colorop, gpu::top_disable);
    renderer->setTextureStageState(1, gpu::tss_alphaop, gpu::top_disable);
}

}  // namespace

int dvMesh::queueGroupVertexBuffer(int material) const
{
    const auto g = static_cast<size_t>(material);
    // A negative material turns into a huge size_t and fails the bound, so it gives -1 like any
    // group without a buffer.
    return g < groupVertexBuffers.size() ? groupVertexBuffers[g] : -1;
}

int dvMesh::queueGroupIndexBuffer(int material) const
{
    const auto g = static_cast<size_t>(material);
    return g < groupIndexBuffers.size() ? groupIndexBuffers[g] : -1;
}

void dvMesh::drawQueuedSkinned(uint8_t)
{
    drawSkinnedLit();
}

// A skinned mesh is drawn at once by the skinning effect, and lit, defer and look have no
// influence on it. Any other mesh is queued with the view and world matrices of this moment;
// unless defer is set, the queue is drawn straight afterwards.
void dvMesh::drawLit(bool lit, bool defer, const QueuedLook& look)
{
    if (renderer == nullptr)
        return;
    if (skinned != 0) {
        drawSkinnedLit();
        return;
    }
    dvMatrix view;
    dvMatrix world;
    renderer->getViewMatrix(view);
    renderer->getWorldMatrix(world);
    ShaderMgr* const manager = ShaderMgr::instance();
    manager->queueMesh(this, view, world, lit ? 1 : 0, look);
    if (!defer)
        manager->drawRenderQueue(true);
}

// Draws one range per material out of the shared buffers; drawRanges and materials run parallel
// because mergeMaterials sizes one by the other. A negative alphaRef leaves the alpha test as it
// is, otherwise the test is still on when this returns.
void dvMesh::drawMaterials(bool textureColour, int alphaRef)
{
    for (size_t g = 0; g < drawRanges.size(); ++g) {
        const DrawRange& range = drawRanges[g];
        if (range.triangleCount == 0)
            continue;
        renderer->setTexture(materials[g].texture[SLOT_DIFFUSE], 0);
        ShaderMgr::instance()->applyTextureFiltering(0);
        renderer->setTextureStageState(0, gpu::tss_texcoordindex, 0);
        if (textureColour) {
            renderer->setTextureStageState(0, gpu::tss_colorop, gpu::top_selectarg1);
            renderer->setTextureStageState(1, gpu::tss_colorop, gpu::top_disable);
        }
        if (alphaRef >= 0)
            mesh_draw_alpha_test(true, alphaRef);
        renderer->drawIndexed(vertexBuffer, range.lowestVertex, range.vertexSpan, indexBuffer, range.firstIndex,
            range.triangleCount, gpu::pt_trianglelist, 0);
    }
}

void dvMesh::drawSkinnedLit()
{
    // Nothing is drawn while an effects program is current, as the skinning effect would have to
    // replace it.
    if (renderer == nullptr || skinned == 0 || effects_current_program() != nullptr)
        return;
    SkinEffect* const effect = SkinEffect::instance();
    effect->applyLit(*this);
    mesh_draw_texture_stages();
    drawMaterials(true, -1);
    effect->end();
}

void dvMesh::drawUnlit()
{
    if (renderer == nullptr || (flags & MESH_NO_MATERIALS) != 0)
        return;
    if (gpu::Device* const device = mesh_draw_device())
        device->set_vertex_shader(nullptr);
    renderer->pushState(RS_CULLMODE, gpu::cull_none);
    renderer->pushState(RS_LIGHTING, 0);
    // The whole mesh goes out in one call, across all material ranges, so no material texture is
    // set.
    renderer->drawIndexedFVF(vertexBuffer, 0, renderVertexCount, indexBuffer, 0, triangleCount, gpu::pt_trianglelist);
    renderer->popState(RS_CULLMODE);
    renderer->popState(RS_LIGHTING);
}

void dvMesh::drawTextured()
{
    if (renderer != nullptr)
        drawMaterials(false, -1);
}

void dvMesh::drawTransport(float level)
{
    if (renderer == nullptr || skinned == 0)
        return;
    SkinEffect::instance()->beginTransport(*this, level);
    drawSkinnedPass(skin_alpha_reference(level, 255.0f));
}

void dvMesh::drawDecay(float progress)
{
    if (renderer == nullptr || skinned == 0)
        return;
    SkinEffect::instance()->beginDecay(*this, progress);
    drawSkinnedPass(skin_alpha_reference(progress, 2048.0f));
}

// Shared second half of the transporter and decay passes. The caller must already have begun the
// effect; this draws, ends it, and then puts back the alpha test that drawMaterials switched on,
// the texture binding and the wrap mode of sampler 2.
void dvMesh::drawSkinnedPass(int alphaRef)
{
    mesh_draw_texture_stages();
    drawMaterials(true, alphaRef);
    SkinEffect::instance()->end();
    mesh_draw_alpha_test(false, 0);
    renderer->setTexture(-1, -1);
    renderer->setSamplerState(2, gpu::samp_addressu, gpu::taddress_wrap);
    renderer->setSamplerState(2, gpu::samp_addressv, gpu::taddress_wrap);
}

// Leaves its blend state pushed on return: each caller ends its own effect first and then pops
// RS_ALPHABLENDENABLE.
void dvMesh::drawBlendedMaterials()
{
    renderer->pushState(RS_ALPHABLENDENABLE, 1);
    renderer->setState(RS_SRCBLEND, gpu::blend_src_alpha);
    renderer->setState(RS_DESTBLEND, gpu::blend_inv_src_alpha);
    drawMaterials(false, -1);
}

void dvMesh::drawCloak(float level)
{
    // The opposite condition to the transporter and decay passes: this one takes only meshes that
    // are not skinned.
    if (renderer == nullptr || skinned != 0)
        return;
    effects_manager.beginCloak(*this, level);
    drawBlendedMaterials();
    effects_manager.endCloak();
    mesh_draw_alpha_test(false, 0);
    renderer->popState(RS_ALPHABLENDENABLE);
}

void dvMesh::drawHyperjump(float level)
{
    if (renderer == nullptr || skinned != 0 || !renderer->isDirect3D() ||
        !static_cast<GfxD3D*>(renderer)->pixelShadersEnabled)
        return;
    // The sine makes the effect rise quickly and level off: level 0 gives 0, 0.5 gives about 0.71
    // and 1 gives 1.
    effects_manager.beginHyperjump(*this, std::sin(level * std::numbers::pi_v<float> / 2.0f));
    drawBlendedMaterials();
    effects_manager.endHyperjump();
    renderer->setTextureStageState(1, gpu::tss_texcoordindex, 1);
    mesh_draw_alpha_test(false, 0);
    renderer->popState(RS_ALPHABLENDENABLE);
}
