// The fine grid: 96 x 96 points 25 units apart over the 3 x 3 cells around the view cell, with
// heights from the patch corners and the ground detail maps, layer weights from the transition
// masks and a shade; drawn as 9 tiles of 33 x 33 vertices.
#pragma once

#include <cstdint>

inline constexpr int pte_fine_side = 96;
inline constexpr int pte_fine_tile_side = 33;
inline constexpr int pte_fine_tile_vertices = pte_fine_tile_side * pte_fine_tile_side;
inline constexpr int pte_fine_tile_indices = 6144;
inline constexpr int pte_fine_layer_slots = 6;
inline constexpr int pte_mask_bytes = 16384;
inline constexpr int pte_coast_height_bytes = 65536;

// What the terrain shader is told a point is.
enum pte_fine_kind : uint8_t { pte_fine_land = 0, pte_fine_sea_floor = 1, pte_fine_shore = 2, pte_fine_special = 3 };

struct fine_point {
    uint32_t colour;  // alpha is a code: 0xFF land, 0 water or flat, 1 special ground, one less by raised ground
    float height;
    uint8_t layer_masks[pte_fine_layer_slots];
    uint8_t coast_mask;
    uint8_t kind;
    int32_t base_weight;  // 0..255
};

// The 68-byte vertex the tiles are drawn with (vertex type 9).
struct fine_vertex {
    float position[3];
    float normal[3];
    uint32_t colour;
    float uv0[2];
    float uv1[2];
    float tangent[3];
    float binormal[3];
};
static_assert(sizeof(fine_vertex) == 68);

struct fine_tile {
    int layer_count;
    int layer_textures[pte_fine_layer_slots];
    int layer_bumps[pte_fine_layer_slots];
    int layer_buffers[pte_fine_layer_slots];
    uint8_t water;  // the base is the sea floor of a planet with water
    int base_texture;
    int base_bump;
    int index_buffer;
    int vertex_buffer;
};

struct fine_vector {
    float x, y, z;
};

struct fine_grid_state {
    fine_point points[pte_fine_side][pte_fine_side];  // [x][y]: x along u, y against v
    fine_tile tiles[9];                                // row x 3 + column, rows from high v
    fine_vertex vertices[9][pte_fine_tile_vertices];
    fine_vertex layer_vertices[9][pte_fine_layer_slots][pte_fine_tile_vertices];
    uint16_t indices[pte_fine_tile_indices];
    uint8_t masks[pte_mask_bytes];
    uint8_t coast_masks[pte_mask_bytes];
    fine_vector normals[pte_fine_side][pte_fine_side];  // [y][x]
    fine_vector tangents[pte_fine_side][pte_fine_side];
};

extern fine_grid_state fine_grid;
extern uint8_t coastal_heights[pte_coast_height_bytes];

// Loads "coastheight.ref" (at most 65536 bytes); a missing file ends the program.
void pte2InitCoastalHeights();
// Builds the 9 tiles and their device buffers and loads both mask atlases.
void pte2FineGridInit();
void pte2FineGridFree();
// Points, normals and tile buffers from the patches around the view; nothing while those are
// unset.
void pte2FineGridBuild();
void pte2FineNormals();
// Draws the tiles whose water flag equals `pass` (1 the sea floor, 0 the others) with their layers
// over the base; nothing from high above the ground unless the water reflection is drawn.
void pte2FineGridDraw(int pass);
// The height of point (x, y), each index clamped to 0..95.
float pte2FineHeight(int x, int y);
// One value of mask `type` (4 and 5 for types above 15) at (x, y) of its 32 x 32 square, turned
// by `rotation` quarter turns.
int pte2TransitionMask(int type, int rotation, int x, int y);
int pte2CoastMask(int type, int rotation, int x, int y);
