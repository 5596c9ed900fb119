/*
 * Keeps a fixed number of billboard trees around the view and draws them. pte2InitTrees must come
 * first: it builds the corner templates from the tree kinds and scatters the trees. After that
 * pte2DrawTrees locks the vertex buffer and lets pte2UpdateTrees decide whether the trees are
 * moved, put on the ground, sorted and written again. The buffer and tree_triangle_count belong
 * together, because a frame without an update draws what the last one wrote.
 */
#include "terrain/trees.h"

#include <cmath>
#include <limits>

#include "core/dv_math.h"
#include "core/random.h"
#include "platform/gpu/device.h"
#include "platform/gpu/device_types.h"
#include "render/gfx_d3d.h"
#include "terrain/billboard_shaders.h"
#include "terrain/fine_grid.h"
#include "terrain/pte_climate.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_terrain.h"
#include "terrain/pte_textures.h"
#include "terrain/pte_vegetation_lists.h"
#include "terrain/radix_sorter.h"
#include "terrain/terrain_cells.h"
#include "terrain/terrain_passes.h"
#include "terrain/terrain_view.h"
#include "terrain/vegetation_tile.h"

namespace gpu = platform::gpu;

tree_instance tree_instances[tree_count];
float tree_distances[tree_count];
billboard_vertex tree_templates[tree_template_total][4];
int tree_template_count = 0;
near_tree near_trees[tree_near_total];
int near_tree_count = 0;
int tree_triangle_count = 0;
int tree_texture = -1;
int tree_vertex_buffer = -1;
float tree_last_pos_u = 0.0f;
float tree_last_pos_v = 0.0f;
int tree_last_cell_u = 0;
int tree_last_cell_v = 0;
uint8_t trees_on = 1;
int vegetation_light = -1;

namespace {

constexpr int trees_tile = 1000;
constexpr float trees_update_step = 25.0f;
constexpr int trees_least_cover = 10;
constexpr int trees_highest_material = 32;
constexpr float trees_lowest_on_bare_ground = 4.0f;

// The sorter keeps its rank arrays between updates, so an update allocates nothing.
RadixSorter trees_sorter;
constexpr float trees_fade_scale = 0.003f;
constexpr uint32_t trees_alpha_ref = 79;
constexpr int trees_vertex_type = 11;

// The kind the tree sets give the ground, keeping the tree's kind while its ground stays; false
// when no set grows on it.
bool trees_choose_kind(tree_instance& tree, int material)
{
    for (const pte_tree_set* set = current_tree_sets; set != nullptr; set = set->next) {
        for (int k = 0; k < set->texture_count; ++k) {
            if (set->textures[k] != material)
                continue;
            // A new kind is drawn just when the material differs from the one last chosen for, or
            // trees would change their look at every placement. A set without trees still accepts
            // the tree, which keeps its template.
            if (tree.material != material && set->tree_count > 0) {
                const pte_tree_list_entry* const kind = set->trees[game_rand() % set->tree_count];
                // Rounds the kind's index down to the start of its group and adds the tree's
                // variant: with groups of four, index 6 and variant 3 give 4 + 3 = 7.
                const int index = kind->index / pte_tree_group * pte_tree_group + tree.variant;
                if (index < tree_template_count)
                    tree.template_ = tree_templates[index];
                tree.material = material;
            }
            tree.needs_placement = 0;
            return true;
        }
    }
    // needs_placement is not cleared on this way out, so the tree is tried again at the next
    // update.
    return false;
}

// Moves every tree with the view, places the ones that wrapped (all of them on a cell change or
// reset), measures their distance and lists the near ones.
void trees_follow_view(bool changed)
{
    near_tree_count = 0;
    // When the view steps from cell 10 to 11 the shift is -800, so a tree at u = 900 gets u = 100
    // and stays on its ground. The shift is one cell at most; after a longer jump the trees stand
    // on other ground, which the placement on a cell change takes care of.
    const float shift_u = vegetation_cell_shift(tree_last_cell_u, view_abs_cell_u);
    const float shift_v = vegetation_cell_shift(tree_last_cell_v, view_abs_cell_v);
    for (int i = 0; i < tree_count; ++i) {
        tree_instance& tree = tree_instances[i];
        tree.u += shift_u;
        tree.v += shift_v;
        // With the view at 700 the tile reaches from 200 to 1200, so a tree at 100 goes to 1100,
        // which is new ground.
        const bool wrapped_u = vegetation_wrap(tree.u, view_in_cell_u, trees_tile);
        const bool wrapped_v = vegetation_wrap(tree.v, view_in_cell_v, trees_tile);
        if (wrapped_u || wrapped_v)
            tree.needs_placement = 1;
        if (tree.needs_placement != 0 || changed)
            pte2PlaceTree(tree);
        const float du = tree.u - view_in_cell_u;
        const float dv = tree.v - view_in_cell_v;
        const float d = std::sqrt(du * du + dv * dv);
        tree_distances[i] = d;
        // The list is bounded: a crowd beyond it is simply not avoided.
        if (d < tree_near_radius && tree.visible != 0 && near_tree_count < tree_near_total)
            near_trees[near_tree_count++] = {tree.u, tree.v};
    }
    tree_last_pos_u = view_in_cell_u;
    tree_last_pos_v = view_in_cell_v;
    tree_last_cell_u = view_abs_cell_u;
    tree_last_cell_v = view_abs_cell_v;
}

// Hidden trees leave no gap in the buffer. The count goes to zero first, so a sort without ranks
// leaves nothing to draw. At most 2536 * 6 = 15216 vertices are written, half of tree_vertex_room.
void trees_write(billboard_vertex* out)
{
    tree_triangle_count = 0;
    trees_sorter.sort(tree_distances, tree_count);
    const uint32_t* const ranks = trees_sorter.ranks();
    if (ranks == nullptr)
        return;
    for (int j = 0; j < tree_count; ++j) {
        // The ranks are read from the back to get the farthest tree first, as blending needs what
        // lies behind to be drawn earlier.
        const tree_instance& tree = tree_instances[ranks[tree_count - 1 - j]];
        if (tree.visible == 0 || tree.template_ == nullptr)
            continue;
        billboard_vertex* const quad = out + 3 * tree_triangle_count;
        for (int n = 0; n < 6; ++n) {
            // The copy must come before the position is set. The six vertices share one point, the
            // tree's foot, so the corners differ by the template's other fields.
            quad[n] = tree.template_[billboard_quad_order[n]];
            quad[n].position[0] = tree.u;
            quad[n].position[1] = tree.height;
            quad[n].position[2] = -tree.v;
        }
        tree_triangle_count += 2;
    }
}

}  // namespace

