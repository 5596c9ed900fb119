/*
 * Prepares the skinning shader for one mesh at a time. init loads the program and the look
 * textures; a begin method then picks a technique, writes bone matrices, transforms and light, and
 * starts the pass, which end closes after the mesh is drawn. The decay and transporter looks add
 * two textures and an alpha test once the pass has begun. Without a program the begin methods and
 * end do nothing.
 */
#include "model/skin_effect.h"

#include <algorithm>
#include <cstdio>

#include "core/dv_math.h"
#include "model/mesh.h"
#include "platform/gpu/device_types.h"
#include "platform/gpu/effect.h"
#include "render/engine_log.h"
#include "render/gfx_d3d.h"
#include "render/scene_light.h"
#include "render/shader_program.h"
#include "render/texture_files.h"

namespace gpu = platform::gpu;

namespace {

// The offsets add up to a 64-byte vertex: two float3 of 12 bytes, a float2 of 8 and two float4 of
// 16. The vertex data of a skinned mesh must match this layout byte for byte.
constexpr gpu::VertexElement skin_declaration[] = {
    {0, 0, gpu::decltype_float3, gpu::declmethod_default, gpu::declusage_position, 0},
    {0, 12, gpu::decltype_float3, gpu::declmethod_default, gpu::declusage_normal, 0},
    {0, 24, gpu::decltype_float2, gpu::declmethod_default, gpu::declusage_texcoord, 0},
    {0, 32, gpu::decltype_float4, gpu::declmethod_default, gpu::declusage_texcoord, 1},
    {0, 48, gpu::decltype_float4, gpu::declmethod_default, gpu::declusage_texcoord, 2},
    gpu::decl_end(),
};

// The three look textures in the order they are loaded; a missing one stops the rest.
struct SkinLookTexture {
    const char* file;
    const char* missing;
    // A pointer to member names the field to fill, so init and release work from the same list.
    gpu::BaseTexture* SkinEffect::*slot;
};
constexpr SkinLookTexture skin_look_textures[] = {
    {"decay.png", "Couldn't load decay.png!\n", &SkinEffect::decayTexture},
    {"deathfx.png", "Couldn't load deathfx.png!\n", &SkinEffect::deathTexture},
    {"transportfx.png", "Couldn't load transportfx.png!\n", &SkinEffect::transporterTexture},
};

// Swaps rows and columns: m[3][0] lands in out[3].
void skin_transposed(const dvMatrix& m, float out[16])
{
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            out[r * 4 + c] = m.m[c][r];
    }
}

void skin_set_matrix(gpu::Effect& effect, const char* name, const dvMatrix& m)
{
    float transposed[16];
    skin_transposed(m, transposed);
    effect.set_matrix(name, transposed);
}

// The cast to GfxD3D holds only after isDirect3D has said yes; with another renderer the result is
// null.
gpu::Device* skin_device()
{
    if (renderer == nullptr || !renderer->isDirect3D())
        return nullptr;
    return static_cast<GfxD3D*>(renderer)->device;
}

}  // namespace

int skin_alpha_reference(float level, float factor)
{
    // The cut to an integer comes before the range test: 0.5 x 255 gives 127, 1.5 x 255 gives 382
    // and so 255, and a product of -0.5 becomes 0, not 255.
    const int reference = static_cast<int>(level * factor);
    return reference > 255 || reference < 0 ? 255 : reference;
}

SkinEffect* SkinEffect::instance()
{
    // Lives until the program exits and has no destructor that frees anything, so release has to
    // be called for the textures and the program.
    static SkinEffect effect;
    return &effect;
}

void SkinEffect::init()
{
    if (renderer == nullptr || !renderer->isDirect3D())
        return;
    // The pointers are overwritten without a look at their old values, so a repeated init needs a
    // release before it.
    program = new ShaderProgram("skelanim.fx");
    program->createVertexDeclaration(skin_declaration);
    auto& gfx = static_cast<GfxD3D&>(*renderer);
    for (const SkinLookTexture& look : skin_look_textures) {
        TextureRequest request;
        request.name = look.file;
        request.format = gpu::fmt_a8r8g8b8;
        gpu::Resource* const texture = load_texture_file(gfx, request);
        if (texture == nullptr) {
            engine_log.write(look.missing);
            // The program stays in place, so lit drawing, which uses none of these textures, still
            // works.
            return;
        }
        this->*look.slot = static_cast<gpu::BaseTexture*>(texture);
    }
}

void SkinEffect::release()
{
    // The null test covers slots that a broken-off init never filled, and a second release.
    for (const SkinLookTexture& look : skin_look_textures) {
        if (this->*look.slot != nullptr)
            (this->*look.slot)->release();
        this->*look.slot = nullptr;
    }
    delete program;
    program = nullptr;
}

void SkinEffect::applyLit(const dvMesh& mesh)
{
    // enabled is consulted only here; the begin methods run regardless of it.
    if (enabled != 0)
        beginLit(mesh);
}

