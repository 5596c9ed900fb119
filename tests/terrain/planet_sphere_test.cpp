// The planet sphere meshes: vertex and triangle counts of the finest and coarsest levels with the
// ring, the texture seam's u kept below 1, the south pole's u steps, every sphere point on the
// radius, the ring rebuilt for other percentages in every level, and the two bitmaps.
#include <gtest/gtest.h>

#include <cmath>

#include "core/fixed_math.h"
#include "draw/bitmap_cache.h"
#include "model/mesh.h"
#include "render/render_fixture.h"
#include "terrain/planet_sphere.h"

namespace {

class PlanetSphereTest : public render_test::DataRendererTest {
protected:
    void SetUp() override
    {
        DataRendererTest::SetUp();
        sine_table_fill();
        startFiles();
        ASSERT_NO_FATAL_FAILURE(startRenderer());
        planet_init();
    }

    void TearDown() override
    {
        planet_free();
        DataRendererTest::TearDown();
    }

    static int sphereCount(const dvMesh& mesh) { return mesh.vertexCount - planet_ring_point_count; }

    // The u of every drawn corner made from the source vertex.
    static std::vector<float> usOf(const dvMesh& mesh, int source)
    {
        std::vector<float> us;
        for (size_t i = 0; i < mesh.renderToSource.size(); ++i) {
            if (mesh.renderToSource[i] == source)
                us.push_back(mesh.renderVertices[i].u);
        }
        return us;
    }
};

TEST_F(PlanetSphereTest, EachLevelHasItsSphereAndA192VertexRing)
{
    struct level_case {
        int level;
        int vertices;
        int triangles;
    };
    for (const level_case c : {level_case{0, 3255, 6400}, level_case{7, 421, 784}}) {
        SCOPED_TRACE(c.level);
        const dvMesh* const mesh = planet_lod_meshes[c.level];
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->name, "planet_mesh:LOD " + std::to_string(c.level));
        EXPECT_EQ(sphereCount(*mesh), c.vertices);
        ASSERT_EQ(mesh->drawRanges.size(), 9u) << "nine distinct materials survive the merge";
        EXPECT_EQ(mesh->drawRanges[0].triangleCount, c.triangles);
        for (int m = 1; m < planet_ring_material; ++m)
            EXPECT_EQ(mesh->drawRanges[static_cast<size_t>(m)].triangleCount, 0);
        EXPECT_EQ(mesh->drawRanges[planet_ring_material].triangleCount, 192);
        EXPECT_EQ(mesh->triangleCount, c.triangles + 192);
        EXPECT_GE(mesh->vertexBuffer, 0);
        for (int i = 0; i < sphereCount(*mesh); ++i) {
            const MeshFloat3& p = mesh->positions[static_cast<size_t>(i)];
            ASSERT_NEAR(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), 1.0e6, 5000.0) << i;  // the table sine is not interpolated
        }
        // Every drawn index names a real vertex and each face has area: no wrong walk of a band.
        for (size_t t = 0; t < mesh->indices.size(); t += 3) {
            const RenderVertex& a = mesh->renderVertices[mesh->indices[t]];
            const RenderVertex& b = mesh->renderVertices[mesh->indices[t + 1]];
            const RenderVertex& d = mesh->renderVertices[mesh->indices[t + 2]];
            const dvVector e1(b.position[0] - a.position[0], b.position[1] - a.position[1], b.position[2] - a.position[2]);
            const dvVector e2(d.position[0] - a.position[0], d.position[1] - a.position[1], d.position[2] - a.position[2]);
            ASSERT_GT(e1.cross(e2).length(), 0.0f) << "face " << t / 3;
        }
    }
}

