// The patches of the window around the view: one quad per cell with its base ground and up to
// five transition layers towards the higher grounds around it.
#pragma once

#include <cstdint>

inline constexpr int pte_max_layers = 5;
inline constexpr int pte_layer_slots = pte_max_layers + 1;  // the last slot is written, never drawn
inline constexpr uint8_t pte_coast_ground = 64;

struct TerrainPatch {
    uint8_t layer_count;
    uint8_t base_ground;  // 64 for a coast tile
    uint8_t layer_grounds[pte_layer_slots];
    uint8_t base_variant;  // the coast type of a coast tile
    uint8_t layer_variants[pte_layer_slots];
    uint8_t layer_types[pte_layer_slots];  // transition types 1..16
    uint8_t coast_rotation;
    uint8_t layer_rotations[pte_layer_slots];
    uint8_t drawn;
    uint8_t flattened;
    int32_t corners[4];  // window vertex indices: top-right, bottom-right, top-left, bottom-left
    float base_uv[8];
    float layer_uv[pte_layer_slots][8];
    float mask_uv[pte_layer_slots][8];
};

// A transition type and rotation.
struct pte_transition {
    uint8_t type;
    uint8_t rotation;
};

// Neighbour bits of a selection.
enum : uint8_t {
    pte_nw = 1,
    pte_n = 2,
    pte_ne = 4,
    pte_w = 8,
    pte_e = 16,
    pte_sw = 32,
    pte_s = 64,
    pte_se = 128,
};

// The mask type and rotation that covers the selected neighbours.
pte_transition pte_transition_for(uint8_t selected);
// Base, coast and layer fields of the patch of window cell (u, v). A water or coast cell next to
// land becomes a coast tile: its height and those of its +u, +v and +uv neighbours go to 0.
void pte2PatchLayers(int u, int v, TerrainPatch& patch);
