/*
 * Sets the fixed-function states of the terrain draws and draws the patch groups.
 * pte2SetPassStates looks up a table row by pass type and sends its stage operations and blend
 * states; the vegetation setup lays its own states over pass 11. pte2DrawPatches binds the
 * textures for the wanted kind, and each group then sets its own pass and draws its range of the
 * shared index buffer. Device states persist between draws and some rows leave values untouched,
 * so the result of a pass can depend on what was set before.
 */
#include "terrain/terrain_passes.h"

#include <cstdint>

#include "platform/gpu/device_types.h"
#include "render/gfx.h"
#include "terrain/patch_buffers.h"
#include "terrain/pte_climate.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_planet_load.h"
#include "terrain/pte_terrain.h"
#include "terrain/terrain_shader_set.h"

namespace gpu = platform::gpu;

namespace {

constexpr uint32_t passes_keep = 0xFFFFFFFF;

// One colour or alpha operation of a texture stage; `passes_keep` leaves a value as it was.
struct passes_op {
    uint32_t op;
    uint32_t arg1;
    uint32_t arg2;
};

// Operations for both texture stages come with the blend states. The two flags work one way only:
// true changes the device state, while false leaves it as the draw before had it.
struct passes_row {
    passes_op colour0;
    passes_op alpha0;
    passes_op colour1;
    passes_op alpha1;
    int32_t alpha_blend;  // -1 leaves it
    uint32_t dest_blend;
    bool cull_none;
    bool no_depth_write;
};

constexpr passes_op passes_tex_diffuse{gpu::top_modulate, gpu::ta_texture, gpu::ta_diffuse};
// A disabled stage does not read its arguments, so the old ones may stay.
constexpr passes_op passes_off{gpu::top_disable, passes_keep, passes_keep};
// Multiplies the result of stage 0 by the texture of stage 1; passes 4, 5 and 9 lay a second
// texture over the first this way.
constexpr passes_op passes_current_tex{gpu::top_modulate, gpu::ta_current, gpu::ta_texture};
constexpr passes_op passes_diffuse_only{gpu::top_selectarg1, gpu::ta_diffuse, passes_keep};
constexpr passes_op passes_texture_only{gpu::top_selectarg1, gpu::ta_texture, passes_keep};
// Selects the second argument, so the colour is the texture factor alone and the texture colour is
// ignored.
constexpr passes_op passes_tex_factor{gpu::top_selectarg2, gpu::ta_texture, gpu::ta_tfactor};

// As destination factor, one adds the source to the picture, while the inverse source alpha mixes
// the two in the usual transparent way.
constexpr uint32_t passes_one = gpu::blend_one;
constexpr uint32_t passes_inv = gpu::blend_inv_src_alpha;

// Types 1..11. Types 3 and 10 take their colour from the texture factor while the scene captures
// into the blend targets (see passes_capture). Type 9 passes the diffuse alpha on: the far grid's
// faded ring needs it whatever the draw before left in stage 0.
constexpr passes_row passes_table[11] = {
    {passes_tex_diffuse, passes_tex_diffuse, passes_off, passes_off, 1, passes_one, true, false},
    {passes_tex_diffuse, passes_tex_diffuse, passes_off, passes_off, -1, passes_one, false, false},
    {passes_tex_diffuse, passes_diffuse_only, passes_off, passes_off, 0, passes_inv, false, false},
    {passes_tex_diffuse, passes_tex_diffuse, passes_current_tex, passes_off, -1, passes_inv, false, false},
    {{gpu::top_selectarg2, gpu::ta_texture, gpu::ta_diffuse}, passes_texture_only, passes_current_tex,
        {gpu::top_disable, gpu::ta_current, gpu::ta_diffuse}, 1, passes_inv, false, false},
    {passes_tex_diffuse, passes_off, passes_off, passes_off, -1, passes_one, false, false},
    {passes_tex_diffuse, passes_tex_diffuse, passes_tex_diffuse, {gpu::top_selectarg1, gpu::ta_current, passes_keep},
        -1, passes_one, false, false},
    {passes_tex_diffuse, passes_tex_diffuse, passes_tex_diffuse, passes_off, 1, passes_one, false, true},
    {passes_tex_diffuse, passes_diffuse_only, passes_current_tex, passes_off, -1, passes_inv, false, false},
    {passes_tex_diffuse, passes_tex_diffuse, passes_off, passes_off, 0, passes_inv, false, false},
    {{gpu::top_modulate, gpu::ta_texture, gpu::ta_tfactor}, passes_texture_only, passes_off, passes_off, -1,
        passes_inv, false, false},
};

// The same three steps serve colour and alpha, whose state names differ. An argument marked
// passes_keep is not sent, so the stage holds on to the earlier one.
void passes_set_op(int stage, const passes_op& op, bool alpha)
{
    const int op_state = alpha ? gpu::tss_alphaop : gpu::tss_colorop;
    const int arg1_state = alpha ? gpu::tss_alphaarg1 : gpu::tss_colorarg1;
    const int arg2_state = alpha ? gpu::tss_alphaarg2 : gpu::tss_colorarg2;
    if (op.arg1 != passes_keep)
        renderer->setTextureStageState(stage, arg1_state, op.arg1);
    if (op.arg2 != passes_keep)
        renderer->setTextureStageState(stage, arg2_state, op.arg2);
    renderer->setTextureStageState(stage, op_state, op.op);
}

// Types 3 and 10 while the scene draws into the blend targets.
passes_row passes_capture(passes_row row)
{
    row.colour0 = passes_tex_factor;
    row.alpha_blend = 1;
    return row;
}

void passes_common()
{
    for (int sampler = 0; sampler < 2; ++sampler) {
        renderer->setSamplerState(sampler, gpu::samp_addressu, gpu::taddress_wrap);
        renderer->setSamplerState(sampler, gpu::samp_addressv, gpu::taddress_wrap);
        // Stage 0 reads coordinate set 0 and stage 1 set 1, whatever mapping an earlier draw left.
        renderer->setTextureStageState(sampler, gpu::tss_texcoordindex, static_cast<uint32_t>(sampler));
    }
}

}  // namespace