TEST_F(PlanetSphereTest, TheSeamStoresUBelowOneAndTheSouthPoleStepsByEighths)
{
    const dvMesh& mesh = *planet_lod_meshes[0];
    // The last north pole copy and the last vertex of the first circle (8 + 9 - 1).
    for (const int source : {7, 16}) {
        const std::vector<float> us = usOf(mesh, source);
        ASSERT_FALSE(us.empty());
        for (const float u : us)
            EXPECT_FLOAT_EQ(u, 0.999f) << source;
    }
    const int south = sphereCount(mesh) - 8;
    for (int k = 0; k < 8; ++k) {
        const std::vector<float> us = usOf(mesh, south + k);
        ASSERT_FALSE(us.empty());
        EXPECT_FLOAT_EQ(us.front(), static_cast<float>(k) / 8.0f);
    }
    // The texture's first row lies at the north pole.
    for (size_t i = 0; i < mesh.renderToSource.size(); ++i) {
        if (mesh.renderToSource[i] < 8) {
            EXPECT_FLOAT_EQ(mesh.renderVertices[i].v, 0.0f);
        }
    }
}

TEST_F(PlanetSphereTest, ARingRebuildMovesTheRingOfEveryLevelAndItsPoints)
{
    EXPECT_EQ(planet_ring_inner, 120);
    EXPECT_EQ(planet_ring_outer, 250);
    EXPECT_FLOAT_EQ(planet_ring_points[0].x, 1.2e6f);
    planet_ring_update(150, 300);
    EXPECT_EQ(planet_ring_inner, 150);
    EXPECT_EQ(planet_ring_outer, 300);
    EXPECT_FLOAT_EQ(planet_ring_points[0].x, 1.5e6f);
    EXPECT_FLOAT_EQ(planet_ring_points[96].x, 3.0e6f);
    EXPECT_FLOAT_EQ(planet_ring_points[96].z, 0.0f);
    for (const dvMesh* const mesh : planet_lod_meshes) {
        const int first = sphereCount(*mesh);
        EXPECT_FLOAT_EQ(mesh->positions[static_cast<size_t>(first)][0], 1.5e6f);
        EXPECT_FLOAT_EQ(mesh->positions[static_cast<size_t>(first + 96)][0], 3.0e6f);
        // What is drawn follows: the farthest drawn point lies on the new outer circle.
        float farthest = 0.0f;
        for (const RenderVertex& v : mesh->renderVertices)
            farthest = std::max(farthest, std::hypot(v.position[0], v.position[2]));
        EXPECT_NEAR(farthest, 3.0e6f, 1.0f);
    }
    recorder()->clear_vertex_locks();
    planet_ring_update(150, 300);
    EXPECT_TRUE(recorder()->vertex_locks().empty()) << "the same ring is not rebuilt";
    planet_ring_update(120, 250);
    EXPECT_EQ(recorder()->vertex_locks().size(), static_cast<size_t>(planet_lod_count));
}

TEST_F(PlanetSphereTest, TheFlatBitmapIsOneGreyPixelAndTheRingRowsAreBands)
{
    ASSERT_NE(flat_planet_bitmap, nullptr);
    EXPECT_STREQ(flat_planet_bitmap->name, "FLAT_PLANET");
    const uint8_t* const pixel = flat_planet_bitmap->rows[0];
    EXPECT_EQ(pixel[0], 128);
    EXPECT_EQ(pixel[1], 128);
    EXPECT_EQ(pixel[2], 128);
    EXPECT_EQ(pixel[3], 255);
    ASSERT_NE(planet_ring_bitmap, nullptr);
    ASSERT_EQ(planet_ring_bitmap->width, 128);
    EXPECT_EQ(planet_ring_bitmap->rows[0][0], 16) << "the bands start at 16";
    for (int row = 0; row < 128; ++row) {
        const uint8_t value = planet_ring_bitmap->rows[row][0];
        EXPECT_GE(value, 16);
        EXPECT_LE(value, 47);
        EXPECT_EQ(planet_ring_bitmap->rows[row][127], value) << "one value per row";
    }
}

}  // namespace
