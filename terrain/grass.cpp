/*
 * Keeps a fixed set of grass blades around the viewer and draws the visible ones as billboards in
 * one call. pte2InitGrass builds the templates and scatters the blades. Each draw runs
 * pte2UpdateGrass, which carries the blades along with the view, has pte2PlaceGrass settle those
 * marked by needs_placement, and packs the visible ones at the front of grass_vertices. The stored
 * last cell tells how far the view has moved since the previous update.
 */
#include "terrain/grass.h"

#include "core/random.h"
#include "core/random_float.h"
#include "platform/gpu/device.h"
#include "platform/gpu/device_types.h"
#include "render/gfx_d3d.h"
#include "terrain/billboard_shaders.h"
#include "terrain/pte_climate.h"
#include "terrain/pte_terrain.h"
#include "terrain/pte_textures.h"
#include "terrain/terrain_cells.h"
#include "terrain/terrain_passes.h"
#include "terrain/terrain_view.h"
#include "terrain/vegetation_tile.h"

namespace gpu = platform::gpu;

grass_instance grass_instances[grass_blade_count];
billboard_vertex grass_vertices[grass_blade_count * 6];
billboard_vertex grass_templates[grass_template_total][4];
int grass_template_count = 0;
// -1 means not loaded; the first draw loads it.
int grass_texture = -1;
int grass_last_cell_u = 0;
int grass_last_cell_v = 0;
float grass_time = 90.0f;
uint8_t grass_on = 1;

namespace {

constexpr float grass_tile = 60.0f;
constexpr float grass_lowest_under_water = -4.0f;
constexpr int grass_highest_material = 32;
// First of the four templates for blades below the water; land blades use 0 to 3.
constexpr int grass_under_water_template = 12;
constexpr uint32_t grass_colour = 0xFFFF0000u;

// Expands the four template corners into the six vertices of two triangles. Only the corner's side
// and whether it is top or bottom come from the template; the extent comes from the blade, so size
// 1.5 gives -0.75 or 0.75 across and 0 or 1.5 up.
void grass_write(billboard_vertex* out, const grass_instance& blade)
{
    for (int n = 0; n < 6; ++n) {
        billboard_vertex& vertex = out[n] = blade.template_[billboard_quad_order[n]];
        const float sign = vertex.corner[0] < 0.0f ? -1.0f : 1.0f;
        vertex.corner[0] = sign * blade.size / 2.0f;
        vertex.corner[1] = vertex.corner[1] != 0.0f ? blade.size : 0.0f;
        vertex.position[0] = blade.u;
        vertex.position[1] = blade.height;
        // The v axis runs opposite to the renderer's z.
        vertex.position[2] = -blade.v;
        vertex.colour = grass_colour;
    }
}

}  // namespace

// Reads terrain.uv_table, so that table must be filled first.
void pte2InitGrass()
{
    pte2CreateGrassShader();
    grass_template_count = 0;
    grass_texture = -1;
    for (auto& corners : grass_templates) {
        billboard_template(corners, terrain.uv_table[grass_template_count][0], 0.5f, 1.0f);
        ++grass_template_count;
    }
    for (grass_instance& blade : grass_instances) {
        // Provisional: placement picks again from the four templates that suit the ground.
        blade.template_ = grass_templates[game_rand() % grass_template_total];
        blade.u = random_float(grass_tile);
        blade.v = random_float(grass_tile);
        blade.height = 0.0f;
        // Sizes run from 0.50 to 2.49.
        blade.size = static_cast<float>(game_rand() % 200 + 50) / 100.0f;
        blade.needs_placement = 1;
        blade.visible = 1;
    }
}

// While grass is off the mark stays set, so the blade is settled by the first update after it is
// turned on again.
void pte2PlaceGrass(grass_instance& blade)
{
    if (grass_on == 0)
        return;
    const float pu = view_cell_u * pte_cell_size + blade.u;
    const float pv = view_cell_v * pte_cell_size + blade.v;
    int col = 0;
    int row = 0;
    // The foot is sunk 0.2 into the ground; the water test below uses this lowered height.
    blade.height = pte2HeightAtEx(pu, pv, &col, &row) - 0.2f;
    const int cu = vegetation_wrap_cell_once(static_cast<int>(pu) / static_cast<int>(pte_cell_size));
    const int cv = vegetation_wrap_cell_once(static_cast<int>(pv) / static_cast<int>(pte_cell_size));
    const int material = terrain_cells[cu][cv].material;
    blade.needs_placement = 0;
    // Material 0 carries grass only at -4 or deeper: ground at -3.9 gives a height of -4.1 and a
    // blade, ground at -3.7 gives -3.9 and none. A hidden blade stays hidden until it is placed
    // again.
    if (material > grass_highest_material || (material == 0 && blade.height > grass_lowest_under_water)) {
        blade.visible = 0;
        return;
    }
    const int first = material == 0 ? grass_under_water_template : 0;
    blade.template_ = grass_templates[first + game_rand() % 4];
    blade.visible = 1;
}

