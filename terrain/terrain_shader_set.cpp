/*
 * Creates the terrain's shader programs and blend targets once, loads a program's constants ahead
 * of a draw, and draws the terrain passes and the full-screen blend. pte4CreateShaders has to come
 * first: until then the program pointers are null and each set-up returns without writing a
 * constant. A set-up puts its program in `current`, hands shader_set_constants a mask that says
 * which constants go to which table, and ends with apply(0). The constants come from the
 * renderer's matrices and the scene light as they stand at that moment, so both must be up to date
 * before the call.
 */
#include "terrain/terrain_shader_set.h"

#include <algorithm>
#include <cstdint>

#include "core/dv_math.h"
#include "platform/gpu/device_types.h"
#include "platform/sys/timer.h"
#include "render/gfx_d3d.h"
#include "render/scene_light.h"
#include "render/shader_mgr.h"
#include "render/shader_program.h"
#include "render/texture_entry.h"
#include "terrain/fine_grid.h"
#include "terrain/pte_planet_load.h"
#include "terrain/pte_terrain.h"
#include "terrain/sky_dome.h"
#include "terrain/terrain_passes.h"

namespace gpu = platform::gpu;

namespace {

// The 44-byte patch vertex.
constexpr gpu::VertexElement shader_set_patch_declaration[] = {
    {0, 0, gpu::decltype_float3, gpu::declmethod_default, gpu::declusage_position, 0},
    {0, 12, gpu::decltype_float3, gpu::declmethod_default, gpu::declusage_normal, 0},
    {0, 24, gpu::decltype_color, gpu::declmethod_default, gpu::declusage_color, 0},
    {0, 28, gpu::decltype_float2, gpu::declmethod_default, gpu::declusage_texcoord, 0},
    {0, 36, gpu::decltype_float2, gpu::declmethod_default, gpu::declusage_texcoord, 1},
    gpu::decl_end(),
};

// The 68-byte fine-grid vertex: the patch vertex with a tangent and a binormal.
constexpr gpu::VertexElement shader_set_bump_declaration[] = {
    {0, 0, gpu::decltype_float3, gpu::declmethod_default, gpu::declusage_position, 0},
    {0, 12, gpu::decltype_float3, gpu::declmethod_default, gpu::declusage_normal, 0},
    {0, 24, gpu::decltype_color, gpu::declmethod_default, gpu::declusage_color, 0},
    {0, 28, gpu::decltype_float2, gpu::declmethod_default, gpu::declusage_texcoord, 0},
    {0, 36, gpu::decltype_float2, gpu::declmethod_default, gpu::declusage_texcoord, 1},
    {0, 44, gpu::decltype_float3, gpu::declmethod_default, gpu::declusage_tangent, 0},
    {0, 56, gpu::decltype_float3, gpu::declmethod_default, gpu::declusage_binormal, 0},
    gpu::decl_end(),
};

// The 40-byte vertex of the fadeout program: there is no colour, so the texture coordinates start
// at byte 24 instead of 28.
constexpr gpu::VertexElement shader_set_fadeout_declaration[] = {
    {0, 0, gpu::decltype_float3, gpu::declmethod_default, gpu::declusage_position, 0},
    {0, 12, gpu::decltype_float3, gpu::declmethod_default, gpu::declusage_normal, 0},
    {0, 24, gpu::decltype_float2, gpu::declmethod_default, gpu::declusage_texcoord, 0},
    {0, 32, gpu::decltype_float2, gpu::declmethod_default, gpu::declusage_texcoord, 1},
    gpu::decl_end(),
};

// Position alone, for the quad of the blend effect; anything else its shaders need has to come
// from constants such as "Off".
constexpr gpu::VertexElement shader_set_position_declaration[] = {
    {0, 0, gpu::decltype_float3, gpu::declmethod_default, gpu::declusage_position, 0},
    gpu::decl_end(),
};

// Goes into the x component of "specularPower"; the other three components are 0.
constexpr float shader_set_specular_power = 15.0f;
// The caustics "time" constant grows by 1 in this many milliseconds.
constexpr float shader_set_caustics_period_ms = 5000.0f;

// Which constant tables (vertex 1, pixel 2) a set-up writes a constant to.
enum shader_set_tables : uint8_t { shader_set_none = 0, shader_set_v = 1, shader_set_p = 2, shader_set_vp = 3 };

// The first three fields are shader_set_tables masks, so one constant can go to the vertex table,
// the pixel table, both or neither. `specular` is a plain switch: when set, the power goes to both
// tables.
struct shader_set_writes {
    uint8_t light_pos;
    uint8_t light_colour;
    uint8_t ambient;
    bool specular;
};

// The entry points and the 2.0 profiles are the same for each program, so a shader file has to
// define vs_main, and ps_main as well when `pixel` is set. The caller keeps the returned object;
// nothing here deletes it.
ShaderProgram* shader_set_program(const char* label, const char* file, bool pixel,
    const gpu::VertexElement* declaration)
{
    auto* const program = new ShaderProgram(label, file, "vs_main", "vs_2_0", pixel, "ps_main", "ps_2_0");
    program->createVertexDeclaration(declaration);
    return program;
}

// The cast to GfxD3D is valid only for a Direct3D renderer, hence the test before it; with another
// renderer or none the result is null.
gpu::Device* shader_set_device()
{
    return renderer != nullptr && renderer->isDirect3D() ? static_cast<GfxD3D*>(renderer)->device : nullptr;
}

// Writes the matrix with rows and columns swapped: m[0][3] lands in out[12] and m[3][0] in out[3].
void shader_set_transposed(const dvMatrix& m, float out[16])
{
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            out[column * 4 + row] = m.m[row][column];
    }
}

