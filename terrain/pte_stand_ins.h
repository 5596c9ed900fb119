// Entry points of the terrain engine's later stages that start-up, planet load and shutdown call:
// the view and window, the fine grid and far terrain, climate and weather, the gas and haze layers,
// grass, trees, flocks, sky, water and clouds.
#pragma once

#include <cstdint>

struct pte_terrain;

// The coarse window cells (corner heights, indexed [x][y]) and the fine grid's 96 x 96 heights;
// nothing fills them yet.
struct TerrainCell {
    float height;
};
extern TerrainCell terrain_cells[256][256];
extern float fine_grid_heights[96][96];
// The height of fine-grid point (x, y), each index clamped to 0..95.
float pte2FineHeight(int x, int y);

// The view and its window. The drawn patch of a window cell and the window's grid vertex are only
// sized for the window buffers so far.
struct TerrainPatch {
    uint8_t drawn;
};
struct terrain_grid_vertex {
    float position[3];
};
extern double view_u;
extern double view_v;
extern float view_height;
extern float view_offset_u;
extern float view_offset_v;
extern int view_cell_u;
extern int view_cell_v;
extern int view_abs_cell_u;
extern int view_abs_cell_v;
extern int window_origin[2];
void pte2SetViewPosition(double u, double height, double v);
void pte2UpdateTerrain(pte_terrain& state, int mode);
void pte2CreatePatchBuffers();
void pte2ReleasePatchBuffers();
void pte2FarGridRelease();
void pte2FarTerrainReload();
void pte2FarTerrainRelease();
void pte2FineGridInit();
void pte2FineGridFree();
void pte2InitCoastalHeights();

// The gas-giant layers, the haze object and the water hook.
struct pte_gas_layer_state {
    int highest_layer;
    int flash_frequency;
};
extern pte_gas_layer_state gas_layers;
extern uint8_t haze_has_cloud_map;
extern uint8_t water_hook_has_water;
void pte2SetLayer(int layer, const char* texture, float speed_1, float speed_2, uint32_t colour, int alpha,
    int enabled, int scale);
void pte2ReleaseLayerTexture();
void pte2LoadGasMap();
// Paints the window colour map of a gas giant from its gas maps.
void pte2PaintGasMap();
void pte2CloudHookLoad(const char* texture);
void pte2PlanetUnload();

// Vegetation and animals.
void pte2InitGrass();
void pte2ReleaseGrass();
void pte2InitTrees();
void pte2ShutdownTrees();
void pte2InitFlocks();
void pte2ShutdownFlocks();

// Sky, water and clouds. The sky dome colour (0xAARRGGBB) is the one last set.
extern uint32_t sky_dome_colour;
void sky_dome_set_colour(int red, int green, int blue, int alpha);
void sky_dome_init(int segments, float radius);
void sky_dome_release();
void sky_dome_load_lut();
void water_init();
void cloud_layer_init();
