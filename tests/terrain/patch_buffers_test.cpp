// The patch draw buffers: the groups of grounds, the quads written for base grounds and layers,
// and the bounds of the group tables and of both buffers.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/diagnostics.h"
#include "render/gfx.h"
#include "support/temp_dir.h"
#include "support/texture_gfx.h"
#include "terrain/patch_buffers.h"
#include "terrain/pte_terrain.h"
#include "terrain/terrain_patches.h"
#include "terrain/terrain_window.h"

namespace {

// Buffers of exactly their size in memory, so a write past one shows under the address sanitizer.
class BufferGfx : public test_support::TextureGfx {
public:
    int createVertexBuffer(int count, int type, uint32_t, int) override
    {
        // Type 9 vertices take 68 bytes and those of every other type 44. The same figure sizes
        // the buffer here and scales the offset in lockVertexBuffer, so the two must agree.
        const int stride = type == 9 ? 68 : 44;
        buffers.emplace_back(static_cast<std::size_t>(count) * stride);
        strides.push_back(stride);
        // The handle is an index into both buffers and strides, so each create call has to push
        // onto both vectors together.
        return static_cast<int>(buffers.size()) - 1;
    }
    void* lockVertexBuffer(int buffer, int first, int, uint32_t, bool) override
    {
        // first counts vertices, not bytes: vertex 4 of a buffer with stride 44 starts at byte
        // 176.
        return buffers[buffer].data() + static_cast<std::size_t>(first) * strides[buffer];
    }
    int createIndexBuffer(int count) override { return createDynamicIndexBuffer(count); }
    int createDynamicIndexBuffer(int count) override
    {
        buffers.emplace_back(static_cast<std::size_t>(count) * 2);
        strides.push_back(2);
        return static_cast<int>(buffers.size()) - 1;
    }
    void* lockIndexBuffer(int buffer, int first, int) override { return buffers[buffer].data() + 2 * first; }

    const uint16_t* indices(int buffer) const { return reinterpret_cast<const uint16_t*>(buffers[buffer].data()); }

    std::vector<std::vector<uint8_t>> buffers;
    std::vector<int> strides;
};

class PatchBuffersTest : public testing::Test {
protected:
    PatchBuffersTest() : cwd_(dir_.path())
    {
        // The log is opened after cwd_ has moved into the temporary directory, so it lands where
        // dir_.read looks for it. The renderer must point at gfx_ before the patch buffers are
        // created, since they are made through it.
        open_debug_log();  // where the left-out grounds are logged
        renderer = &gfx_;
        pte2AllocWindowBuffers(terrain);
        pte2CreatePatchBuffers();
    }
    ~PatchBuffersTest() override
    {
        // The buffers are released while renderer still points at gfx_. The members go afterwards
        // in reverse order, so the working directory is restored before the directory itself is
        // removed.
        pte2ReleasePatchBuffers();
        pte2FreeWindowBuffers(terrain);
        renderer = nullptr;
        close_debug_log();
    }

    // A window of 2n x 2n patches on their grid vertices, all of the base ground given.
    static void window(int n, int ground)
    {
        terrain_window_buffers& buffers = *terrain.window_buffers;
        const int side = 2 * n;
        buffers.patch_count = side * side;
        buffers.vertex_count = (side + 1) * (side + 1);
        for (int a = 0; a < side; ++a) {
            for (int b = 0; b < side; ++b) {
                TerrainPatch& patch = *buffers.patches[a * side + b];
                // The patches are reused between calls, so clearing the whole record drops layers
                // left by an earlier window.
                patch = {};
                patch.drawn = 1;
                patch.base_ground = static_cast<uint8_t>(ground);
                // q is the patch's first vertex on a grid of side + 1 vertices per row. With n =
                // 1, patch 0 gets corners 1, 4, 0, 3 (TR, BR, TL, BL), and patch 3 has q = 4.
                const int q = a * (side + 1) + b;
                patch.corners[0] = q + 1;
                patch.corners[1] = q + side + 2;
                patch.corners[2] = q;
                patch.corners[3] = q + side + 1;
            }
        }
    }

    static TerrainPatch& patch(int k) { return *terrain.window_buffers->patches[k]; }

    test_support::TempDir dir_;  // the data-error log goes here
    test_support::ScopedWorkingDir cwd_;
    BufferGfx gfx_;
};

TEST_F(PatchBuffersTest, BaseGroundsShareTheGridAndLayersGetTheirOwnQuads)
{
    window(1, 2);
    patch(3).base_ground = 1;
    patch(1).layer_count = 2;
    patch(1).layer_grounds[0] = 70;
    patch(1).layer_grounds[1] = 5;
    pte2BuildPatchBuffers();
    EXPECT_EQ(patch_base_groups[0].ground, 2) << "in order of first appearance";
    // Three of the four patches keep ground 2, at two triangles each.
    EXPECT_EQ(patch_base_groups[0].triangle_count, 6);
    EXPECT_EQ(patch_base_groups[1].ground, 1);
    // A ground of -1 marks the end of the groups in use.
    EXPECT_EQ(patch_base_groups[2].ground, -1);
    EXPECT_EQ(patch_layer_groups[0].ground, 5) << "sorted by ground";
    EXPECT_EQ(patch_layer_groups[1].ground, 70);
    EXPECT_EQ(patch_layer_groups[1].pass, 5);
    // The base quads share the 3 x 3 grid vertices, while each of the two layers writes four of
    // its own.
    EXPECT_EQ(patch_vertices_written, 9 + 8);

    const uint16_t* const indices = gfx_.indices(patch_index_buffer);
    const uint16_t first_quad[6] = {1, 4, 0, 4, 3, 0};  // TR, BR, TL, BR, BL, TL of patch 0
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(indices[k], first_quad[k]) << k;
}

TEST_F(PatchBuffersTest, GroundsPastTheGroupTablesAreLeftOut)
{
    window(25, 0);
    // The 2500 patches cycle through grounds 0 to 39. Groups are made in order of first
    // appearance, so ground 31 takes the last of 32 entries and grounds 32 to 39 find no room.
    for (int k = 0; k < terrain.window_buffers->patch_count; ++k)
        patch(k).base_ground = static_cast<uint8_t>(k % 40);
    pte2BuildPatchBuffers();
    EXPECT_EQ(patch_base_groups[31].ground, 31);
    EXPECT_NE(dir_.read(debug_log_name).find("more than 32 grounds"), std::string::npos);
}

TEST_F(PatchBuffersTest, QuadsPastEitherBufferAreLeftOut)
{
    window(25, 1);
    for (int k = 0; k < terrain.window_buffers->patch_count; ++k) {
        patch(k).layer_count = 5;
        // Five layers on 2500 patches ask for 12500 quads, or 50000 vertices, on top of the 2601
        // of the grid.
        for (int t = 0; t < 5; ++t)
            patch(k).layer_grounds[t] = static_cast<uint8_t>(70 + t);
    }
    pte2BuildPatchBuffers();
    EXPECT_LE(patch_vertices_written, pte_patch_vertex_capacity);
    // A quad is written whole or not at all, so filling stops with fewer than four vertices free.
    EXPECT_GT(patch_vertices_written, pte_patch_vertex_capacity - 4);
    EXPECT_NE(dir_.read(debug_log_name).find("patch buffers are full"), std::string::npos);
}

}  // namespace
