// The draw buffers of the patch window: the window vertices, then per base ground and per layer
// ground the quads of the patches that show it, in groups the patch draw walks.
#pragma once

#include <cstdint>

inline constexpr int pte_patch_vertex_capacity = 24576;
inline constexpr int pte_patch_index_capacity = 49152;
inline constexpr int pte_max_patch_groups = 32;

// One run of quads of one ground.
struct patch_group {
    int32_t ground;  // -1 when unused
    int32_t overlay;  // layer groups: the water overlay texture; base groups: -1
    int32_t pass;
    int32_t first_index;
    int32_t triangle_count;
    int32_t first_extra_vertex;
    int32_t extra_vertex_count;
};

// The 44-byte vertex the patches are drawn with (vertex type 7).
struct patch_vertex {
    float position[3];
    float normal[3];
    uint32_t colour;
    float uv0[2];
    float uv1[2];
};
static_assert(sizeof(patch_vertex) == 44);

extern int patch_vertex_buffer;  // -1 when none
extern int patch_index_buffer;
extern int patch_vertices_written;
extern patch_group patch_base_groups[pte_max_patch_groups];
extern patch_group patch_layer_groups[pte_max_patch_groups];

void pte2CreatePatchBuffers();
// Fills both buffers from the patches of the last rebuild. Grounds past the 32 groups and quads
// past either buffer are left out, with a logged line.
void pte2BuildPatchBuffers();
void pte2ReleasePatchBuffers();