void pte2SetPassStates(int type)
{
    if (renderer == nullptr)
        return;
    passes_common();
    // The range check guards the table index: type 1 reads row 0 and type 11 row 10. It follows
    // the common states, so other types still get those.
    if (type < 1 || type > 11)
        return;
    passes_row row = passes_table[type - 1];
    if ((type == 3 || type == 10) && TerrainShaderSet::instance()->capturing != 0)
        row = passes_capture(row);
    // Both stages are sent on every pass, so a second stage left on by a two-texture pass is
    // switched off by a row that does not use it.
    passes_set_op(0, row.colour0, false);
    passes_set_op(0, row.alpha0, true);
    passes_set_op(1, row.colour1, false);
    passes_set_op(1, row.alpha1, true);
    // Only 0 and 1 are sent; rows with -1 rely on the caller's choice, as pte2DrawPatches makes by
    // turning blending on before its groups.
    if (row.alpha_blend >= 0)
        renderer->setState(RS_ALPHABLENDENABLE, row.alpha_blend);
    // The factors are set even when blending is off, ready for a caller that turns it on
    // afterwards.
    renderer->setState(RS_SRCBLEND, gpu::blend_src_alpha);
    renderer->setState(RS_DESTBLEND, static_cast<int32_t>(row.dest_blend));
    if (row.cull_none)
        renderer->setState(RS_CULLMODE, gpu::cull_none);
    if (row.no_depth_write)
        renderer->setState(RS_ZWRITEENABLE, 0);
}

void pte2SetVegetationStates()
{
    // Has to come first: pass 11 sets the destination factor to the inverse source alpha, which is
    // replaced below, and leaves blending and depth writes as it found them.
    pte2SetPassStates(11);
    renderer->setState(RS_ALPHABLENDENABLE, 1);
    renderer->setState(RS_SRCBLEND, gpu::blend_src_alpha);
    renderer->setState(RS_DESTBLEND, gpu::blend_inv_dest_alpha);
    renderer->setState(RS_ZWRITEENABLE, 1);
    // Pass 11 multiplies the texture by this factor, so the plants take on the light of the sky.
    renderer->setTextureFactor(sky_light_colour);
}

