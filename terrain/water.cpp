/*
 * Draws the water as one large textured quad through an effect program. water_init makes the
 * buffers, textures and program, water_draw uses them and water_release gives them back; their ids
 * sit in the shared water object, where a negative id means none. The reflection target is just
 * created and bound here, and its id and the program are handed out for others to use.
 * pte2WaterHookDraw is the guarded way in, and water_draw does nothing before water_init has made
 * the program.
 */
#include "terrain/water.h"

#include <cstring>

#include "platform/gpu/device_types.h"
#include "platform/gpu/effect.h"
#include "platform/sys/timer.h"
#include "render/gfx.h"
#include "render/gfx_d3d.h"
#include "render/shader_program.h"
#include "render/texture_entry.h"
#include "terrain/effect_params.h"
#include "terrain/pte_planet_load.h"
#include "terrain/sky_dome.h"
#include "terrain/terrain_view.h"

namespace gpu = platform::gpu;

// created_ms is taken once at program start and is the zero point of the effect's Time.
pte_water water{-1, -1, -1, platform::system_time_ms(), nullptr, -1};
uint8_t water_hook_enabled = 1;
uint8_t water_hook_has_water = 0;

namespace {

// 150 cells of 800 units to each side.
constexpr float water_half_size = 120000.0f;
constexpr int water_reflection_size = 256;
// Cells of the view's absolute place per bump tile, and of the cell inside its block.
constexpr int water_tile_cells = 48;
constexpr int water_block_cells = 8;
constexpr float water_cell_size = 800.0f;

constexpr water_vertex water_quad[4] = {
    {{-water_half_size, 0.0f, -water_half_size}, {0.0f, 0.0f}},
    {{water_half_size, 0.0f, -water_half_size}, {1.0f, 0.0f}},
    {{-water_half_size, 0.0f, water_half_size}, {0.0f, 1.0f}},
    {{water_half_size, 0.0f, water_half_size}, {1.0f, 1.0f}},
};
// The triangles share the edge from 1 to 2 and wind opposite ways, so the quad shows whole only
// with culling off, as water_draw sets it.
constexpr uint16_t water_indices[6] = {0, 1, 2, 2, 3, 1};

constexpr gpu::VertexElement water_declaration[] = {
    {0, 0, gpu::decltype_float3, gpu::declmethod_default, gpu::declusage_position, 0},
    {0, 12, gpu::decltype_float2, gpu::declmethod_default, gpu::declusage_texcoord, 0},
    gpu::decl_end(),
};

bool water_renderer_usable()
{
    return renderer != nullptr && renderer->isDirect3D();
}

// A failed lock leaves that buffer unfilled but keeps its id, so it is still released later.
void water_fill_buffers()
{
    water.vertex_buffer = renderer->createVertexBuffer(4, GFXVERTEXNONE, gpu::usage_writeonly, sizeof(water_vertex));
    if (void* const vertices = renderer->lockVertexBuffer(water.vertex_buffer, 0, 4, 0, false)) {
        std::memcpy(vertices, water_quad, sizeof water_quad);
        renderer->unlockVertexBuffer(water.vertex_buffer);
    }
    water.index_buffer = renderer->createIndexBuffer(6);
    if (void* const indices = renderer->lockIndexBuffer(water.index_buffer, 0, 6)) {
        std::memcpy(indices, water_indices, sizeof water_indices);
        renderer->unlockIndexBuffer(water.index_buffer);
    }
}

void water_sampler_address(uint32_t mode)
{
    for (int sampler = 1; sampler <= 2; ++sampler) {
        renderer->setSamplerState(sampler, gpu::samp_addressu, mode);
        renderer->setSamplerState(sampler, gpu::samp_addressv, mode);
        renderer->setSamplerState(sampler, gpu::samp_addressw, mode);
    }
}

// Sends the view's place as remainders, which stay small however far the view travels. At absolute
// cell (100, 100) Tile is (4, -4), since 100 % 48 is 4; v is negated because z runs against it.
void water_set_parameters(gpu::Effect& effect)
{
    effect_set_world_view_proj(effect);
    // The remainders keep the dividend's sign, as the bump tiling expects.
    const float tile[4] = {static_cast<float>(view_abs_cell_u % water_tile_cells),
        static_cast<float>(-view_abs_cell_v % water_tile_cells), 0.0f, 0.0f};
    effect.set_vector("Tile", tile);
    // At window cell (13, 13) the place in the block is 5, which gives (-4000, 4000).
    const float tile2[4] = {-water_cell_size * static_cast<float>(view_cell_u % water_block_cells),
        water_cell_size * static_cast<float>(view_cell_v % water_block_cells), 0.0f, 0.0f};
    effect.set_vector("Tile2", tile2);
    effect.set_float("Time", effect_seconds_since(water.created_ms));
    effect_set_colour(effect, "SkyColor", sky_dome.sky_colour);
    effect_set_colour(effect, "FogColor", sky_dome.fog_colour);
    const float eye[4] = {view_in_cell_u, view_height, -view_in_cell_v, 1.0f};
    effect.set_vector("ViewPos", eye);
    effect_set_sun(effect);
}

}  // namespace