void pte2CreateVegetationLight()
{
    vegetation_light = renderer->createLight();
    renderer->setLightType(vegetation_light, 3);
    renderer->setLightDirection(vegetation_light, dvVector(-1.0f, -1.0f, -1.0f));
    // The square root of the largest float is the greatest range Direct3D accepts for a light.
    renderer->setLightRange(vegetation_light, std::sqrt(std::numeric_limits<float>::max()));
    renderer->setLightAmbient(vegetation_light, 0xFF7F7F7Fu);
    renderer->setLightDiffuse(vegetation_light, 0xFFFFFFFFu);
    renderer->setLightSpecular(vegetation_light, 0xFFFFFFFFu);
    renderer->setLightAttenuation(vegetation_light, 1.0f, 0.0f, 0.0f);
    renderer->setLightPosition(vegetation_light, dvVector(0.0f, 0.0f, 0.0f));
    renderer->setLightFalloff(vegetation_light, 0.0f);
    renderer->enableLight(vegetation_light, true);
}

void pte2InitTrees()
{
    tree_template_count = 0;
    for (const pte_tree_list_entry* kind = tree_list; kind != nullptr && tree_template_count < tree_template_total;
         kind = kind->next) {
        const int atlas = kind->atlas_index >= 0 && kind->atlas_index < pte_tree_atlas_tiles ? kind->atlas_index : 0;
        billboard_template(tree_templates[tree_template_count], terrain.uv_table[atlas][0], kind->size / 2.0f,
                           kind->size);
        ++tree_template_count;
    }
    tree_texture = -1;
    // Any kind may be chosen, the last one too; without kinds no tree has a template.
    for (tree_instance& tree : tree_instances) {
        tree.template_ = tree_template_count > 0 ? tree_templates[game_rand() % tree_template_count] : nullptr;
        tree.u = static_cast<float>(game_rand() % trees_tile);
        tree.v = static_cast<float>(game_rand() % trees_tile);
        tree.variant = game_rand() % pte_tree_group;
        tree.height = 0.0f;
        tree.needs_placement = 1;
    }
    if (renderer != nullptr)
        pte2CreateVegetationLight();
    pte2CreateBillboardShader();
}