int pte2UpdateGrass()
{
    const int du = view_abs_cell_u - grass_last_cell_u;
    const int dv = view_abs_cell_v - grass_last_cell_v;
    // A move of more than one cell on either axis counts as a jump, after which no stored height
    // can be kept.
    if (vegetation_reset != 0 || du < -1 || du > 1 || dv < -1 || dv > 1) {
        vegetation_reset = 0;
        for (grass_instance& blade : grass_instances)
            blade.needs_placement = 1;
    }
    // Positions are relative to the view's cell, so they are shifted to the new origin before
    // being wrapped around the view's place in that cell.
    const float shift_u = vegetation_cell_shift(grass_last_cell_u, view_abs_cell_u);
    const float shift_v = vegetation_cell_shift(grass_last_cell_v, view_abs_cell_v);
    for (grass_instance& blade : grass_instances) {
        blade.u += shift_u;
        blade.v += shift_v;
        // Both wraps are stored first; joined directly by || the second would be skipped whenever
        // the first succeeded.
        const bool wrapped_u = vegetation_wrap(blade.u, view_in_cell_u, grass_tile);
        const bool wrapped_v = vegetation_wrap(blade.v, view_in_cell_v, grass_tile);
        if (wrapped_u || wrapped_v)
            blade.needs_placement = 1;
        if (blade.needs_placement != 0)
            pte2PlaceGrass(blade);
    }
    grass_last_cell_u = view_abs_cell_u;
    grass_last_cell_v = view_abs_cell_v;
    int written = 0;
    for (const grass_instance& blade : grass_instances) {
        // Visible blades are packed without gaps, so the draw needs only the count.
        if (blade.visible == 1)
            grass_write(&grass_vertices[6 * written++], blade);
    }
    return written;
}

namespace {

constexpr float grass_fade_scale = 0.1f;

// The colour is the texture's own; the alpha the texture's times the program's fade.
void grass_draw_states()
{
    // Comes first so that the settings after it take precedence over the pass's own.
    pte2SetPassStates(11);
    renderer->setState(RS_ALPHABLENDENABLE, 1);
    // Blended blades leave the depth buffer alone, so they do not cut out what is drawn behind
    // them later.
    renderer->setState(RS_ZWRITEENABLE, 0);
    renderer->setSamplerState(0, gpu::samp_addressu, gpu::taddress_clamp);
    renderer->setSamplerState(0, gpu::samp_addressv, gpu::taddress_clamp);
    renderer->setState(RS_ZENABLE, 1);
    // Pushed here and popped at the end of pte2DrawGrass; a return added between the two would
    // leave culling off.
    renderer->pushState(RS_CULLMODE, gpu::cull_none);
    renderer->setState(RS_SRCBLEND, gpu::blend_src_alpha);
    renderer->setState(RS_DESTBLEND, gpu::blend_inv_src_alpha);
    renderer->setState(RS_ALPHABLENDENABLE, 1);
    renderer->setTextureStageState(0, gpu::tss_colorop, gpu::top_selectarg1);
    renderer->setTextureStageState(0, gpu::tss_colorarg1, gpu::ta_texture);
    renderer->setTextureStageState(0, gpu::tss_colorarg2, gpu::ta_tfactor);
    renderer->setTextureStageState(0, gpu::tss_alphaop, gpu::top_selectarg1);
    renderer->setTextureStageState(0, gpu::tss_alphaarg1, gpu::ta_texture);
    renderer->setTextureStageState(0, gpu::tss_alphaarg2, gpu::ta_diffuse);
    // Stage 1 hands the texture's colour on unchanged and multiplies only the alpha; the select
    // operations ignore the tfactor arguments.
    renderer->setTextureStageState(1, gpu::tss_colorop, gpu::top_selectarg2);
    renderer->setTextureStageState(1, gpu::tss_colorarg1, gpu::ta_tfactor);
    renderer->setTextureStageState(1, gpu::tss_colorarg2, gpu::ta_current);
    renderer->setTextureStageState(1, gpu::tss_alphaop, gpu::top_modulate);
    renderer->setTextureStageState(1, gpu::tss_alphaarg1, gpu::ta_diffuse);
    renderer->setTextureStageState(1, gpu::tss_alphaarg2, gpu::ta_current);
}

}  // namespace

void pte2DrawGrass()
{
    if (current_tree_sets == nullptr || renderer == nullptr)
        return;
    if (grass_texture == -1)
        grass_texture = pte2LoadTerrainTexture("grass01.tga", 0);
    pte2SetVegetationStates();
    // Runs before the height test so that blades keep following a high viewer, and coming down
    // does not count as a jump.
    const int written = pte2UpdateGrass();
    if (view_height - view_ground > grass_max_view_height || grass_on == 0)
        return;
    grass_draw_states();
    pte2SetGrassConstants(grass_fade_scale);
    pte2SetTexture(grass_texture, 0);
    if (renderer->isDirect3D() && grass_shader.declaration != nullptr)
        static_cast<GfxD3D*>(renderer)->device->set_vertex_declaration(grass_shader.declaration);
    // Two triangles for each blade. With none visible only the draw is skipped; the culling state
    // must still be popped.
    if (written > 0)
        renderer->drawUserPrimitivesWithShader(
            grass_vertices, 2 * written, sizeof(billboard_vertex), grass_shader.shader, gpu::pt_trianglelist);
    renderer->popState(RS_CULLMODE);
}

void pte2ReleaseGrass()
{
    if (grass_texture != -1)
        pte2ReleaseTexture(grass_texture);
    // Back to the unloaded mark, so the next draw loads the picture again.
    grass_texture = -1;
}
