// The shader manager's model queue: sorted so that the instances of a mesh draw as one run, lit
// by "DLight.fx" with up to four point lights, each material set up once per run.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/gpu/device_types.h"
#include "platform/gpu/effect.h"
#include "render/gfx_d3d.h"
#include "render/render_queue.h"
#include "render/render_queue_lights.h"
#include "render/shader_mgr.h"
#include "render/shader_program.h"
#include "render/texture_entry.h"

namespace gpu = platform::gpu;

int model_lighting_enabled = 1;

namespace {

// Transform blocks of the items being drawn, kept between flushes so that a warm flush makes
// none: an item's block lives only while its run is drawn.
std::vector<ShaderTransforms> render_queue_transforms;

// Sky box faces in the order the effect's "Env[0]".."Env[5]" take them.
constexpr int render_queue_env_faces[6] = {4, 5, 0, 1, 2, 3};

// A material's six texture handles as one item draws them.
using MaterialTextures = std::array<int32_t, 6>;

// One material's set-up: the program it draws with and the effect switches.
struct RenderQueueMaterial {
    // Null when no program could be chosen; drawMaterial then skips the material.
    ShaderProgram* program = nullptr;
    bool specular = false;
    bool environment = false;
    bool illumination = false;
    // Stays false while the diffuse texture is still loading, which leaves the material out of
    // this flush.
    bool drawable = false;
};

// Draws one flush of the queue. For the first item of a run, drawItem sets up the item's state,
// then takes its materials in turn, and drawRun draws each material for the whole run. State goes
// out two ways: through gfx_, which caches it until applyRenderStates, and straight to device_, so
// the order of the two kinds of write matters.
class RenderQueueFlush
{
public:
    // The device is dereferenced here, so the caller must have checked that it exists.
    RenderQueueFlush(ShaderMgr& manager, GfxD3D& gfx, std::vector<RenderQueueItem>& queue)
        : manager_(manager), gfx_(gfx), device_(*gfx.device), queue_(queue),
          effectsProgram_(effects_current_program())
    {
    }

    // With lastOnly the loop starts at the last index, so one item is drawn and the run scan in
    // drawRun has nothing after it to join.
    void run(bool lastOnly)
    {
        begin();
        for (size_t i = lastOnly ? queue_.size() - 1 : 0; i < queue_.size(); ++i)
            drawItem(i);
        finish();
    }

private:
    // Each state and matrix pushed here is popped in finish, so the two must be changed together.
    void begin()
    {
        gfx_.pushView();
        gfx_.pushWorld();
        gfx_.setSamplerState(0, gpu::samp_addressu, gpu::taddress_wrap);
        gfx_.setSamplerState(0, gpu::samp_addressv, gpu::taddress_wrap);
        manager_.applyTextureFiltering(0);
        if (manager_.lightingEffect != nullptr)
            manager_.lightingEffect->setTechnique("DirectLight");
        lights_ = queue_point_lights(gfx_, manager_.lightingEffect);
        gfx_.pushState(RS_CULLMODE, -1);
        gfx_.pushState(RS_ALPHABLENDENABLE, 1);
        gfx_.pushState(RS_SRCBLEND, gpu::blend_src_alpha);
        gfx_.pushState(RS_DESTBLEND, gpu::blend_inv_src_alpha);
        lastApplied_ = nullptr;
        // Sized before the first draw because the items hold pointers into this vector, which a
        // later resize could move.
        render_queue_transforms.resize(queue_.size());
    }

    void finish()
    {
        // drawRun leaves its last program begun so that the next run can reuse it; the one still
        // open is closed here.
        if (lastApplied_ != nullptr)
            lastApplied_->end();
        device_.set_vertex_shader(nullptr);
        device_.set_pixel_shader(nullptr);
        gfx_.setTexture(-1, -1);
        gfx_.applyRenderStates();
        gfx_.popState(RS_CULLMODE);
        gfx_.popState(RS_SRCBLEND);
        gfx_.popState(RS_DESTBLEND);
        gfx_.popState(RS_ALPHABLENDENABLE);
        gfx_.popView();
        gfx_.popWorld();
    }