void pte2SetTexture(int texture, int stage)
{
    renderer->setTexture(texture, stage);
}

void pte2DrawFan(const void* vertices, int primitive_type)
{
    // The 24 bytes are 12 of position, 4 of colour and 8 of texture coordinates. Two primitives
    // need four vertices as a fan or strip, but six as a list.
    constexpr uint32_t fan_format = gpu::fvf_xyz | gpu::fvf_diffuse | gpu::fvf_tex1;
    renderer->drawUserPrimitives(vertices, 2, 24, fan_format, primitive_type);
}

namespace {

void passes_draw_group(const patch_group& group)
{
    // Set for each group because neighbouring groups may use different passes. The textures bound
    // by the caller are not touched by it.
    pte2SetPassStates(group.pass);
    renderer->drawIndexed(patch_vertex_buffer, 0, patch_vertices_written, patch_index_buffer, group.first_index,
        group.triangle_count, gpu::pt_trianglelist, 0);
}

}  // namespace

void pte2DrawPatches(int kind)
{
    // An index of -1 means there is no vertex buffer to draw from.
    if (renderer == nullptr || patch_vertex_buffer == -1)
        return;
    TerrainShaderSet::instance()->pte4SetupFadeTerrainShader(0.0001f);
    for (int sampler = 0; sampler < 2; ++sampler) {
        renderer->setSamplerState(sampler, gpu::samp_addressu, gpu::taddress_wrap);
        renderer->setSamplerState(sampler, gpu::samp_addressv, gpu::taddress_wrap);
        // Trilinear whatever the models left: their anisotropic filter makes a software
        // rasteriser walk every texel of the far ground's footprints, and a frame seen from a
        // person's eye over the ground then takes minutes.
        renderer->setSamplerState(sampler, gpu::samp_minfilter, gpu::texf_linear);
        renderer->setSamplerState(sampler, gpu::samp_magfilter, gpu::texf_linear);
        renderer->setSamplerState(sampler, gpu::samp_mipfilter, gpu::texf_linear);
    }
    renderer->setState(RS_DEPTHBIAS, 0);
    renderer->setState(RS_ALPHABLENDENABLE, 1);
    const bool water = pte_current_type != nullptr && pte_current_type->has_water_map != 0;
    // A planet without water has no separate sea floor; its ground 0 is drawn with the base kind.
    if (kind == pte_patches_sea_floor && !water)
        return;
    // Sea floor and base share one set of groups and divide it between them by ground number.
    const patch_group* const groups = kind == pte_patches_layers ? patch_layer_groups : patch_base_groups;
    for (int g = 0; g < pte_max_patch_groups; ++g) {
        const patch_group& group = groups[g];
        // Empty slots are skipped and do not end the loop, so used groups may lie anywhere in the
        // array.
        if (group.ground < 0 || group.triangle_count <= 0)
            continue;
        if (kind == pte_patches_layers) {
            // The far ground goes to stage 0 and the group's own texture to stage 1, where a
            // two-texture pass multiplies them.
            pte2SetTexture(terrain.far_ground_texture, 0);
            pte2SetTexture(terrain.ground_sets[group.ground].texture, 1);
        } else if (kind == pte_patches_sea_floor) {
            // Only the sea floor's own group: the rest is drawn by the base pass.
            if (group.ground != 0)
                continue;
            pte2SetTexture(terrain.ground_sets[0].texture, 0);
        } else {
            // The counterpart of the sea floor test: with water, ground 0 belongs to that kind
            // alone, so it is not drawn twice.
            if (water && group.ground == 0)
                continue;
            pte2SetTexture(terrain.ground_sets[group.ground].texture, 0);
        }
        passes_draw_group(group);
    }
}
