// The terrain engine's per-planet surface state: one static object, `terrain`.
#pragma once

#include <cstdint>

// One texture set of a ground number: the textures and detail maps of a ground type.
struct ground_set {
    int32_t texture;               // "%s.dds"; 0 for none
    uint32_t tile_colours[16];     // mean 0xRRGGBB of each 64 x 64 tile
    char name[16];                 // base file name
    int32_t mark_colour;           // 0xRRGGBB that a scene's ground mark of this ground paints
    int32_t bump_texture;          // "%s_bump_DOT3.dds"
    uint8_t detail_heights[32][32];  // "%s_ht.raw"
    uint8_t detail_weights[32][32];  // "%s_fm.raw"
};

struct TerrainPatch;
struct terrain_grid_vertex;

inline constexpr int pte_patch_capacity = 3844;
inline constexpr int pte_grid_vertex_count = 4096;

// The window's grid vertices and drawn patches, allocated once at engine start.
struct terrain_window_buffers {
    int32_t patch_count;
    int32_t patch_capacity;
    TerrainPatch** patches;
    int32_t vertex_count;
    terrain_grid_vertex* vertices;
};

inline constexpr int pte_map_side = 1024;
inline constexpr int pte_ghm_width = 512;
inline constexpr int pte_ghm_height = 256;
inline constexpr int pte_ground_set_count = 256;
// Ground numbers with a fixed use.
inline constexpr int pte_water_ground = 64;
inline constexpr int pte_site_ground = 128;
inline constexpr int pte_detail_ground = 255;

struct pte_terrain {
    pte_terrain();

    float uv_table[21][4][8];
    int32_t sky_tint;
    int32_t day_length;
    uint8_t enabled;
    uint8_t neighbours_ready;
    int32_t view_radius;
    uint8_t climate_ready;
    uint8_t rebuild;
    uint8_t relight;
    int32_t map_blocks;
    int32_t far_ground_texture;
    int32_t water_overlay_texture;
    int32_t map_width;
    int32_t clock;
    int32_t darkness;
    int32_t band_colour[3];
    int32_t water_level;
    uint8_t pte_map[pte_map_side * pte_map_side];          // index x + y * 1024
    uint8_t ghm_map[pte_ghm_width * pte_ghm_height];       // index x + y * 512
    ground_set ground_sets[pte_ground_set_count];
    int32_t ground_count;
    int32_t site_texture_count;
    terrain_window_buffers* window_buffers;
    uint8_t planet_ready;
};

extern pte_terrain terrain;

// Which ground sets hold no ground, "rock2", "rock1" and "mud1"; set at each planet load.
extern uint8_t special_ground_index[4];

// Allocates the window buffers and sets up the fine grid; a failed allocation ends the program.
void pte2AllocWindowBuffers(pte_terrain& state);
void pte2FreeWindowBuffers(pte_terrain& state);
// Loads the ground sets of the current planet and its planet-wide textures.
void pte2LoadHeightMaps(pte_terrain& state);
// Negates the maps whose names began with '-' in "ptedefs.ini": b becomes (256 - b) mod 256.
void pte2InvertMaps();
void pte2ReleasePlanetTextures(pte_terrain& state);

// Height of coarse window cell (i, j), the indices wrapped into the 256-cell window.
float pte2CellHeight(int i, int j);
// Terrain height at a block-local point (u, v): the fine grid near the view, else the coarse
// cells, each cell split along its diagonal from (i, j) to (i + 1, j + 1). 0 on a gaseous planet.
float pte2HeightAt(float u, float v);
// The same; the fine-grid column and row of the sample go to col and row (1 and 1 outside it).
float pte2HeightAtEx(float u, float v, int* col, int* row);
// The fine-grid height at a block-local point, -1.0 outside the grid around the view cell.
float pte2FineHeightAt(float u, float v, int* col, int* row);
// The height at a terrain position anywhere on the map (meaningful near the view); 0 without a map.
float pte2HeightAtTerrain(double u, double v);
// With clamp, limits the value to [low, high]; without, adds high below low and subtracts it above.
void pte2ClampOrWrap(int low, int high, int* value, bool clamp);