    void drawItem(size_t i)
    {
        RenderQueueItem& item = queue_[i];
        // The skinned call below passes only the lighting mode, so the item's matrices have to be
        // current before it.
        gfx_.setWorldMatrix(item.worldMatrix);
        gfx_.setViewMatrix(item.viewMatrix);
        if (manager_.isReflectionPass())
            return;
        // Undoes the cast made in queueMesh; the mesh must still exist when the queue is flushed.
        QueuedMesh& mesh = *reinterpret_cast<QueuedMesh*>(item.key);
        if (mesh.queueSkinned()) {
            // The skinned mesh begins its own effect; one left open here could not begin again.
            if (lastApplied_ != nullptr)
                lastApplied_->end();
            lastApplied_ = nullptr;
            mesh.drawQueuedSkinned(item.lit);
            return;
        }
        if ((mesh.queueFlags() & queue_mesh_not_drawn) != 0)
            return;
        // An item already drawn by an earlier run only gets its clean-up. For the queue A, A, B
        // the first A draws both, the second is skipped and B starts a new run.
        if (item.continued == 0) {
            // With model lighting off, lit items also go to the position-only program, but the
            // alpha test still follows the item's own lit value.
            const bool blend = item.lit == 0 || model_lighting_enabled == 0;
            ShaderProgram* const program = setUpItem(item, mesh, blend);
            for (int g = 0; g < mesh.queueMaterialCount(); ++g) {
                const DrawRange& group = mesh.queueGroup(g);
                if (group.triangleCount != 0 && group.vertexSpan != 0)
                    drawMaterial(i, mesh, g, program, blend);
            }
            finishItem(item);
        }
        // The transform block has served its purpose once the item's turn is over, so the pointer
        // into the shared vector is dropped.
        item.continued = 1;
        item.transforms = nullptr;
    }

    // Culling, blending and the alpha test of the item; gives the program chosen for all its
    // materials, or null when each material takes the lighting effect.
    ShaderProgram* setUpItem(const RenderQueueItem& item, const QueuedMesh& mesh, bool blend)
    {
        if ((mesh.queueFlags() & queue_mesh_keeps_cull_mode) == 0)
            gfx_.setState(RS_CULLMODE, effectsProgram_ != nullptr ? gpu::cull_ccw : gpu::cull_cw);
        alphaTested_ = item.lit == 0;
        blended_ = item.look.blended();
        gfx_.setState(RS_ALPHABLENDENABLE, alphaTested_ ? 1 : 0);
        setDeviceBlend();
        if (alphaTested_) {
            device_.set_render_state(gpu::rs_alpharef, 0);
            device_.set_render_state(gpu::rs_alphafunc, gpu::cmp_greater);
        }
        // A current effects program wins over both other choices; null leaves the choice to
        // setUpMaterial, which takes the lighting effect.
        ShaderProgram* program = blend ? manager_.posProgram : nullptr;
        if (effectsProgram_ != nullptr) {
            // finishItem pops this under the same condition, which holds for the whole flush
            // because effectsProgram_ is const.
            gfx_.pushState(RS_ALPHABLENDENABLE, 1);
            gfx_.setState(RS_SRCBLEND, gpu::blend_src_alpha);
            gfx_.setState(RS_DESTBLEND, gpu::blend_inv_src_alpha);
            setDeviceBlend();
            program = effectsProgram_;
        }
        // Comes last, since the blend factors set above would otherwise replace the ones for the
        // opacity.
        if (blended_)
            setLookBlend(item.look);
        return program;
    }

    // A blended item lets what lies behind it through by its opacity alone, whatever the alpha
    // of its pixels: a fading node covers less and less of the scene.
    void setLookBlend(const QueuedLook& look)
    {
        const float opacity = std::clamp(look.opacity, 0.0f, 1.0f);
        // The opacity becomes one byte repeated in all four channels: 0.5 gives 127.5, rounded to
        // 128, and so 0x80808080. The clamp keeps a negative opacity from spilling out of the
        // byte.
        const auto level = static_cast<uint32_t>(std::lround(opacity * 255.0f));
        device_.set_render_state(gpu::rs_blendfactor, level * 0x01010101u);
        gfx_.setState(RS_ALPHABLENDENABLE, 1);
        gfx_.setState(RS_SRCBLEND, gpu::blend_blend_factor);
        gfx_.setState(RS_DESTBLEND, gpu::blend_inv_blend_factor);
    }

