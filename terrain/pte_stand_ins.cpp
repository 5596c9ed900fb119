#include "terrain/pte_stand_ins.h"

#include "terrain/pte_terrain.h"
#include "terrain/pte_vegetation_lists.h"

// TODO(stand-in): the terrain window, its patches, the fine grid and the far terrain are not
// built yet; the view only keeps the position it is given and no window is made.
double view_u = 100000.0;
double view_v = 100000.0;
float view_height = 10.0f;
float view_offset_u = 100.0f;
float view_offset_v = 100.0f;
int view_cell_u = 0;
int view_cell_v = 0;
int view_abs_cell_u = 0;
int view_abs_cell_v = 0;
int window_origin[2] = {};
TerrainCell terrain_cells[256][256];
float fine_grid_heights[96][96];

float pte2FineHeight(int x, int y)
{
    const auto clamp = [](int k) { return k < 0 ? 0 : k > 95 ? 95 : k; };
    return fine_grid_heights[clamp(x)][clamp(y)];
}

void pte2SetViewPosition(double u, double height, double v)
{
    view_u = u;
    view_v = v;
    view_height = static_cast<float>(height);
}

void pte2UpdateTerrain(pte_terrain& state, int mode)
{
    (void)mode;
    state.rebuild = 0;
    state.relight = 0;
}

void pte2CreatePatchBuffers()
{
}

void pte2ReleasePatchBuffers()
{
}

void pte2FarGridRelease()
{
}

void pte2FarTerrainReload()
{
}

void pte2FarTerrainRelease()
{
}

void pte2FineGridInit()
{
}

void pte2FineGridFree()
{
}

void pte2InitCoastalHeights()
{
}

// TODO(stand-in): the gas-giant layers, the haze object and the water hook load no textures and
// draw nothing yet; a layer only raises the highest layer number that the planet load reads.
pte_gas_layer_state gas_layers{};
uint8_t haze_has_cloud_map = 0;
uint8_t water_hook_has_water = 0;

void pte2SetLayer(int layer, const char* texture, float speed_1, float speed_2, uint32_t colour, int alpha,
    int enabled, int scale)
{
    (void)texture;
    (void)speed_1;
    (void)speed_2;
    (void)colour;
    (void)alpha;
    (void)enabled;
    (void)scale;
    if (layer > gas_layers.highest_layer)
        gas_layers.highest_layer = layer;
}

void pte2ReleaseLayerTexture()
{
}

void pte2LoadGasMap()
{
}

void pte2PaintGasMap()
{
}

void pte2CloudHookLoad(const char* texture)
{
    (void)texture;
}

// TODO(stand-in): a full unload also releases the gas layers and the haze texture.
void pte2PlanetUnload()
{
    pte2ReleasePlanetTextures(terrain);
}

// TODO(stand-in): grass, trees and flocks are not drawn yet; the flock kinds are only freed (no
// flock model is ever made to release).
void pte2InitGrass()
{
}

void pte2ReleaseGrass()
{
}

void pte2InitTrees()
{
}

void pte2ShutdownTrees()
{
}

void pte2InitFlocks()
{
}

void pte2ShutdownFlocks()
{
    pte_free_flock_list();
}

// TODO(stand-in): the sky dome, its colour table, the water and the clouds are not built yet; the
// dome only keeps its colour.
uint32_t sky_dome_colour = 0;

void sky_dome_set_colour(int red, int green, int blue, int alpha)
{
    sky_dome_colour = static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(red) << 16 |
        static_cast<uint32_t>(green) << 8 | static_cast<uint32_t>(blue);
}

void sky_dome_init(int segments, float radius)
{
    (void)segments;
    (void)radius;
}

void sky_dome_release()
{
}

void sky_dome_load_lut()
{
}

void water_init()
{
}

void cloud_layer_init()
{
}
