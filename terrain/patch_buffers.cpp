/*
 * Turns the patches of the terrain window into one dynamic vertex buffer and one index buffer,
 * sorted into runs by ground. A build first collects the distinct grounds into the group tables,
 * then copies the window vertices to the front of the buffer and appends the quads group by group
 * through a single writer. The tables and the writer's counts tell the draw where each run starts
 * and how long it is. The buffers have to be created before a build, which locks them by the
 * shared handles.
 */
#include "terrain/patch_buffers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/gpu/device_types.h"
#include "render/gfx.h"
#include "terrain/pte_terrain.h"
#include "terrain/pte_tokenizer.h"
#include "terrain/terrain_patches.h"
#include "terrain/terrain_window.h"

int patch_vertex_buffer = -1;
int patch_index_buffer = -1;
// Window vertices plus the extra corner vertices of the last build that got both locks; a build
// that fails to lock leaves the old count.
int patch_vertices_written = 0;
patch_group patch_base_groups[pte_max_patch_groups];
patch_group patch_layer_groups[pte_max_patch_groups];

namespace {

constexpr int buffers_patch_vertex_type = 7;
constexpr int buffers_grid_side = 65;
constexpr float buffers_grid_start = -25600.0f;
constexpr float buffers_placeholder_height = -10000.0f;
constexpr int buffers_base_pass = 3;
constexpr int buffers_coast_pass = 10;
constexpr int buffers_layer_pass = 5;
// The corner slots of a quad as two triangles: TR, BR, TL and BR, BL, TL.
constexpr int buffers_quad_slots[6] = {0, 1, 2, 1, 3, 2};

// Writes a flat 65 x 65 grid from -25600 to 25600 on both axes. That is 4225 vertices and 64 * 64
// * 6 = 24576 indices, which fits both capacities; the rest of the buffers is left unwritten.
void buffers_fill_placeholder(patch_vertex* vertices, uint16_t* indices)
{
    constexpr int side = buffers_grid_side;
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i) {
            patch_vertex& v = vertices[j * side + i];
            v = {};
            v.position[0] = i * 800.0f + buffers_grid_start;
            v.position[1] = buffers_placeholder_height;
            v.position[2] = j * 800.0f + buffers_grid_start;
            v.colour = 0xFFFFFFFFu;
            v.uv0[0] = i / 64.0f;
            v.uv0[1] = j / 64.0f;
        }
    }
    int n = 0;
    for (int k = 0; k < side - 1; ++k) {
        for (int j = 0; j < side - 1; ++j) {
            // The first cell gives the triangles 1, 65, 0 and 1, 66, 65, which share the diagonal
            // 1-65.
            const int quad[6] = {(j + 1) + side * k, j + side * (k + 1), j + side * k, (j + 1) + side * k,
                j + side * k + side + 1, j + side * (k + 1)};
            for (const int index : quad)
                indices[n++] = static_cast<uint16_t>(index);
        }
    }
}

int buffers_find(const patch_group (&groups)[pte_max_patch_groups], int count, int ground)
{
    for (int k = 0; k < count; ++k) {
        if (groups[k].ground == ground)
            return k;
    }
    return -1;
}

// A ground past the table is left undrawn; said once per build.
bool buffers_room_for_group(int count, bool& logged)
{
    if (count < pte_max_patch_groups)
        return true;
    if (!logged)
        pte_log_line("terrain: more than 32 grounds in the patch window; the rest are not drawn");
    logged = true;
    return false;
}

void buffers_set_group(patch_group& group, int ground, int overlay, int pass)
{
    // The index and vertex ranges start at zero and are filled in while the quads are written, so
    // a group that gets no quads keeps a triangle count of 0.
    group = {ground, overlay, pass, 0, 0, 0, 0};
}

// Base groups in order of first appearance, layer groups sorted by ground.
void buffers_make_groups(const terrain_window_buffers& buffers, int& base_count, int& layer_count)
{
    // Both tables are cleared in full, since entries past the new counts would otherwise still
    // name grounds of the previous build.
    for (patch_group& group : patch_base_groups)
        group.ground = -1;
    for (patch_group& group : patch_layer_groups)
        group.ground = -1;
    base_count = 0;
    layer_count = 0;
    bool logged = false;
    for (int k = 0; k < buffers.patch_count; ++k) {
        const TerrainPatch* const patch = buffers.patches[k];
        if (patch == nullptr)
            continue;
        // Room is asked for only when the ground is new, so patches of grounds already listed
        // neither use up an entry nor cause the log line when the table is full.
        if (buffers_find(patch_base_groups, base_count, patch->base_ground) < 0 &&
            buffers_room_for_group(base_count, logged)) {
            const int pass = patch->base_ground == pte_coast_ground ? buffers_coast_pass : buffers_base_pass;
            buffers_set_group(patch_base_groups[base_count++], patch->base_ground, -1, pass);
        }
        for (int t = 0; t < patch->layer_count; ++t) {
            if (buffers_find(patch_layer_groups, layer_count, patch->layer_grounds[t]) < 0 &&
                buffers_room_for_group(layer_count, logged))
                buffers_set_group(patch_layer_groups[layer_count++], patch->layer_grounds[t],
                    terrain.water_overlay_texture, buffers_layer_pass);
        }
    }
    // Only the filled part is sorted: the unused entries hold ground -1 and would otherwise move
    // to the front.
    std::sort(patch_layer_groups, patch_layer_groups + layer_count,
        [](const patch_group& a, const patch_group& b) { return a.ground < b.ground; });
}