// Sets one named constant in the tables picked by the mask. A table that the program lacks is
// skipped, so a set-up may ask for both without knowing which stages the program has.
void shader_set_vector(ShaderProgram* program, uint8_t tables, const char* name, const float value[4])
{
    gpu::Device* const device = shader_set_device();
    if ((tables & shader_set_v) != 0 && program->vertexConstants() != nullptr)
        program->vertexConstants()->set_vector(device, name, value);
    if ((tables & shader_set_p) != 0 && program->pixelConstants() != nullptr)
        program->pixelConstants()->set_vector(device, name, value);
}

// The sky's red and blue, scaled so that a bright sky gives about 1; limited to 1 each when asked.
float shader_set_sky_brightness(bool limit)
{
    // A channel of 102 gives exactly 1 and 255 gives 2.5. With red 204 and blue 102 the result is
    // (2 + 1) / 2 = 1.5, or 1 when limited, because red is cut to 1 before the mean is taken.
    float r = static_cast<float>(sky_dome.sky_colour >> 16 & 0xFF) * 2.5f / 255.0f;
    float b = static_cast<float>(sky_dome.sky_colour & 0xFF) * 2.5f / 255.0f;
    if (limit) {
        r = std::min(r, 1.0f);
        b = std::min(b, 1.0f);
    }
    return (r + b) / 2.0f;
}

