#include "terrain/pte_stand_ins.h"

#include "terrain/pte_terrain.h"

// TODO(stand-in): the gas-giant layers and the haze object load no textures and draw nothing
// yet; a layer only raises the highest layer number that the planet load reads.
pte_gas_layer_state gas_layers{};
uint8_t haze_has_cloud_map = 0;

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