    void finishItem(const RenderQueueItem& item)
    {
        if (effectsProgram_ != nullptr)
            gfx_.popState(RS_ALPHABLENDENABLE);
        if (blended_) {
            gfx_.setState(RS_SRCBLEND, gpu::blend_src_alpha);
            gfx_.setState(RS_DESTBLEND, gpu::blend_inv_src_alpha);
            // Sent now: the device write below would leave the cache believing the blend
            // factors are still on.
            gfx_.applyRenderStates();
        }
        setDeviceBlend();
        // Puts back the blending that begin switched on, whatever this item chose.
        gfx_.setState(RS_ALPHABLENDENABLE, 1);
        if (item.lit == 0)
            return;
        // Stage 0 goes back to texture times current colour with the texture's alpha, and stage 1
        // is switched off. Alpha-tested items return before this.
        gfx_.setTextureStageState(0, gpu::tss_colorarg1, gpu::ta_texture);
        gfx_.setTextureStageState(0, gpu::tss_colorarg2, gpu::ta_current);
        gfx_.setTextureStageState(0, gpu::tss_colorop, gpu::top_modulate);
        gfx_.setTextureStageState(0, gpu::tss_alphaarg1, gpu::ta_texture);
        gfx_.setTextureStageState(0, gpu::tss_alphaop, gpu::top_selectarg1);
        gfx_.setTextureStageState(1, gpu::tss_colorop, gpu::top_disable);
        gfx_.setTextureStageState(1, gpu::tss_alphaop, gpu::top_disable);
    }

    void setDeviceBlend()
    {
        device_.set_render_state(gpu::rs_srcblend, gpu::blend_src_alpha);
        device_.set_render_state(gpu::rs_destblend, gpu::blend_inv_src_alpha);
    }

    // Only a known entry that has not loaded yet holds a material back; a handle of -1 or one
    // without an entry counts as ready, so an untextured material still draws.
    bool textureReady(int texture)
    {
        const TextureEntry* const entry = gfx_.textureEntry(texture);
        return texture == -1 || entry == nullptr || entry->loaded;
    }

    // The mesh's textures of material g, with the item's own diffuse texture on the first.
    static MaterialTextures materialTextures(const RenderQueueItem& item, const QueuedMesh& mesh, int g)
    {
        // A copy, because the mesh's own handles are shared by instances that may carry another
        // look.
        MaterialTextures textures;
        std::copy_n(mesh.queueTextures(g), textures.size(), textures.begin());
        if (g == 0 && item.look.texture > -1)
            textures[SLOT_DIFFUSE] = item.look.texture;
        return textures;
    }

    // Binds the textures and sets the switches for one material; drawRun then begins the program
    // or commits the changes. The stages used are 0 for diffuse, 1 for specular, 2 for
    // illumination and 3 for the normal map.
    RenderQueueMaterial setUpMaterial(const QueuedMesh& mesh, int g, const int32_t* texture,
        ShaderProgram* itemProgram, bool blend)
    {
        const uint32_t flags = mesh.queueMaterialFlags(g);
        const bool sky = manager_.hasSkyBox();
        RenderQueueMaterial m;
        m.program = itemProgram;
        if (itemProgram == nullptr) {
            m.program = manager_.lightingEffect;
            // A specular map equal to the diffuse texture does not count as one. A real one brings
            // the sky reflection whenever there is a sky box; without it the reflection also
            // depends on the mesh and material flags.
            if ((flags & MATERIAL_SPECULAR_MAP) != 0 &&
                texture[SLOT_SPECULAR] != texture[SLOT_DIFFUSE]) {
                gfx_.setTexture(texture[SLOT_SPECULAR], 1);
                m.specular = true;
                m.environment = sky;
            } else {
                m.environment = !blend && (mesh.queueFlags() & queue_mesh_no_reflection) == 0 &&
                                (flags & MATERIAL_DOUBLE_SIDED) == 0 && sky;
            }
        }
        const bool illuminated = (flags & MATERIAL_ILLUMINATION_MAP) != 0 && !blend &&
                                 effectsProgram_ == nullptr;
        // Passed over only for an illuminated material without a sky box, for which the next block
        // binds the diffuse texture and decides whether it can be drawn.
        if (!(illuminated && !sky)) {
            gfx_.setTexture(texture[SLOT_DIFFUSE], 0);
            gfx_.setTextureStageState(0, gpu::tss_texcoordindex, 0);
            gfx_.setTextureStageState(1, gpu::tss_texcoordindex, 1);
            m.drawable = textureReady(texture[SLOT_DIFFUSE]);
        }
        if (illuminated) {
            gfx_.setTexture(texture[SLOT_DIFFUSE], 0);
            gfx_.setTextureStageState(0, gpu::tss_texcoordindex, 0);
            gfx_.setTexture(texture[SLOT_ILLUMINATION], 2);
            m.program = manager_.lightingEffect;
            m.illumination = true;
            device_.set_render_state(gpu::rs_shademode, gpu::shade_gouraud);
            device_.set_render_state(gpu::rs_zfunc, gpu::cmp_less_equal);
            gfx_.setState(RS_ALPHABLENDENABLE, 1);
            m.drawable = textureReady(texture[SLOT_DIFFUSE]);
        }
        if (m.program != nullptr && m.program->effect() != nullptr)
            setSwitches(*m.program->effect(), m, texture, flags);
        return m;
    }

