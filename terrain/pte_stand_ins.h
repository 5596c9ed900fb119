// Entry points of the terrain engine's later stages that start-up, planet load, shutdown and the
// window rebuild call: the gas and haze layers.
#pragma once

#include <cstdint>

// The gas-giant layers and the haze object.
struct pte_gas_layer_state {
    int highest_layer;
    int flash_frequency;
};
extern pte_gas_layer_state gas_layers;
extern uint8_t haze_has_cloud_map;
void pte2SetLayer(int layer, const char* texture, float speed_1, float speed_2, uint32_t colour, int alpha,
    int enabled, int scale);
void pte2ReleaseLayerTexture();
void pte2LoadGasMap();
// Paints the window colour map of a gas giant from its gas maps.
void pte2PaintGasMap();
void pte2CloudHookLoad(const char* texture);
void pte2PlanetUnload();
