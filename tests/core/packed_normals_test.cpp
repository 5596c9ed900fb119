#include "core/packed_normals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Rows of the table as the stored model and animation files expect them.
struct NormalRow {
    int index;
    float x;
    float y;
    float z;
};

constexpr NormalRow stored_corners[] = {
    {0, 0.000000f, -1.000000f, 0.000000f},
    {1, 0.894427f, -0.447214f, 0.000000f},
    {2, 0.276393f, -0.447214f, 0.850651f},
    {3, -0.723607f, -0.447214f, 0.525731f},
    {4, -0.723607f, -0.447214f, -0.525731f},
    {5, 0.276394f, -0.447214f, -0.850650f},
    {6, 0.723607f, 0.447214f, 0.525731f},
    {7, -0.276393f, 0.447214f, 0.850651f},
    {8, -0.894427f, 0.447214f, 0.000000f},
    {9, -0.276393f, 0.447214f, -0.850651f},
    {10, 0.723607f, 0.447214f, -0.525731f},
    {11, 0.000000f, 1.000000f, 0.000000f},
};

// Inner points of the files' table, which the generated table approximates.
constexpr NormalRow stored_inner_points[] = {
    {12, 0.115307f, -0.993330f, 0.000000f},
    {13, 0.237080f, -0.971490f, 0.000000f},
    {19, 0.836085f, -0.548600f, 0.000000f},
    {20, 0.035632f, -0.993330f, 0.109664f},
    {252, 0.161463f, -0.979882f, 0.117310f},
    {811, 0.717459f, 0.587548f, -0.374219f},
};

float distance(const PackedNormal& a, const PackedNormal& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

TEST(PackedNormals, CornersAreTheStoredValues)
{
    for (const NormalRow& row : stored_corners) {
        const PackedNormal& entry = packed_normal(row.index);
        EXPECT_NEAR(entry.x, row.x, 1e-6f) << row.index;
        EXPECT_NEAR(entry.y, row.y, 1e-6f) << row.index;
        EXPECT_NEAR(entry.z, row.z, 1e-6f) << row.index;
    }
}

TEST(PackedNormals, EntriesAreDistinctUnitVectors)
{
    const auto& table = packed_normal_table();
    float closest = 10.0f;
    for (int a = 0; a < packed_normal_count; ++a) {
        EXPECT_NEAR(distance(table[a], {0, 0, 0}), 1.0f, 1e-5f) << a;
        for (int b = a + 1; b < packed_normal_count; ++b)
            closest = std::min(closest, distance(table[a], table[b]));
    }
    // Nine steps of an edge about 63 degrees long: no two entries closer than about 5 degrees.
    EXPECT_GT(closest, 0.08f);
}

// The first edge runs from entry 0 to entry 1 in the plane z = 0, moving away from entry 0; the
// second edge starts from entry 0 towards entry 2, and the first face point lies in face (0, 1, 2)
// next to entry 0.
TEST(PackedNormals, GroupsFollowTheEdgeAndFaceOrder)
{
    float previousY = -1.0f;
    for (int n = 12; n < 20; ++n) {
        const PackedNormal& entry = packed_normal(n);
        EXPECT_FLOAT_EQ(entry.z, 0.0f) << n;
        EXPECT_GT(entry.x, 0.0f) << n;
        EXPECT_GT(entry.y, previousY) << n;
        previousY = entry.y;
    }
    EXPECT_FLOAT_EQ(packed_normal(20).y, packed_normal(12).y);
    EXPECT_NEAR(packed_normal(20).z / packed_normal(20).x, 0.850651f / 0.276393f, 1e-4f);
    const PackedNormal& face = packed_normal(252);
    EXPECT_NEAR(face.z / face.x, 0.117310f / 0.161463f, 1e-4f);
    EXPECT_LT(face.y, packed_normal(13).y);
}

// Indexed normals of older files land on the entry they meant, or its near neighbour.
TEST(PackedNormals, StoredInnerPointsFindTheirOwnEntry)
{
    for (const NormalRow& row : stored_inner_points) {
        const PackedNormal stored{row.x, row.y, row.z};
        EXPECT_LT(distance(packed_normal(row.index), stored), 0.035f) << row.index;
        EXPECT_EQ(nearest_normal_index(row.x, row.y, row.z), row.index);
    }
}

TEST(PackedNormals, NearestEntry)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(nearest_normal_index(0.0f, -1.0f, 0.0f), 0);
    EXPECT_EQ(nearest_normal_index(0.0f, 1.0f, 0.0f), 11);
    EXPECT_EQ(nearest_normal_index(nan, 1.0f, 0.0f), 0);
    for (int n = 0; n < packed_normal_count; ++n) {
        const PackedNormal& entry = packed_normal(n);
        ASSERT_EQ(nearest_normal_index(entry.x, entry.y, entry.z), n);
    }
}

// Entries 71 and 72, the middle points of the edge between the mirrored corners 3 and 4, are
// mirror images in z: the point between them is equally near to both and gives the lower index.
TEST(PackedNormals, TieGivesTheLowerIndex)
{
    const PackedNormal& a = packed_normal(71);
    const PackedNormal& b = packed_normal(72);
    ASSERT_EQ(a.x, b.x);
    ASSERT_EQ(a.z, -b.z);
    EXPECT_EQ(nearest_normal_index(a.x, a.y, 0.0f), 71);
}

}  // namespace
