/*
 * Draws the nine prepared tiles in one of two passes, chosen by each tile's water flag. A pass
 * sets the blend, depth and texture stage states, picks a shader, draws each matching tile's base
 * and then its layers over it, and finally undoes part of the state. The tile buffers must have
 * been filled by the grid's rebuild; nothing here changes the grid. Only a Direct3D renderer is
 * served, and the helpers that cast to it rely on that check having been made first.
 */
#include <bit>
#include <cstdint>

#include "platform/gpu/device_types.h"
#include "render/gfx_d3d.h"
#include "render/shader_program.h"
#include "terrain/fine_grid.h"
#include "terrain/pte_terrain.h"
#include "terrain/terrain_passes.h"
#include "terrain/terrain_shader_set.h"
#include "terrain/terrain_view.h"

namespace gpu = platform::gpu;

namespace {

constexpr float fine_draw_highest = 1000.0f;
constexpr uint32_t fine_draw_alpha_ref = 8;
// Direct3D 9 reads this state's 32 bits as a float, so the bits are passed on unchanged. A plain
// conversion to an integer would give 0 and no bias.
const int32_t fine_draw_layer_bias = std::bit_cast<int32_t>(-0.0001f);

void fine_draw_set_device(uint32_t state, uint32_t value)
{
    if (renderer->isDirect3D())
        static_cast<GfxD3D*>(renderer)->device->set_render_state(state, value);
}

// A bump of -1 means the ground has no bump map. The renderer is cast without a test, so call this
// only after pte2FineGridDraw has checked for Direct3D.
void fine_draw_bump_flag(int bump)
{
    const ShaderProgram* const program = TerrainShaderSet::instance()->fade_bump;
    if (program != nullptr && program->vertexConstants() != nullptr)
        program->vertexConstants()->set_float(static_cast<GfxD3D*>(renderer)->device, "bumpMapping",
            bump != -1 ? 1.0f : 0.0f);
}

// Ground texture on stage 0, the shared detail texture on stage 1 and the bump map on stage 2. The
// 2048 triangles are the 32 x 32 squares of a tile, two each, using all 6144 indices.
void fine_draw_buffer(const fine_tile& tile, int vertex_buffer, int texture, int bump)
{
    pte2SetTexture(texture, 0);
    pte2SetTexture(terrain.ground_sets[pte_detail_ground].texture, 1);
    pte2SetTexture(bump, 2);
    fine_draw_bump_flag(bump);
    renderer->drawIndexed(vertex_buffer, 0, pte_fine_tile_vertices, tile.index_buffer, 0, 2048,
        gpu::pt_trianglelist, 0);
}

void fine_draw_layers(const fine_tile& tile, bool biased)
{
    for (int n = 0; n < tile.layer_count; ++n) {
        // Layers over the water ground sit on its plane: the bias keeps them visible.
        if (biased)
            renderer->setState(RS_DEPTHBIAS, fine_draw_layer_bias);
        fine_draw_buffer(tile, tile.layer_buffers[n], tile.layer_textures[n], tile.layer_bumps[n]);
        if (biased)
            renderer->setState(RS_DEPTHBIAS, 0);
    }
}

// Stage 0 multiplies texture by vertex colour for both colour and alpha, so the alpha stored in a
// layer's vertices fades that layer out.
void fine_draw_stage_states()
{
    renderer->setTextureStageState(0, gpu::tss_colorop, gpu::top_modulate);
    renderer->setTextureStageState(0, gpu::tss_colorarg1, gpu::ta_texture);
    renderer->setTextureStageState(0, gpu::tss_colorarg2, gpu::ta_diffuse);
    renderer->setTextureStageState(0, gpu::tss_alphaop, gpu::top_modulate);
    renderer->setTextureStageState(0, gpu::tss_alphaarg1, gpu::ta_texture);
    renderer->setTextureStageState(0, gpu::tss_alphaarg2, gpu::ta_diffuse);
}

}  // namespace

void pte2FineGridDraw(int pass)
{
    TerrainShaderSet* const shaders = TerrainShaderSet::instance();
    if (renderer == nullptr || !renderer->isDirect3D())
        return;
    // The height above ground is ignored while reflecting, so the reflection gets its terrain from
    // any altitude.
    if (shaders->reflecting == 0 && view_height - view_ground > fine_draw_highest)
        return;
    fine_draw_set_device(gpu::rs_alphatestenable, 1);
    fine_draw_set_device(gpu::rs_alpharef, fine_draw_alpha_ref);
    renderer->setState(RS_ZWRITEENABLE, 1);
    renderer->setState(RS_ZENABLE, 1);
    renderer->setState(RS_NORMALIZENORMALS, 1);
    // Only the two pushed states return to their former values at the end. Depth, blending and
    // normal scaling stay as set here for whatever is drawn next.
    renderer->pushState(RS_SPECULARENABLE, 0);
    renderer->pushState(RS_CULLMODE, gpu::cull_cw);
    renderer->setState(RS_SRCBLEND, gpu::blend_src_alpha);
    renderer->setState(RS_DESTBLEND, gpu::blend_inv_src_alpha);
    renderer->setState(RS_ALPHABLENDENABLE, 1);
    fine_draw_stage_states();
    renderer->setTextureStageState(1, gpu::tss_colorop, gpu::top_modulate);
    renderer->setTextureStageState(1, gpu::tss_colorarg1, gpu::ta_texture);
    renderer->setTextureStageState(1, gpu::tss_colorarg2, gpu::ta_current);
    renderer->setTextureStageState(1, gpu::tss_alphaop, gpu::top_modulate);
    renderer->setTextureStageState(1, gpu::tss_alphaarg1, gpu::ta_diffuse);
    renderer->setTextureStageState(1, gpu::tss_alphaarg2, gpu::ta_current);
    renderer->setPixelShader(0);
    // The sea floor gets the caustics shader, except in the reflection, where both passes use the
    // terrain shader.
    if (pass == 1 && shaders->reflecting == 0)
        shaders->pte4SetupCausticsShader(0.001f);
    else
        shaders->pte4SetupTerrainShader(0.001f);
    // This must follow the shader setup, which decides the current program.
    if (ShaderProgram* const program = shaders->currentProgram(); program != nullptr && program->vertexConstants())
        program->vertexConstants()->set_float(static_cast<GfxD3D*>(renderer)->device, "alphaContrib", 1.0f);
    const int water_texture = terrain.ground_sets[pte_water_ground].texture;
    for (const fine_tile& tile : fine_grid.tiles) {
        if (tile.water != pass)
            continue;
        // A base with the water ground's texture is not drawn itself; only its layers are, with
        // the bias.
        if (tile.base_texture == water_texture) {
            fine_draw_layers(tile, true);
            continue;
        }
        fine_draw_buffer(tile, tile.vertex_buffer, tile.base_texture, tile.base_bump);
        fine_draw_layers(tile, false);
    }
    renderer->popState(RS_SPECULARENABLE);
    renderer->popState(RS_CULLMODE);
    fine_draw_set_device(gpu::rs_alphatestenable, 0);
    renderer->setPixelShader(0);
    // Ending the program and disabling stage 1 hands the device back to fixed-function drawing
    // with a single texture.
    if (ShaderProgram* const program = shaders->currentProgram())
        program->end();
    fine_draw_stage_states();
    renderer->setTextureStageState(1, gpu::tss_colorop, gpu::top_disable);
    renderer->setState(RS_DEPTHBIAS, 0);
}