// Works in coordinates of the cell window. A tree refused for its cover, material or height counts
// as placed, so it is not looked at again until it wraps, the view changes cell or a reset comes.
void pte2PlaceTree(tree_instance& tree)
{
    const float pu = view_cell_u * pte_cell_size + tree.u;
    const float pv = view_cell_v * pte_cell_size + tree.v;
    int col = 1;
    int row = 1;
    tree.height = pte2HeightAtEx(pu, pv, &col, &row) - 1.0f;
    const int cu = vegetation_wrap_cell_once(static_cast<int>(pu / pte_cell_size));
    const int cv = vegetation_wrap_cell_once(static_cast<int>(pv / pte_cell_size));
    const int material = terrain_cells[cu][cv].material;
    // Cover is what base_weight leaves of 255: at 245 the cover is 10 and a tree may stand, at 246
    // it is 9.
    const int cover = 255 - fine_grid.points[col][row].base_weight;
    // The height already has one unit taken off, so on material 0 the ground must reach 5 for a
    // tree to stand.
    if (cover < trees_least_cover || material > trees_highest_material ||
        (material == 0 && tree.height < trees_lowest_on_bare_ground)) {
        tree.visible = 0;
        tree.needs_placement = 0;
        return;
    }
    tree.visible = 1;
    if (!trees_choose_kind(tree, material))
        tree.visible = 0;
}

bool pte2UpdateTrees(billboard_vertex* out)
{
    const bool changed =
        vegetation_reset != 0 || view_abs_cell_u != tree_last_cell_u || view_abs_cell_v != tree_last_cell_v;
    // Measured from the last update, not the last frame, so slow movement adds up: from 100 to 126
    // passes the step, to 125 does not. Across cells the difference means nothing, but then
    // changed is set.
    const float moved_u = tree_last_pos_u - view_in_cell_u;
    const float moved_v = tree_last_pos_v - view_in_cell_v;
    const bool far = moved_u > trees_update_step || moved_u < -trees_update_step || moved_v > trees_update_step ||
                     moved_v < -trees_update_step;
    if (!changed && !far)
        return false;
    trees_follow_view(changed);
    // The trees and the near list are kept up to date even from high up; just the writing is
    // skipped, and pte2DrawTrees makes the same test before it draws.
    if (view_height - view_ground > tree_max_view_height)
        return true;
    trees_write(out);
    return true;
}

namespace {

// Pushes three states that pte2DrawTrees pops at its end, so a push added here needs its pop
// there.
void trees_draw_states()
{
    pte2SetPassStates(11);
    gpu::Device* const device = static_cast<GfxD3D*>(renderer)->device;
    device->set_render_state(gpu::rs_alphatestenable, 1);
    renderer->setSamplerState(0, gpu::samp_addressu, gpu::taddress_clamp);
    renderer->setSamplerState(0, gpu::samp_addressv, gpu::taddress_clamp);
    renderer->pushState(RS_ZWRITEENABLE, 1);
    renderer->pushState(RS_ZENABLE, 1);
    renderer->pushState(RS_CULLMODE, gpu::cull_none);
    renderer->setState(RS_ALPHABLENDENABLE, 1);
    // Stage 0 multiplies the texture by the texture factor and stage 1 multiplies by the factor
    // again: a factor of 0.5 leaves a quarter of the texture's colour. Alpha takes the diffuse
    // alpha twice in the same way.
    renderer->setTextureStageState(0, gpu::tss_colorop, gpu::top_modulate);
    renderer->setTextureStageState(0, gpu::tss_colorarg1, gpu::ta_texture);
    renderer->setTextureStageState(0, gpu::tss_colorarg2, gpu::ta_tfactor);
    renderer->setTextureStageState(0, gpu::tss_alphaop, gpu::top_modulate);
    renderer->setTextureStageState(0, gpu::tss_alphaarg1, gpu::ta_texture);
    renderer->setTextureStageState(0, gpu::tss_alphaarg2, gpu::ta_diffuse);
    renderer->setTextureStageState(1, gpu::tss_colorop, gpu::top_modulate);
    renderer->setTextureStageState(1, gpu::tss_colorarg1, gpu::ta_tfactor);
    renderer->setTextureStageState(1, gpu::tss_colorarg2, gpu::ta_current);
    renderer->setTextureStageState(1, gpu::tss_alphaop, gpu::top_modulate);
    renderer->setTextureStageState(1, gpu::tss_alphaarg1, gpu::ta_diffuse);
    renderer->setTextureStageState(1, gpu::tss_alphaarg2, gpu::ta_current);
    for (int stage = 2; stage < 4; ++stage) {
        renderer->setTextureStageState(stage, gpu::tss_colorop, gpu::top_disable);
        renderer->setTextureStageState(stage, gpu::tss_alphaop, gpu::top_disable);
    }
}

void trees_draw_buffer()
{
    // The cast holds because drawing needs a vertex buffer, and pte2RestoreTreeBuffer makes one
    // only for a Direct3D renderer.
    gpu::Device* const device = static_cast<GfxD3D*>(renderer)->device;
    if (billboard_shader.declaration != nullptr)
        device->set_vertex_declaration(billboard_shader.declaration);
    renderer->applyRenderStates();
    // Set on the device itself, after the renderer has applied its own states. Texels with an
    // alpha of 79 or less are dropped; with depth writes on they would otherwise hide what is
    // drawn behind them later.
    device->set_render_state(gpu::rs_alphatestenable, 1);
    device->set_render_state(gpu::rs_alphafunc, gpu::cmp_greater);
    device->set_render_state(gpu::rs_alpharef, trees_alpha_ref);
    device->set_vertex_shader(billboard_shader.shader);
    renderer->drawVertexBuffer(tree_vertex_buffer, 0, tree_triangle_count, gpu::pt_trianglelist, true);
    device->set_render_state(gpu::rs_alphatestenable, 0);
    device->set_render_state(gpu::rs_alpharef, 0);
}

}  // namespace