    void setNormalMap(gpu::Effect& effect, const int32_t* texture)
    {
        const bool normalMap = texture[SLOT_NORMAL_MAP] != -1;
        // Sent for false as well, since the effect would otherwise keep the value of the material
        // before.
        effect.set_bool("NormalMap", normalMap);
        if (normalMap)
            gfx_.setTexture(texture[SLOT_NORMAL_MAP], 3);
    }

    // Must run before drawRun, whose begin or commit carries these values to the draw.
    void setSwitches(gpu::Effect& effect, const RenderQueueMaterial& m, const int32_t* texture, uint32_t flags)
    {
        effect.set_bool("Fullbright", (flags & MATERIAL_FULL_BRIGHT) != 0);
        setNormalMap(effect, texture);
        effect.set_bool("SpecMap", m.specular);
        effect.set_bool("IllumMap", m.illumination);
        effect.set_bool("EnvMap", m.environment);
        if (!m.environment)
            return;
        float colours[6][4];
        // The table gives the sky face for each element: Env[0] takes face 4 and Env[2] takes face
        // 0.
        for (int i = 0; i < 6; ++i)
            manager_.skyBoxFaceColour(render_queue_env_faces[i], colours[i]);
        effect.set_vector_array("Env", &colours[0][0], 6);
    }

    void drawMaterial(size_t i, QueuedMesh& mesh, int g, ShaderProgram* itemProgram, bool blend)
    {
        // The push confines the switched-off culling of a double-sided material to that material.
        gfx_.pushState(RS_CULLMODE, -1);
        // Set anew for each material, because setUpMaterial turns blending on for an illuminated
        // one.
        gfx_.setState(RS_ALPHABLENDENABLE, blended_ ? 1 : 0);
        if ((mesh.queueMaterialFlags(g) & MATERIAL_DOUBLE_SIDED) != 0 && effectsProgram_ == nullptr)
            gfx_.setState(RS_CULLMODE, gpu::cull_none);
        device_.set_render_state(gpu::rs_alphatestenable, alphaTested_ ? 1 : 0);
        // The textures of item i serve the whole run, since items of one run have equal looks.
        const MaterialTextures texture = materialTextures(queue_[i], mesh, g);
        const RenderQueueMaterial m = setUpMaterial(mesh, g, texture.data(), itemProgram, blend);
        if (m.drawable && m.program != nullptr)
            drawRun(i, mesh, g, texture.data(), *m.program);
        gfx_.popState(RS_CULLMODE);
    }

    // Every instance of the run of item i draws group g; each only commits its own constants
    // when the program is already begun.
    void drawRun(size_t i, QueuedMesh& mesh, int g, const int32_t* texture, ShaderProgram& program)
    {
        // Whatever drew since (a skinned mesh, another run) may have bound other buffers.
        boundVertex_ = mesh.queueVertexBuffer();
        boundIndex_ = mesh.queueIndexBuffer();
        gfx_.setBuffers(boundVertex_, boundIndex_);
        // The sort has put equal items side by side, so the first different one ends the run. With
        // three instances of a two-material mesh, material 0 is drawn three times, then material 1
        // three times.
        for (size_t j = i; j < queue_.size() && queue_[j].sameRun(queue_[i]); ++j) {
            RenderQueueItem& item = queue_[j];
            if (j != i)
                item.continued = 1;
            // Computed at the instance's first drawn material and reused for its later ones.
            if (item.transforms == nullptr)
                item.transforms = computeTransforms(j);
            // A program that is already begun needs only the new constants and a commit; a
            // different one means closing the open program first.
            if (&program == lastApplied_) {
                manager_.setTransformConstants(&program, item.transforms);
                if (program.effect() != nullptr)
                    program.effect()->commit_changes();
            } else {
                if (lastApplied_ != nullptr && lastApplied_->effect() != nullptr)
                    lastApplied_->end();
                manager_.beginProgram(&program, item.transforms);
                lastApplied_ = &program;
            }
            drawGroup(mesh, g);
            if (&program == manager_.lightingEffect && lights_.used() > 0)
                drawPointLights(mesh, g, texture, program);
        }
    }