// Appends quads into the locked buffers, never past either end.
class buffers_writer {
public:
    buffers_writer(patch_vertex* vertices, uint16_t* indices, const terrain_grid_vertex* grid)
        : vertices_(vertices), indices_(indices), grid_(grid)
    {
    }

    void copy_grid(int count)
    {
        // The window vertices keep their own numbers at the start of the buffer, which is what
        // lets shared_quad use patch corners directly as indices. Both coordinate sets get the
        // window's uv.
        for (int k = 0; k < count; ++k)
            vertices_[k] = from_grid(grid_[k], grid_[k].uv, grid_[k].uv);
        vertex_count_ = count;
    }

    // The quad over the patch's own window vertices.
    bool shared_quad(const TerrainPatch& patch, patch_group& group)
    {
        // No vertices are added here, so only the space for six indices matters.
        if (!room(0))
            return false;
        // Indices fit 16 bits because the vertex capacity, 24576, is below 65536.
        for (const int slot : buffers_quad_slots)
            indices_[index_count_++] = static_cast<uint16_t>(patch.corners[slot]);
        group.triangle_count += 2;
        return true;
    }

    // Four vertices of its own, with the coordinates given per corner.
    bool own_quad(const TerrainPatch& patch, const float (&first)[8], const float (*second)[8], patch_group& group)
    {
        // Checked before anything is written, so a quad goes in whole or not at all and the
        // group's counts match the buffers.
        if (!room(4))
            return false;
        const int base = vertex_count_;
        for (int slot = 0; slot < 4; ++slot) {
            const terrain_grid_vertex& corner = grid_[patch.corners[slot]];
            // The coordinates lie in pairs, slot 3 using elements 6 and 7. Without a second set
            // the corner keeps the window vertex's uv there.
            const float* const uv1 = second != nullptr ? &(*second)[2 * slot] : corner.uv;
            // Position, normal and colour come from the window vertex; only the coordinates
            // differ, which is why these corners cannot share it.
            vertices_[vertex_count_++] = from_grid(corner, &first[2 * slot], uv1);
        }
        for (const int slot : buffers_quad_slots)
            indices_[index_count_++] = static_cast<uint16_t>(base + slot);
        group.triangle_count += 2;
        // Three such quads add 6 triangles and 12 extra vertices to the group, while shared quads
        // leave this count alone.
        group.extra_vertex_count += 4;
        return true;
    }

    int vertex_count() const { return vertex_count_; }
    int index_count() const { return index_count_; }

private:
    static patch_vertex from_grid(const terrain_grid_vertex& g, const float* uv0, const float* uv1)
    {
        patch_vertex v;
        std::memcpy(v.position, g.position, sizeof v.position);
        std::memcpy(v.normal, g.normal, sizeof v.normal);
        v.colour = g.colour;
        v.uv0[0] = uv0[0];
        v.uv0[1] = uv0[1];
        v.uv1[0] = uv1[0];
        v.uv1[1] = uv1[1];
        return v;
    }

    // Tests for the given vertices plus the six indices of one quad. The flag limits the message
    // to one per writer, and so to one per build.
    bool room(int vertices)
    {
        if (vertex_count_ + vertices <= pte_patch_vertex_capacity && index_count_ + 6 <= pte_patch_index_capacity)
            return true;
        if (!full_)
            pte_log_line("terrain: the patch buffers are full; the rest of the window is not drawn");
        full_ = true;
        return false;
    }

    patch_vertex* vertices_;
    uint16_t* indices_;
    const terrain_grid_vertex* grid_;
    int vertex_count_ = 0;
    int index_count_ = 0;
    bool full_ = false;
};

