// Entry points of the terrain engine's later stages that start-up, planet load, shutdown and the
// window rebuild call: the gas and haze layers, water and clouds.
#pragma once

#include <cstdint>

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

// Water and clouds.
void water_init();
void cloud_layer_init();