// The matrices, "vA" and the light constants every set-up writes; then the program is set.
void shader_set_constants(ShaderProgram* program, float x, const shader_set_writes& writes, float light_w)
{
    dvMatrix world;
    dvMatrix view;
    dvMatrix projection;
    renderer->getWorldMatrix(world);
    renderer->getViewMatrix(view);
    renderer->getProjectionMatrix(projection);
    // The product applies the world matrix first, then the view, then the projection; swapping the
    // operands would change the transform. `block` is refilled before each set_matrix call.
    const dvMatrix world_view = view * world;
    float block[16];
    shader_set_transposed(projection * world_view, block);
    gpu::Device* const device = shader_set_device();
    const gpu::ConstantTable* const vertex = program->vertexConstants();
    if (vertex != nullptr) {
        vertex->set_matrix(device, "view_proj_matrix", block);
        shader_set_transposed(world_view, block);
        vertex->set_matrix(device, "view_matrix", block);
        // Normals are directions, so the translation is removed and only the upper part of the
        // world-view matrix acts on them.
        dvMatrix normal = world_view;
        normal.clearTranslation();
        shader_set_transposed(normal, block);
        vertex->set_matrix(device, "normal_matrix", block);
        // Only the first component depends on the caller: x = 0.2 gives (1, 2, 0.5, 1).
        const float va[4] = {5.0f * x, 2.0f, 0.5f, 1.0f};
        vertex->set_vector(device, "vA", va);
    }
    const SceneLight* const light = SceneLight::instance();
    dvVector direction(light->x, light->y, light->z);
    // A light direction of zero length has no unit vector, so it is passed on as zero.
    if (direction.lengthSquared() > 0.0f)
        direction.normalize();
    const float light_pos[4] = {direction.x, direction.y, direction.z, 1.0f};
    shader_set_vector(program, writes.light_pos, "dlightPos", light_pos);
    // The fourth component is no colour but the caller's own factor: the sky brightness for the
    // terrain and fade-terrain programs, 1 for the caustics.
    const float colour[4] = {light->colour[0], light->colour[1], light->colour[2], light_w};
    shader_set_vector(program, writes.light_colour, "dlightColor", colour);
    // The fourth component is 10 here; the caustics set-up writes its own ambient with 5 in that
    // place.
    const float ambient[4] = {light->ambient[0], light->ambient[1], light->ambient[2], 10.0f};
    shader_set_vector(program, writes.ambient, "ambient", ambient);
    if (writes.specular) {
        const float power[4] = {shader_set_specular_power, 0.0f, 0.0f, 0.0f};
        shader_set_vector(program, shader_set_vp, "specularPower", power);
    }
}

}  // namespace

// The object is made on the first call and lives until the process ends. Making it creates no
// programs, so it can be fetched before the renderer exists.
TerrainShaderSet* TerrainShaderSet::instance()
{
    static TerrainShaderSet* const set = new TerrainShaderSet();
    return set;
}

// Must be called once the Direct3D renderer is up. `created` is set before the renderer is tested,
// so a call made too early still counts as the one attempt and later calls return at once.
void TerrainShaderSet::pte4CreateShaders()
{
    if (created != 0)
        return;
    created = 1;
    if (renderer == nullptr || !renderer->isDirect3D())
        return;
    if (fade_terrain == nullptr)
        fade_terrain =
            shader_set_program("PTE4 Fade Shader", "pte4_fadeTerrain_2_0.vsh", false, shader_set_patch_declaration);
    if (gpmesh == nullptr)
        gpmesh = shader_set_program("PTE4 Fade Shader", "pte4_gpmesh.vsh", true, shader_set_patch_declaration);
    // The test on `fade` stands for all three programs, which are made together and share the
    // fine-grid vertex.
    if (fade == nullptr) {
        fade = shader_set_program("PTE4 Fade Shader", "pte4_fade_2_0.vsh", true, shader_set_bump_declaration);
        fade_caustics =
            shader_set_program("PTE4 Fade Shader", "pte4_fade_caustics_2_0.vsh", true, shader_set_bump_declaration);
        fade_unlit = shader_set_program(
            "PTE4 Fade Shader, unlit", "pte4_fade_unlit_2_0.vsh", true, shader_set_bump_declaration);
    }
    // Without 2.0 shaders fade_bump stays null; setUseBump then keeps the flag at 0 and
    // pte4SetupTerrainShader falls back to `fade`.
    if (fade_bump == nullptr && renderer->pixelShaderVersion() >= 2.0f && renderer->vertexShaderVersion() >= 2.0f)
        fade_bump = shader_set_program(
            "PTE4 Fade Shader+bump", "pte4_fade_bump_2_0_hi.vsh", true, shader_set_bump_declaration);
    fadeout = shader_set_program("fade pos shader", "pte4_fadeout_2_0.vsh", true, shader_set_fadeout_declaration);
    refract_texture = renderer->loadTexture("waterrefract.tga", 0, 0, 0, 0);
    // Both targets take the screen size of this moment, and the half-pixel offset in
    // pte4DrawTerrainBlend relies on target and screen being equally large.
    blend_target_a = renderer->createTexture(
        renderer->screenWidth(), renderer->screenHeight(), nullptr, 0, TEX_RENDER_TARGET);
    // The coverage is read from the second target's alpha, which the frame's format may lack.
    blend_target_b = renderer->createTexture(renderer->screenWidth(), renderer->screenHeight(), nullptr,
        gpu::fmt_a8r8g8b8, TEX_RENDER_TARGET | TEX_KEEP_FORMAT);
    blend_effect = new ShaderProgram("pte4_TerrainBlend.fx");
    blend_effect->createVertexDeclaration(shader_set_position_declaration);
    capturing = 0;
}