void pte2RestoreTreeBuffer()
{
    if (tree_vertex_buffer != -1 || renderer == nullptr || !renderer->isDirect3D())
        return;
    tree_vertex_buffer = renderer->createVertexBuffer(
        tree_vertex_room, trees_vertex_type, gpu::usage_dynamic | gpu::usage_writeonly, sizeof(billboard_vertex));
}

void pte2ReleaseTreeBuffer()
{
    if (tree_vertex_buffer != -1 && renderer != nullptr)
        renderer->releaseVertexBuffer(tree_vertex_buffer);
    tree_vertex_buffer = -1;
}

void pte2DrawTrees()
{
    if (trees_on == 0 || renderer == nullptr)
        return;
    pte2RestoreTreeBuffer();
    if (tree_vertex_buffer == -1)
        return;
    // Locked without discarding: a frame without an update draws what the last one wrote.
    auto* const written = static_cast<billboard_vertex*>(
        renderer->lockVertexBuffer(tree_vertex_buffer, 0, tree_vertex_room, 0, false));
    if (written == nullptr)
        return;
    if (tree_texture == -1)
        tree_texture = pte2LoadTerrainTexture("treeall01.tga", 0);
    renderer->setTextureFactor(sky_light_colour);
    pte2UpdateTrees(written);
    if (view_height - view_ground > tree_max_view_height) {
        renderer->unlockVertexBuffer(tree_vertex_buffer);
        return;
    }
    trees_draw_states();
    pte2SetBillboardConstants(trees_fade_scale);
    pte2SetTexture(tree_texture, 0);
    renderer->setState(RS_DEPTHBIAS, 1);
    // The buffer has to be unlocked before it is drawn from.
    renderer->unlockVertexBuffer(tree_vertex_buffer);
    if (tree_triangle_count > 0)
        trees_draw_buffer();
    renderer->setLightDiffuse(vegetation_light, sky_light_colour);
    renderer->setLightAmbient(vegetation_light, sky_light_colour);
    renderer->popState(RS_CULLMODE);
    renderer->popState(RS_ZENABLE);
    renderer->popState(RS_ZWRITEENABLE);
}

// The ids go back to -1, so a second call releases nothing and a later draw makes the buffer and
// texture anew.
void pte2ShutdownTrees()
{
    pte2ReleaseTreeBuffer();
    if (vegetation_light != -1 && renderer != nullptr)
        renderer->deleteLight(vegetation_light);
    vegetation_light = -1;
    if (tree_texture != -1)
        pte2ReleaseTexture(tree_texture);
    tree_texture = -1;
}
