// What a node's electricity is drawn with: the effects manager's particle program with its shared
// quad buffers and textures for the bolts, the lighting program for the glow.
#pragma once

#include <cstdint>

class ShaderProgram;

struct ElectricityResources {
    ShaderProgram* boltProgram = nullptr;  // technique "Lightning"
    int32_t quadVertexBuffer = -1;
    int32_t quadIndexBuffer = -1;
    int32_t lightningTexture = -1;
    ShaderProgram* glowProgram = nullptr;  // technique "Lightning"
    int32_t decayTexture = -1;
    int32_t lightFxTexture = -1;
    int32_t lightFx2Texture = -1;
};

// TODO(stand-in): the effects manager's programs, quad buffers and textures are not loaded into
// this yet; until they are, the bolts and sparks advance and nothing is drawn.
extern ElectricityResources electricity_resources;

// The most bolts a node carries: three "MotionPos" entries each, within the program's 200.
inline constexpr int max_electric_bolts = 50;