// Chooses by the flags as they are now, so `unlit` and `use_bump` have to be set beforehand.
// `unlit` wins over `use_bump`, and bump needs its program to exist as well.
void TerrainShaderSet::pte4SetupTerrainShader(float x)
{
    if (unlit != 0)
        current = fade_unlit;
    else
        current = use_bump != 0 && fade_bump != nullptr ? fade_bump : fade;
    if (current == nullptr)
        return;
    // The light colour goes to the pixel table only, while the direction, ambient and specular
    // power go to both. The sky brightness is not limited here and can reach 2.5.
    shader_set_constants(current, x, {shader_set_vp, shader_set_p, shader_set_vp, true}, shader_set_sky_brightness(false));
    current->apply(0);
}

// This program is created without a pixel shader, so the light direction and colour go to the
// vertex table. The sky brightness is limited to 1, unlike in pte4SetupTerrainShader.
void TerrainShaderSet::pte4SetupFadeTerrainShader(float x)
{
    current = fade_terrain;
    if (current == nullptr)
        return;
    shader_set_constants(current, x, {shader_set_v, shader_set_v, shader_set_vp, false}, shader_set_sky_brightness(true));
    current->apply(0);
}

void TerrainShaderSet::pte4SetupGpmeshShader(float x)
{
    current = gpmesh;
    if (current == nullptr)
        return;
    // The light colour is written to no table, so the 0 passed as its fourth component has no
    // effect.
    shader_set_constants(current, x, {shader_set_v, shader_set_none, shader_set_vp, false}, 0.0f);
    current->apply(0);
}

// Starts from the common constants, then adds its own ambient, the running time and the refraction
// texture before the program is applied.
void TerrainShaderSet::pte4SetupCausticsShader(float x)
{
    current = fade_caustics;
    if (current == nullptr)
        return;
    // Ambient is left out of the common constants because the halved one is written just below.
    shader_set_constants(current, x, {shader_set_vp, shader_set_p, shader_set_none, true}, 1.0f);
    // The caustics dim the ambient to half and tell the shader how far to spread it.
    const SceneLight* const light = SceneLight::instance();
    const float ambient[4] = {light->ambient[0] * 0.5f, light->ambient[1] * 0.5f, light->ambient[2] * 0.5f, 5.0f};
    shader_set_vector(current, shader_set_p, "ambient", ambient);
    const uint32_t now = platform::system_time_ms();
    // The clock starts at the first set-up, so the time begins at 0 and not at the system's
    // uptime.
    if (!caustics_started) {
        caustics_started = true;
        caustics_start = now;
    }
    // The unsigned subtraction stays right when the millisecond counter wraps past 32 bits. 2500
    // ms after the start the shader gets 0.5; the value keeps growing and is not folded back to
    // 0..1.
    const float time[4] = {static_cast<float>(now - caustics_start) / shader_set_caustics_period_ms, 0.0f, 0.0f, 0.0f};
    shader_set_vector(current, shader_set_vp, "time", time);
    pte2SetTexture(refract_texture, 3);
    current->apply(0);
}

