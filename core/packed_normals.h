// The fixed table of 812 unit vectors that meshes and animation frames index instead of storing
// three floats per normal. Stored files refer to the entries by position, so the order and the
// rule that makes them are part of the model and animation formats.
//
// The table is an icosahedron whose faces are each cut into 81 small triangles (every edge in nine
// equal steps), with every corner projected onto the unit sphere:
// - entries 0..11: the icosahedron's corners, bottom pole, lower ring, upper ring turned by 36
//   degrees, top pole;
// - entries 12..251: 30 edges of 8 inner points each, from the edge's first corner to its second;
//   the edges run from the bottom pole to the lower ring, round the lower ring, zig-zag between
//   the rings, round the upper ring, then from the top pole to the upper ring;
// - entries 252..811: 20 faces of 28 inner points each; the point (9 - i - j) a + i b + j c of face
//   (a, b, c), for i = 1..7 and j = 1..8 - i in that order, projected onto the sphere. The faces
//   are the five round the bottom pole, the ten of the band between the rings, then the five round
//   the top pole; a face round a pole names the pole first, then two ring corners in the order
//   of increasing angle about the y axis.
#pragma once

#include <array>

inline constexpr int packed_normal_count = 812;

struct PackedNormal {
    float x;
    float y;
    float z;
};

const std::array<PackedNormal, packed_normal_count>& packed_normal_table();

// The table entry `index` (0..811; the caller checks the range).
const PackedNormal& packed_normal(int index);

// The entry nearest to the point (x, y, z), the first one on a tie; 0 when a component is not a
// number. The vector is not normalised: a longer vector finds the entry nearest to the point.
int nearest_normal_index(float x, float y, float z);
