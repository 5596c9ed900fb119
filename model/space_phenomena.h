// Black holes, wormholes and flux fields: a ring mesh of 7 rings of 36 points rebuilt from the
// phenomenon's clock at every draw, with scrolling texture coordinates, drawn from both sides at
// the model that carries it.
#pragma once

#include <cstdint>

#include "core/dv_math.h"

class dvFastEffect;

inline constexpr int phenomenon_rings = 7;
inline constexpr int phenomenon_ring_points = 36;
inline constexpr int phenomenon_vertex_count = phenomenon_rings * phenomenon_ring_points;
inline constexpr int phenomenon_index_count = 1470;
// The six bands between rings 0..6.
inline constexpr int phenomenon_triangles = 420;

// Phenomenon kinds, as the model's base name gives them.
inline constexpr int32_t phenomenon_black_hole = 1;
inline constexpr int32_t phenomenon_wormhole = 2;
inline constexpr int32_t phenomenon_flux_field = 3;

struct PhenomenonVertex {
    float x, y, z;
    uint32_t colour;  // ARGB
    float u, v;
};
static_assert(sizeof(PhenomenonVertex) == 24);

class SpacePhenomenon {
public:
    // Loads the kind's textures and makes the buffers; listed with the effects manager for the
    // device's loss and reset.
    explicit SpacePhenomenon(int32_t kind);
    ~SpacePhenomenon();
    SpacePhenomenon(const SpacePhenomenon&) = delete;
    SpacePhenomenon& operator=(const SpacePhenomenon&) = delete;

    // Makes both buffers when either is missing.
    void createBuffers();
    void releaseBuffers();
    // Draws at the renderer's current world matrix; a black hole seen from any view but the main
    // one draws its wider second layer as well.
    void draw(bool secondLayer);

    int32_t kind;
    dvFastEffect* particleEffect = nullptr;  // owned
    int32_t vertexBuffer = -1;
    int32_t indexBuffer = -1;
    uint32_t lastTime = 0;
    uint32_t currentTime = 0;
    float clock = 0.0f;  // seconds over the draws
    dvMatrix viewMatrix;
    dvMatrix worldMatrix;
    int32_t firstTexture = -1;
    int32_t secondTexture = -1;

private:
    void faceCamera();
    void runParticles();
    void fillBuffers(bool secondLayer);
    void drawRings(bool secondLayer);
};

// How opaque ring r (0..6) is: clear at both ends, most at ring 2.
float phenomenon_ring_opacity(int ring);
// The ring mesh of a kind at a clock (seconds).
void phenomenon_ring_vertices(int32_t kind, bool secondLayer, float clock, PhenomenonVertex out[phenomenon_vertex_count]);
void phenomenon_ring_indices(uint16_t out[phenomenon_index_count]);