void SkinEffect::beginLit(const dvMesh& mesh)
{
    if (program == nullptr)
        return;
    program->setTechnique("Lit2_0");
    setBoneMatrices(mesh);
    setCommonParameters();
}

void SkinEffect::beginDecay(const dvMesh& mesh, float level)
{
    if (program == nullptr)
        return;
    program->setTechnique("Entropy2_0");
    setBoneMatrices(mesh);
    if (program->effect() != nullptr)
        program->effect()->set_float("entropy", level * 8.0f);
    setCommonParameters();
    // Comes after setCommonParameters, which begins the pass, because states set by the pass could
    // otherwise replace these.
    setLookStages(deathTexture, level);
}

void SkinEffect::beginTransport(const dvMesh& mesh, float level)
{
    // beginDecay has already bound deathTexture to stage 2; the second setLookStages puts
    // transporterTexture in its place with the same alpha reference.
    beginDecay(mesh, level);
    if (program != nullptr)
        setLookStages(transporterTexture, level);
}

void SkinEffect::end()
{
    if (program != nullptr)
        program->end();
}

// The effect holds 30 matrices: a mesh that names more bones has only its first 30 set.
void SkinEffect::setBoneMatrices(const dvMesh& mesh)
{
    gpu::Effect* const effect = program->effect();
    if (effect == nullptr)
        return;
    // The vector's size takes part in the minimum, so a boneCount larger than the vector cannot
    // lead to a read past its end.
    const int count = std::min({mesh.boneCount, skin_effect_bone_slots, static_cast<int>(mesh.bones.size())});
    char name[24];
    for (int n = 0; n < count; ++n) {
        std::snprintf(name, sizeof name, "boneMats[%d]", n);
        // Sent as stored, without the transpose that skin_set_matrix does, so skinMatrix must
        // already have the layout the shader reads.
        effect->set_matrix(name, &mesh.bones[static_cast<size_t>(n)].skinMatrix.m[0][0]);
    }
}

void SkinEffect::setCommonParameters()
{
    gpu::Effect* const effect = program->effect();
    if (effect != nullptr) {
        dvMatrix world;
        dvMatrix view;
        dvMatrix projection;
        renderer->getWorldMatrix(world);
        renderer->getViewMatrix(view);
        renderer->getProjectionMatrix(projection);
        // The right-hand matrix acts first: world, then view. The parameter called view_matrix
        // receives this product, not the view alone.
        const dvMatrix worldView = view * world;
        dvMatrix normal = worldView;
        // Normals are directions, so moving the model must not change them.
        normal.clearTranslation();
        skin_set_matrix(*effect, "view_proj_matrix", projection * worldView);
        skin_set_matrix(*effect, "view_matrix", worldView);
        skin_set_matrix(*effect, "normal_matrix", normal);

        const SceneLight& light = *SceneLight::instance();
        dvMatrix turn = world;
        turn.clearTranslation();
        dvMatrix inverse;
        // Undoing the model's own turn brings the light direction into model space, where the
        // vertex normals are. Normalizing afterwards removes any scale the world matrix brought
        // in.
        inverse.inverse(turn);
        dvVector direction = dvVector(light.x, light.y, light.z).transformNormal(inverse);
        direction.normalize();
        const float lightPos[4] = {direction.x, direction.y, direction.z, 1.0f};
        const float colour[4] = {light.colour[0], light.colour[1], light.colour[2], 1.0f};
        // Ambient is lifted by 0.1 and capped at full strength: 0.3 becomes 0.4 and 0.95 becomes
        // 1.
        const float ambient[4] = {std::min(light.ambient[0] + 0.1f, 1.0f), std::min(light.ambient[1] + 0.1f, 1.0f),
            std::min(light.ambient[2] + 0.1f, 1.0f), 10.0f};
        effect->set_vector("dlightPos", lightPos);
        effect->set_vector("dlightColor", colour);
        effect->set_vector("ambient", ambient);
        effect->set_float("specularPower", 55.0f);
    }
    // Every parameter is set before the pass begins, so the pass sends them all at once.
    program->apply(0);
}

void SkinEffect::setLookStages(gpu::BaseTexture* second, float level)
{
    gpu::Device* const device = skin_device();
    if (device == nullptr)
        return;
    device->set_texture(1, decayTexture);
    device->set_texture(2, second);
    device->set_render_state(gpu::rs_alphatestenable, 1);
    // A pixel passes when its alpha is above the reference: level 0.5 keeps alpha from 128 up, and
    // a reference of 255 lets nothing through.
    device->set_render_state(gpu::rs_alphafunc, gpu::cmp_greater);
    device->set_render_state(gpu::rs_alpharef, static_cast<uint32_t>(skin_alpha_reference(level, 255.0f)));
    // Clamping keeps coordinates outside 0 to 1 on the edge of the second picture instead of
    // repeating it.
    device->set_sampler_state(2, gpu::samp_addressu, gpu::taddress_clamp);
    device->set_sampler_state(2, gpu::samp_addressv, gpu::taddress_clamp);
}
