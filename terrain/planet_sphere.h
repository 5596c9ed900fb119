// The shared meshes planets are drawn with from space: one sphere of radius 1,000,000 (pole axis
// +y) for each of eight levels of detail, each with a flat ring about its equator, and the two
// small bitmaps that go with them. Built from code at start-up, not read from a file.
#pragma once

#include <cstdint>

#include "core/dv_math.h"

class dvMesh;
struct Bitmap;
struct MeshFace;

inline constexpr int planet_lod_count = 8;
// Vertices of each ring circle; the ring holds an inner and an outer circle.
inline constexpr int planet_ring_steps = 96;
inline constexpr int planet_ring_point_count = 2 * planet_ring_steps;
// The material of the ring's faces; 0..7 belong to the sphere.
inline constexpr int planet_ring_material = 8;
inline constexpr float planet_mesh_radius = 1000000.0f;

// Level 0 is the finest; null until built.
extern dvMesh* planet_lod_meshes[planet_lod_count];
// Sphere vertices (ring excluded) of the level built last; the ring's vertices follow them.
extern int planet_vertex_count;
// The ring percentages of the planet radius the ring geometry was last built for.
extern int planet_ring_inner;
extern int planet_ring_outer;
// Mesh-space ring vertices: 0..95 the inner circle, 96..191 the outer.
extern dvVector planet_ring_points[planet_ring_point_count];
// "FLAT_PLANET": one opaque mid-grey pixel, the texture of untextured planets.
extern Bitmap* flat_planet_bitmap;
// "RING": 128 x 128 palette indices, every row one value, giving the ring its radial bands.
extern Bitmap* planet_ring_bitmap;

// Builds whichever bitmap and level mesh is missing; nothing without a renderer.
void planet_init();
// Frees the bitmaps and the meshes.
void planet_free();

// Appends an empty face / a texture coordinate pair to a mesh being built.
MeshFace& planet_mesh_add_face(dvMesh& mesh);
uint16_t planet_mesh_add_uv(dvMesh& mesh, float u, float v);
// The ring's two circles from vertex `first` for the given percentages. With `update` the drawn
// vertices of a built mesh are rewritten in place instead of the source vertices.
void planet_mesh_ring(dvMesh& mesh, bool update, int inner, int outer, int first, int count);
// The ring's faces between its two circles.
void planet_mesh_band(dvMesh& mesh, int inner, int divisor, int first, int count);
// Rebuilds the ring of every level mesh when the percentages differ from the last built.
void planet_ring_update(int inner, int outer);