// Draws one screen-size quad with both targets bound. It does nothing until the effect is loaded
// and the shader manager has its quad buffer.
void TerrainShaderSet::pte4DrawTerrainBlend()
{
    if (blend_effect == nullptr || blend_effect->effect() == nullptr || ShaderMgr::instance()->quadBuffer < 0)
        return;
    pte2SetTexture(blend_target_a, 0);
    pte2SetTexture(blend_target_b, 1);
    // The quad covers the screen whatever depth is already there, so the depth test is off.
    renderer->pushState(RS_ZENABLE, 0);
    // The quad is wound for a screen whose y runs down, which the terrain's culling would drop.
    renderer->pushState(RS_CULLMODE, gpu::cull_none);
    renderer->pushState(RS_ALPHABLENDENABLE, 1);
    // The result is source x alpha + frame x (1 - alpha): where the effect gives alpha 0 the frame
    // stays as it was, and where it gives 1 the frame is replaced.
    renderer->pushState(RS_SRCBLEND, gpu::blend_src_alpha);
    renderer->pushState(RS_DESTBLEND, gpu::blend_inv_src_alpha);
    // Half a pixel in texture units, 0.0005 for a width of 1000. Direct3D 9 puts pixel centres
    // half a texel away from texel centres, and without the shift the targets would be sampled
    // between texels and blur.
    const float off[4] = {0.5f / static_cast<float>(renderer->screenWidth()),
        0.5f / static_cast<float>(renderer->screenHeight()), 0.0f, 0.0f};
    blend_effect->effect()->set_vector("Off", off);
    // The draw has to lie between apply and end, and "Off" is set before apply so that the pass
    // starts with it.
    blend_effect->apply(0);
    renderer->drawVertexBuffer(ShaderMgr::instance()->quadBuffer, 0, 2, gpu::pt_trianglestrip, true);
    blend_effect->end();
    // The states are popped in the reverse order of the pushes; a state pushed above needs its pop
    // here, or it would leak into later draws.
    renderer->popState(RS_DESTBLEND);
    renderer->popState(RS_SRCBLEND);
    renderer->popState(RS_ALPHABLENDENABLE);
    renderer->popState(RS_CULLMODE);
    renderer->popState(RS_ZENABLE);
}

// Draws nothing while the terrain is disabled or the planet is not fully loaded. A pass number
// outside 0..3 draws nothing either but still sets the texture stages.
void pte4DrawTerrainPass(int pass)
{
    if (terrain.enabled == 0 || pte_full_load == 0 || renderer == nullptr)
        return;
    renderer->pushState(RS_DEPTHBIAS, 0);
    // Stage 0 reads texture coordinate set 0 and stage 1 reads set 1, untransformed and repeating.
    // These settings are not restored afterwards, unlike the depth bias.
    for (int stage = 0; stage < 2; ++stage) {
        renderer->setTextureStageState(stage, gpu::tss_texcoordindex, static_cast<uint32_t>(stage));
        renderer->setTextureStageState(stage, gpu::tss_texturetransformflags, gpu::ttff_disable);
        renderer->setSamplerState(stage, gpu::samp_addressu, gpu::taddress_wrap);
        renderer->setSamplerState(stage, gpu::samp_addressv, gpu::taddress_wrap);
    }
    if (pass == 0) {
        pte2DrawPatches(pte_patches_sea_floor);
    } else if (pass == 1) {
        pte2DrawPatches(pte_patches_base);
    } else if (pass == 2) {
        pte2DrawPatches(pte_patches_layers);
        renderer->setState(RS_DEPTHBIAS, 7);
        pte2SetTexture(-1, 0);
    } else if (pass == 3) {
        pte2FineGridDraw(0);
    }
    renderer->popState(RS_DEPTHBIAS);
}