// The vertex buffer's id stands for the whole set: once it is there, nothing is made again until
// water_release clears it.
void water_init()
{
    if (!water_renderer_usable() || water.vertex_buffer >= 0)
        return;
    water.bump_texture = renderer->loadTexture("PerlinBump.png", 0, 0, 0, 0);
    water.reflection_target = renderer->createTexture(water_reflection_size, water_reflection_size, "Reflect Water Tex", 0,
        TEX_RENDER_TARGET);
    water.program = new ShaderProgram("water.fx");
    water.program->createVertexDeclaration(water_declaration);
    water_fill_buffers();
}

void water_release()
{
    if (!water_renderer_usable())
        return;
    if (water.bump_texture >= 0)
        renderer->releaseTexture(water.bump_texture);
    if (water.vertex_buffer >= 0)
        renderer->releaseVertexBuffer(water.vertex_buffer);
    if (water.index_buffer >= 0)
        renderer->releaseIndexBuffer(water.index_buffer);
    if (water.reflection_target >= 0)
        renderer->releaseTexture(water.reflection_target);
    delete water.program;
    // Back to the state before water_init, so that it can make everything again. The start time is
    // kept, and the effect's Time runs on without a jump.
    water = {-1, -1, -1, water.created_ms, nullptr, -1};
}

void water_draw()
{
    if (!water_renderer_usable() || water.program == nullptr)
        return;
    renderer->setTexture(water.bump_texture, 0);
    renderer->setTexture(water.reflection_target, 1);
    renderer->pushState(RS_CULLMODE, gpu::cull_none);
    renderer->pushState(RS_ALPHABLENDENABLE, 1);
    renderer->setState(RS_SRCBLEND, gpu::blend_src_alpha);
    renderer->setState(RS_DESTBLEND, gpu::blend_inv_src_alpha);
    renderer->pushState(RS_FOGENABLE, 1);
    // Clamping keeps samples past the edge of the reflection from picking up its opposite side;
    // the samplers go back to wrapping after the draw.
    water_sampler_address(gpu::taddress_clamp);
    if (gpu::Effect* const effect = water.program->effect())
        water_set_parameters(*effect);
    water.program->apply(0);
    renderer->drawIndexed(water.vertex_buffer, 0, 4, water.index_buffer, 0, 2, gpu::pt_trianglelist, 0);
    water.program->end();
    water_sampler_address(gpu::taddress_wrap);
    renderer->popState(RS_FOGENABLE);
    renderer->popState(RS_CULLMODE);
    renderer->popState(RS_ALPHABLENDENABLE);
    renderer->setTexture(-1, -1);
}

int water_reflection_texture()
{
    return water.reflection_target;
}

ShaderProgram* water_program()
{
    return water.program;
}

// water_hook_has_water starts at 0, so nothing is drawn until it has been set.
void pte2WaterHookDraw()
{
    if (pte_full_load != 0 && water_hook_enabled != 0 && water_hook_has_water != 0)
        water_draw();
}
