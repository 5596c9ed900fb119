// The stacked translucent layers a gas giant's viewer flies through (and a rocky planet's sky
// layers): textured squares 200 units apart in height around the eye, cross-faded by altitude,
// scrolled with the motion and lit by random flashes; the gas giant's colour map painted from
// two scrolling grey maps; the haze object's cloud picture; and a planet's unload.
#pragma once

#include <cstdint>

#include "draw/g2d_batch.h"

inline constexpr int gas_map_bytes = 131072;
inline constexpr int gas_map_side = 256;
inline constexpr int gas_layer_slots = 256;
inline constexpr int gas_layer_spacing = 200;

struct gas_layer {
    int texture;
    uint8_t enabled;
    uint8_t alpha;
    uint32_t colour;  // 0x00RRGGBB
    int flash_level;
    int flash_step;
    float number;
    float speed_1;
    float speed_2;
    float offset_1;
    float offset_2;
    int scale;
};

// Position, colour with alpha, texture coordinates: the 2-D layer's 24-byte world vertex.
using gas_vertex = GfxVertex1;
static_assert(sizeof(gas_vertex) == 24);

struct pte_gas_layer_state {
    // Rows of 512 bytes: map A in columns 0..255, map B in 256..511.
    uint8_t maps[gas_map_bytes];
    gas_layer layers[gas_layer_slots];
    int highest_layer;
    int flash_frequency;
    gas_vertex working[8];
    float scroll_1;
    float scroll_2;
};
extern pte_gas_layer_state gas_layers;

// Reads "gasmap.ref"; a missing file ends the program, a longer one is refused with a logged line.
void pte2LoadGasMap();
// Loads "%s.tga" of the name and fills the layer record; raises the highest layer number.
void pte2SetLayer(int layer, const char* texture, float speed_1, float speed_2, uint32_t colour, int alpha,
    int enabled, int scale);
// The four layers around the eye's altitude; nothing unless the planet is fully loaded.
void pte2DrawLayers();
void pte2ScrollLayer(int layer);
// One frame of a layer's flash: a lit flash grows by its step, turns back above 100 and ends
// below 0; an unlit one starts now and then by the flash frequency.
void gas_layer_flash(gas_layer& layer);
// The alpha of ring 0..3 at `frac` (0..200) into its band: rings 0 and 2 fade out as 1 and 3
// fade in; at least 1.
int gas_ring_weight(int ring, float frac, int alpha);
// Paints the window colour map of a gas giant from the two maps and uploads it.
void pte2PaintGasMap();
// Gives back the layers' textures on a gas giant or a planet with sky layers.
void pte2ReleaseLayerTexture();

// The haze object's picture of the planet type's "cloud_map", loaded with each planet.
extern uint8_t haze_has_cloud_map;
void pte2CloudHookLoad(const char* texture);
void pte2CloudHookRelease();
// A current planet's textures and the haze picture go.
void pte2PlanetUnload();
