/*
 * Generates the table of unit normals and answers lookups by index and by nearest point.
 * build_normal_table appends corners, then inner edge points, then inner face points, using
 * projected_point to blend corners and push the result onto the sphere. packed_normal_table builds
 * the table on its first call and shares it with both lookups. The order of the rows and loops
 * decides each entry's index, so it must not change.
 */
#include "core/packed_normals.h"

#include <cmath>

namespace {

using NormalTable = std::array<PackedNormal, packed_normal_count>;

// Every edge is cut into this many equal steps.
constexpr int normal_steps = 9;

// The corners as the formats have always stored them (six decimals), so that indexed normals
// written before the table was generated keep pointing at the same corners.
constexpr PackedNormal icosahedron_corners[12] = {
    {0.000000f, -1.000000f, 0.000000f},
    {0.894427f, -0.447214f, 0.000000f},
    {0.276393f, -0.447214f, 0.850651f},
    {-0.723607f, -0.447214f, 0.525731f},
    {-0.723607f, -0.447214f, -0.525731f},
    {0.276394f, -0.447214f, -0.850650f},
    {0.723607f, 0.447214f, 0.525731f},
    {-0.276393f, 0.447214f, 0.850651f},
    {-0.894427f, 0.447214f, 0.000000f},
    {-0.276393f, 0.447214f, -0.850651f},
    {0.723607f, 0.447214f, -0.525731f},
    {0.000000f, 1.000000f, 0.000000f},
};

struct NormalEdge {
    int from;
    int to;
};

// Edge e fills entries 12 + 8e to 19 + 8e, so {5, 1}, edge 9, starts at 84. Swapping from and to
// would reverse its eight entries.
constexpr NormalEdge icosahedron_edges[30] = {
    {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5},
    {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 1},
    {1, 6}, {2, 6}, {2, 7}, {3, 7}, {3, 8}, {4, 8}, {4, 9}, {5, 9}, {5, 10}, {1, 10},
    {6, 7}, {7, 8}, {8, 9}, {9, 10}, {10, 6},
    {11, 6}, {11, 7}, {11, 8}, {11, 9}, {11, 10},
};

struct NormalFace {
    int a;
    int b;
    int c;
};

// Face f starts at entry 252 + 28f, so {1, 2, 6}, face 5, starts at 392. The order of the three
// corners matters too, as it sets the order of the inner points.
constexpr NormalFace icosahedron_faces[20] = {
    {0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 5}, {0, 5, 1},
    {1, 2, 6}, {6, 2, 7}, {2, 3, 7}, {7, 3, 8}, {3, 4, 8},
    {8, 4, 9}, {4, 5, 9}, {9, 5, 10}, {5, 1, 10}, {10, 1, 6},
    {11, 6, 7}, {11, 7, 8}, {11, 8, 9}, {11, 9, 10}, {11, 10, 6},
};

// The point wa a + wb b + wc c of the flat icosahedron (weights in ninths), on the unit sphere.
PackedNormal projected_point(int a, int b, int c, int wa, int wb, int wc)
{
    const PackedNormal& pa = icosahedron_corners[a];
    const PackedNormal& pb = icosahedron_corners[b];
    const PackedNormal& pc = icosahedron_corners[c];
    const double x = double(wa) * pa.x + double(wb) * pb.x + double(wc) * pc.x;
    const double y = double(wa) * pa.y + double(wb) * pb.y + double(wc) * pc.y;
    const double z = double(wa) * pa.z + double(wb) * pb.z + double(wc) * pc.z;
    // The weights add up to 9, but no division by 9 is needed: scaling to unit length cancels any
    // common factor.
    const double length = std::sqrt(x * x + y * y + z * z);
    return {float(x / length), float(y / length), float(z / length)};
}

NormalTable build_normal_table()
{
    NormalTable table{};
    int n = 0;
    for (const PackedNormal& corner : icosahedron_corners)
        table[n++] = corner;
    for (const NormalEdge& edge : icosahedron_edges) {
        // k runs from 1 to 8 and leaves out both ends, which the corner pass has stored. The edge
        // has no third corner, so its second one is passed again with weight 0.
        for (int k = 1; k < normal_steps; ++k)
            table[n++] = projected_point(edge.from, edge.to, edge.to, normal_steps - k, k, 0);
    }
    for (const NormalFace& face : icosahedron_faces) {
        // All three weights stay at 1 or more, so no point of an edge is repeated. j takes 7, 6,
        // down to 1 values, 28 per face, and 12 + 240 + 560 fills the 812 entries exactly.
        for (int i = 1; i < normal_steps - 1; ++i) {
            for (int j = 1; j < normal_steps - i; ++j)
                table[n++] = projected_point(face.a, face.b, face.c, normal_steps - i - j, i, j);
        }
    }
    return table;
}

}  // namespace

const NormalTable& packed_normal_table()
{
    // Built during the first call and kept until the program ends, so the returned references stay
    // valid.
    static const NormalTable table = build_normal_table();
    return table;
}

const PackedNormal& packed_normal(int index)
{
    return packed_normal_table()[static_cast<size_t>(index)];
}

int nearest_normal_index(float x, float y, float z)
{
    const NormalTable& table = packed_normal_table();
    // Squared distances order the same way as distances, so no root is taken. bestIndex stays 0
    // when no distance falls below this start, as with a NaN, whose comparisons are false.
    float best = 999999.875f;
    int bestIndex = 0;
    for (int n = 0; n < packed_normal_count; ++n) {
        const float dx = x - table[n].x;
        const float dy = y - table[n].y;
        const float dz = z - table[n].z;
        const float d = dx * dx + dy * dy + dz * dz;
        if (d < best) {
            best = d;
            bestIndex = n;
        }
    }
    return bestIndex;
}