    ShaderTransforms* computeTransforms(size_t j)
    {
        const RenderQueueItem& item = queue_[j];
        // The manager's call is given only the block, so item j's matrices are made current for
        // it. The pops bring back those of the item drawItem is working on, which may be an
        // earlier one.
        gfx_.pushWorld();
        gfx_.pushView();
        gfx_.setWorldMatrix(item.worldMatrix);
        gfx_.setViewMatrix(item.viewMatrix);
        ShaderTransforms* const block = &render_queue_transforms[j];
        manager_.computeTransforms(block);
        gfx_.popWorld();
        gfx_.popView();
        return block;
    }

    // Draws the group a second time with the point light technique. The program is ended before
    // each change of technique and is left applied with "DirectLight", so lastApplied_ still tells
    // the truth for the next instance.
    void drawPointLights(QueuedMesh& mesh, int g, const int32_t* texture, ShaderProgram& program)
    {
        program.end();
        program.setTechnique("PointLight");
        gfx_.setTexture(texture[SLOT_DIFFUSE], 0);
        if (program.effect() != nullptr)
            setNormalMap(*program.effect(), texture);
        program.apply(0);
        drawGroup(mesh, g);
        program.end();
        program.setTechnique("DirectLight");
        program.apply(0);
    }

    void bindBuffers(int vertexBuffer, int indexBuffer)
    {
        // Groups with buffers of their own change the binding in the middle of a run, so each draw
        // compares against what was bound last.
        if (vertexBuffer == boundVertex_ && indexBuffer == boundIndex_)
            return;
        gfx_.setBuffers(vertexBuffer, indexBuffer);
        boundVertex_ = vertexBuffer;
        boundIndex_ = indexBuffer;
    }

    void drawGroup(const QueuedMesh& mesh, int g)
    {
        // The indexed draw sends no render state itself; the run's culling and blending must
        // reach the device first.
        gfx_.applyRenderStates();
        const DrawRange& group = mesh.queueGroup(g);
        if (group.ownBuffers != 0) {
            bindBuffers(mesh.queueGroupVertexBuffer(g), mesh.queueGroupIndexBuffer(g));
            gfx_.drawIndexedPrimitive(0, group.ownVertexCount, 0, group.ownTriangleCount, gpu::pt_trianglelist, 0);
            return;
        }
        bindBuffers(mesh.queueVertexBuffer(), mesh.queueIndexBuffer());
        gfx_.drawIndexedPrimitive(group.lowestVertex, group.vertexSpan, group.firstIndex, group.triangleCount,
            group.strip != 0 ? gpu::pt_trianglestrip : gpu::pt_trianglelist, 0);
    }

    ShaderMgr& manager_;
    GfxD3D& gfx_;
    gpu::Device& device_;
    std::vector<RenderQueueItem>& queue_;
    ShaderProgram* const effectsProgram_;
    QueueLightSlots lights_;
    // The program currently begun, or null when none is open.
    ShaderProgram* lastApplied_ = nullptr;
    bool alphaTested_ = false;
    bool blended_ = false;
    // Placeholders: drawRun sets both before bindBuffers first compares them.
    int boundVertex_ = -2;
    int boundIndex_ = -2;
};

}  // namespace

// Copies the matrices and the look but keeps only the mesh's address, so the mesh has to outlive
// its place in the queue.
void ShaderMgr::queueMesh(QueuedMesh* mesh, const dvMatrix& view, const dvMatrix& world, uint8_t lit,
    const QueuedLook& look)
{
    RenderQueueItem& item = renderQueue.emplace_back();
    item.key = reinterpret_cast<uintptr_t>(mesh);
    item.viewMatrix = view;
    item.worldMatrix = world;
    item.lit = lit;
    item.look = look;
}

void ShaderMgr::drawRenderQueue(bool lastOnly)
{
    if (renderQueue.empty())
        return;
    // Sorting would move the item queued last away from the end, where lastOnly looks for it.
    if (!lastOnly)
        std::sort(renderQueue.begin(), renderQueue.end(), RenderQueueItem::less);
    if (renderer != nullptr && renderer->isDirect3D() && static_cast<GfxD3D*>(renderer)->device != nullptr)
        RenderQueueFlush(*this, *static_cast<GfxD3D*>(renderer), renderQueue).run(lastOnly);
    // The queue shrinks even when there was no device to draw with. After lastOnly the earlier
    // items stay for a later flush.
    if (lastOnly)
        renderQueue.pop_back();
    else
        renderQueue.clear();
}
