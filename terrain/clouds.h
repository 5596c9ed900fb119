// The clouds over a planet surface: a cloud layer, one large textured quad high above the eye,
// and the volumetric clouds, 500 puffs of ten camera-facing sprites drawn back to front. The
// cloud quality chooses which are drawn.
#pragma once

#include <cstdint>
#include <vector>

class ShaderProgram;

inline constexpr int cloud_puff_count = 500;
inline constexpr int cloud_sprites_per_puff = 10;
// Puffs stay within half this of the view cell, wrapping round.
inline constexpr float cloud_field_size = 75000.0f;

struct cloud_layer_object {
    int texture = -1;
    int vertex_buffer = -1;
    ShaderProgram* program = nullptr;
    uint32_t created_ms = 0;
};
extern cloud_layer_object cloud_layer;

// One puff; `number` is its block in the shared buffers.
struct cloud_puff {
    float x;
    float y;
    float z;
    float key;
    int number;
};
static_assert(sizeof(cloud_puff) == 20);

// A sprite corner: its offset from the puff's centre, its atlas cell and its corner scaled.
struct cloud_sprite_vertex {
    float offset[3];
    float uv[2];
    float corner[2];
};
static_assert(sizeof(cloud_sprite_vertex) == 28);

struct volumetric_cloud_object {
    int texture = -1;
    int vertex_buffer = -1;
    int index_buffer = -1;
    std::vector<cloud_puff> puffs;
    // Game milliseconds, 0 for never.
    uint32_t last_sort = 0;
    uint32_t last_update = 0;
    ShaderProgram* program = nullptr;
};
extern volumetric_cloud_object volumetric_clouds;
// The view cell at the end of the last draw.
extern int cloud_last_cell_u;
extern int cloud_last_cell_v;

// Loads the layer's picture, quad and "clouds.fx", then the volumetric clouds; Direct3D only.
void cloud_layer_init();
// A new random set of puffs with their buffers and picture; what an earlier run held is released
// first, and "volClouds.fx" is made once.
void vol_clouds_init();
void vol_clouds_release();
// Everything the layer and the puffs hold, the programs too.
void cloud_layer_release();
// The layer at 10,000 (quality 0) or 15,000 (quality 2), the puffs at quality 1 and 2.
void cloud_layer_draw();
void cloud_layer_set_params(float height, int weather);
void vol_clouds_draw();
// Moves the puffs with the view cell and the wind to the game time `now_ms`, wrapping those that
// leave the field and giving them the height of the ground below; sorts them far to near every
// 100 game milliseconds.
void vol_clouds_advance(uint32_t now_ms);

// The planet scene's way to the clouds: only on a fully loaded planet with clouds and a cloud
// map, not a gas planet nor one with sky layers, while the setting lets them show.
extern uint8_t haze_clouds_enabled;
void pte2CloudHookDraw();