void buffers_write_bases(const terrain_window_buffers& buffers, int group_count, buffers_writer& out)
{
    // All patches are scanned again for each group, which keeps a group's indices in one unbroken
    // run: it starts at first_index and spans triangle_count * 3 indices.
    for (int g = 0; g < group_count; ++g) {
        patch_group& group = patch_base_groups[g];
        group.first_index = out.index_count();
        group.first_extra_vertex = out.vertex_count();
        for (int k = 0; k < buffers.patch_count; ++k) {
            const TerrainPatch* const patch = buffers.patches[k];
            if (patch == nullptr || !patch->drawn || patch->base_ground != group.ground)
                continue;
            // Grounds below pte_coast_ground are drawn with the window's continuous uv and can
            // share its vertices. The coast ground and those above it need the patch's own
            // base_uv, hence four vertices per quad.
            const bool written = patch->base_ground < pte_coast_ground ? out.shared_quad(*patch, group)
                                                                       : out.own_quad(*patch, patch->base_uv, nullptr, group);
            // Once a quad does not fit, the remaining groups stay empty. The layer pass still runs
            // afterwards, but its quads need at least as much room and fail in the same way.
            if (!written)
                return;
        }
    }
}

void buffers_write_layers(const terrain_window_buffers& buffers, int group_count, buffers_writer& out)
{
    for (int g = 0; g < group_count; ++g) {
        patch_group& group = patch_layer_groups[g];
        group.first_index = out.index_count();
        group.first_extra_vertex = out.vertex_count();
        for (int k = 0; k < buffers.patch_count; ++k) {
            const TerrainPatch* const patch = buffers.patches[k];
            if (patch == nullptr)
                continue;
            // A patch with several layers adds one quad to each matching group, so the same four
            // corners can appear in the buffer several times with different coordinates.
            for (int t = 0; t < patch->layer_count; ++t) {
                if (patch->layer_grounds[t] != group.ground)
                    continue;
                // The mask coordinates always go into uv0. The layer's own coordinates go into uv1
                // from pte_coast_ground upwards; below it, null makes own_quad take the window's
                // uv.
                const float(*second)[8] = group.ground < pte_coast_ground ? nullptr : &patch->layer_uv[t];
                if (!out.own_quad(*patch, patch->mask_uv[t], second, group))
                    return;
            }
        }
    }
}

}  // namespace

void pte2CreatePatchBuffers()
{
    patch_index_buffer = renderer->createDynamicIndexBuffer(pte_patch_index_capacity);
    patch_vertex_buffer = renderer->createVertexBuffer(pte_patch_vertex_capacity, buffers_patch_vertex_type,
        platform::gpu::usage_dynamic | platform::gpu::usage_writeonly, 0);
    auto* const vertices = static_cast<patch_vertex*>(
        renderer->lockVertexBuffer(patch_vertex_buffer, 0, pte_patch_vertex_capacity, 0, true));
    auto* const indices =
        static_cast<uint16_t*>(renderer->lockIndexBuffer(patch_index_buffer, 0, pte_patch_index_capacity));
    // The grid is written only with both locks held, but each lock is released by its own test,
    // because one can succeed while the other fails.
    if (vertices != nullptr && indices != nullptr)
        buffers_fill_placeholder(vertices, indices);
    if (vertices != nullptr)
        renderer->unlockVertexBuffer(patch_vertex_buffer);
    if (indices != nullptr)
        renderer->unlockIndexBuffer(patch_index_buffer);
}

void pte2BuildPatchBuffers()
{
    const terrain_window_buffers* const buffers = terrain.window_buffers;
    if (buffers == nullptr || renderer == nullptr)
        return;
    int base_count = 0;
    int layer_count = 0;
    // The groups are made before locking, as the writing passes fill their ranges. If a lock
    // fails, the tables describe the new grounds with no triangles.
    buffers_make_groups(*buffers, base_count, layer_count);
    auto* const vertices = static_cast<patch_vertex*>(
        renderer->lockVertexBuffer(patch_vertex_buffer, 0, pte_patch_vertex_capacity, 0, true));
    auto* const indices =
        static_cast<uint16_t*>(renderer->lockIndexBuffer(patch_index_buffer, 0, pte_patch_index_capacity));
    if (vertices != nullptr && indices != nullptr) {
        buffers_writer out(vertices, indices, buffers->vertices);
        // Has to come before the quads: their indices refer to these vertices, and own quads are
        // numbered from the count this sets.
        out.copy_grid(buffers->vertex_count);
        buffers_write_bases(*buffers, base_count, out);
        buffers_write_layers(*buffers, layer_count, out);
        patch_vertices_written = out.vertex_count();
    }
    if (vertices != nullptr)
        renderer->unlockVertexBuffer(patch_vertex_buffer);
    if (indices != nullptr)
        renderer->unlockIndexBuffer(patch_index_buffer);
}

void pte2ReleasePatchBuffers()
{
    if (renderer != nullptr) {
        if (patch_vertex_buffer >= 0)
            renderer->releaseVertexBuffer(patch_vertex_buffer);
        if (patch_index_buffer >= 0)
            renderer->releaseIndexBuffer(patch_index_buffer);
    }
    // The handles are forgotten even without a renderer, so a second call releases nothing.
    patch_vertex_buffer = -1;
    patch_index_buffer = -1;
}
