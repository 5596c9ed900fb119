/*
 * Checks how a mesh is read from a stored model image, turned into render vertices and given
 * device objects. mesh_test_strip() and mesh_test_quad() describe source meshes; mesh_test_read()
 * writes one into a file image, skips to the root mesh and reads it back. The tests inspect that
 * result or go on to buildRenderVertices() and createDeviceObjects(), in that order where both are
 * used. Device work goes through the global renderer, which ScopedMeshRenderer points at an
 * in-memory MeshTestGfx. The packing, index-limit and cache tests need no file image.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/file_layer.h"
#include "model/mesh.h"
#include "render/texture_entry.h"
#include "tests/model/mesh_test_gfx.h"
#include "tests/support/temp_dir.h"
#include "tools/data_writers/model_writer.h"

namespace {

using mesh_test::MeshTestGfx;
using mesh_test::ScopedMeshRenderer;

// Node matrix, child count and magic come before the root mesh.
constexpr size_t mesh_test_root_offset = 4 + 2 + 48 + 2;

// The root mesh of a one-node file, read as the model reader reads it.
std::unique_ptr<dvMesh> mesh_test_read(const ModelMeshSource& source, const char* textureOverride = nullptr,
    bool skinned = false)
{
    ModelFileSource file;
    file.skinned = skinned;
    file.root.mesh = source;
    file.tagChunk = false;
    const std::vector<uint8_t> image = model_file_image(file);
    table_cursor in(image);
    // Moves the cursor past 4 + 2 + 48 + 2 = 56 bytes, so that it stands at the start of the mesh
    // record when readHeader() begins.
    read_bytes(in, mesh_test_root_offset);
    auto mesh = std::make_unique<dvMesh>();
    // Set before reading, since neither read call is told whether the mesh is skinned; it has to
    // agree with the flag written into the image.
    mesh->skinned = skinned ? 1 : 0;
    // The header comes first, and a failed header keeps the body from being read at the wrong
    // place. An ASSERT cannot be used in a function that returns a value, so a failed read is
    // reported and the mesh is returned all the same.
    EXPECT_TRUE(mesh->readHeader(in) && mesh->readBody(in, textureOverride));
    return mesh;
}

ModelMaterialSource mesh_test_coloured(uint32_t colour)
{
    ModelMaterialSource material;
    material.colour1 = colour;
    return material;
}

// One triangle per entry of `materials`, over a shared strip of vertices 0..n+1.
ModelMeshSource mesh_test_strip(const std::vector<uint16_t>& faceMaterials, int materialCount)
{
    ModelMeshSource mesh;
    mesh.name = "strip";
    mesh.boxMax = {10, 10, 10};
    // Each material gets a colour of its own; equal ones would be merged by the read and change
    // the material numbers the tests count on.
    for (int m = 0; m < materialCount; ++m)
        mesh.materials.push_back(mesh_test_coloured(0xFF000000u + static_cast<uint32_t>(m)));
    // A strip of n triangles needs n + 2 vertices: four faces use vertices 0 to 5. The y of v % 2
    // zigzags, so that no triangle is flat.
    for (size_t v = 0; v < faceMaterials.size() + 2; ++v) {
        mesh.positions.push_back({float(v), float(v % 2), 0});
        mesh.normals.push_back({0, 0, 1});
    }
    // All faces share these three coordinates and use them as 0, 1, 2, so a vertex shared by
    // neighbouring faces has a different coordinate index in each.
    mesh.uvs = {{0, 0}, {1, 0}, {0, 1}};
    for (size_t f = 0; f < faceMaterials.size(); ++f) {
        const auto v = static_cast<uint16_t>(f);
        // Face f starts at vertex f, which lets a test recognise a face by vertex[0] after
        // sorting.
        mesh.faces.push_back({{v, uint16_t(v + 1), uint16_t(v + 2)}, {0, 1, 2}, faceMaterials[f]});
    }
    return mesh;
}

// A unit square in the xy plane facing +z, texture coordinates along its sides.
ModelMeshSource mesh_test_quad(const std::vector<std::array<float, 2>>& uvs)
{
    ModelMeshSource mesh;
    mesh.name = "quad";
    mesh.boxMax = {1, 1, 0};
    mesh.materials = {ModelMaterialSource{}};
    mesh.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    mesh.normals.assign(4, {0, 0, 1});
    mesh.uvs = uvs;
    // Both triangles use the same coordinate index at corners 0 and 2, so the six corners collapse
    // to four render vertices.
    mesh.faces = {{{0, 1, 2}, {0, 1, 2}, 0}, {{0, 2, 3}, {0, 2, 3}, 0}};
    return mesh;
}

TEST(MeshPacking, PositionsRoundTripWithinOneStep)
{
    const MeshFloat3 low{-10, 0, -1};
    const MeshFloat3 high{10, 5, 3};
    const MeshFloat3 scale = unpack_scale(low, high);
    const MeshFloat3 points[] = {low, high, {0, 2.5f, 1}, {-9.99f, 4.99f, -0.5f}, {3.3f, 0.01f, 2.9f}};
    for (const MeshFloat3& p : points) {
        const MeshFloat3 back = unpack_position(pack_position(p, low, high), scale, low);
        // Packing rounds to a grid, so a coordinate may come back up to one step off; the small
        // addition allows for float error.
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(back[a], p[a], scale[a] + 1e-5f) << a;
    }
    // The high corner fills each field: x in the top 11 bits, y in the next 11, z in the low 10.
    EXPECT_EQ(pack_position(high, low, high), 0x7FFu << 21 | 0x7FFu << 10 | 0x3FFu);
}

// A point outside the box keeps to the box instead of spilling into the next axis' bits; a flat
// box packs to 0 instead of dividing by its zero extent.
TEST(MeshPacking, PointsOutsideTheBoxAndFlatBoxesStayInTheirFields)
{
    const MeshFloat3 low{0, 0, 0};
    const MeshFloat3 high{1, 1, 1};
    // x is held at 1 and fills its field; y is held at 0. Unclamped, either would disturb the bits
    // beside it.
    EXPECT_EQ(pack_position({2, -1, 0}, low, high), 0x7FFu << 21);
    // The shift binds tighter than the mask, so this picks out y, the flat axis.
    EXPECT_EQ(pack_position({0.5f, 0.5f, 0.5f}, low, {1, 0, 1}) >> 10 & 0x7FF, 0u);
}

// Bytes 0x33, 0x22, 0x11, 0xFF are held as 0x11, 0x22, 0x33, 0x00; per-corner normal meshes
// store colours in the renderer's order already.
TEST(MeshMaterials, ColoursSwapRedAndBlueUnlessStoredInRendererOrder)
{
    EXPECT_EQ(swap_red_blue(0xFF112233u), 0x00332211u);
    ModelMeshSource mesh = mesh_test_quad({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    mesh.materials[0].colour2 = 0xFF112233u;
    EXPECT_EQ(mesh_test_read(mesh)->materials[0].colour2, 0x00332211u);
    mesh.flags = MESH_CORNER_NORMALS;
    // Two faces with three corners each need six normals, where the quad had one for each of its
    // four vertices.
    mesh.normals.assign(6, {0, 0, 1});
    EXPECT_EQ(mesh_test_read(mesh)->materials[0].colour2, 0xFF112233u);
}

// One texture slot as stored, and what the read and then createDeviceObjects() make of it.
struct MeshTestSlotCase {
    const char* what;
    int slot;
    // An empty string and an absent one differ: both leave the slot nameless, but the empty one
    // still sets the slot's material flag.
    std::optional<std::string> text;
    // Null for none. The override changes which file is loaded for slot 0, while the slot keeps
    // its stored name.
    const char* override;
    int texture;               // -1, or the pending texture loaded for the slot
    const char* loaded;        // the file the slot loads
    const char* name;          // the slot's name
    uint32_t materialFlags;
};

TEST(MeshMaterials, TextureSlotsTakeTheirNamesAndFlags)
{
    // "NuLL.Bmp" is recognised whatever its case: the name is cleared and nothing loads, yet the
    // flag is set. A stored "NULLSTRING" clears the name and sets no flag.
    const MeshTestSlotCase cases[] = {
        {"diffuse", 0, "hull.tga", nullptr, 0, "hull.tga", "hull.tga", 0},
        {"override", 0, "hull.tga", "paint.tga", 0, "paint.tga", "hull.tga", 0},
        {"specular", 2, "spec.tga", nullptr, 0, "spec.tga", "spec.tga", MATERIAL_SPECULAR_MAP},
        {"null.bmp", 2, "NuLL.Bmp", nullptr, -1, nullptr, "", MATERIAL_SPECULAR_MAP},
        {"empty", 4, "", nullptr, -1, nullptr, "", MATERIAL_ILLUMINATION_MAP},
        {"out of range", 4, std::nullopt, nullptr, -1, nullptr, "", 0},
        {"stored NULLSTRING", 2, "NULLSTRING", nullptr, -1, nullptr, "", 0},
    };
    for (const MeshTestSlotCase& c : cases) {
        SCOPED_TRACE(c.what);
        ModelMeshSource source = mesh_test_quad({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        source.materials[0].textures[c.slot] = c.text;
        const auto mesh = mesh_test_read(source, c.override);
        EXPECT_EQ(mesh->textureNames[0][c.slot], c.name);
        EXPECT_EQ(mesh->materials[0].flags, c.materialFlags);
        // A new renderer for each row numbers its loads from 0, which is why every loaded slot
        // expects texture 0.
        MeshTestGfx gfx;
        ScopedMeshRenderer scoped(&gfx);
        mesh->createDeviceObjects();
        EXPECT_EQ(mesh->materials[0].texture[c.slot], c.texture);
        if (c.loaded != nullptr) {
            // Naming slot 0 also derives a normal map name for slot 5, but no such file exists
            // here, so the slot under test must account for the single load.
            ASSERT_EQ(gfx.loads.size(), 1u);
            EXPECT_EQ(gfx.loads[0].name, c.loaded);
            EXPECT_EQ(gfx.loads[0].flags, TEX_DEFERRED);
        }
    }
}

// With no normal map stored, slot 5 is named after slot 0 and loaded only when that file exists.
TEST(MeshMaterials, NormalMapIsDerivedFromTheDiffuseName)
{
    struct Case {
        const char* diffuse;
        const char* name;
        bool loaded;
    };
    // The text after the last dot is replaced, so "a.b.tga" keeps its first dot. A name without a
    // dot is taken over unchanged and must not be loaded as a normal map.
    const Case cases[] = {
        {"hull.tga", "hull_NMAP.dds", true}, {"a.b.tga", "a.b_NMAP.dds", false}, {"hull", "hull", false}};
    test_support::TempDir dir;
    // Stored in capitals under Models, so the first case passes only if the lookup searches that
    // folder and ignores case.
    dir.write("Models/HULL_NMAP.DDS", "x");
    test_support::ScopedWorkingDir here(dir.path());
    ASSERT_TRUE(fsmgr_init());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.diffuse);
        ModelMeshSource source = mesh_test_quad({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        source.materials[0].textures[0] = c.diffuse;
        const auto mesh = mesh_test_read(source);
        EXPECT_EQ(mesh->textureNames[0][SLOT_NORMAL_MAP], c.name);
        MeshTestGfx gfx;
        ScopedMeshRenderer scoped(&gfx);
        mesh->createDeviceObjects();
        EXPECT_EQ(mesh->materials[0].texture[SLOT_NORMAL_MAP] >= 0, c.loaded);
        // A derived normal map leaves the material's flags alone, even when it is loaded.
        EXPECT_EQ(mesh->materials[0].flags, 0u);
    }
    fsmgr_shutdown();
}

// Materials 0, 1, 2 with 2 equal to 0: material 2's faces take index 0 and the faces are sorted
// by material, equal materials keeping their stored order.
TEST(MeshMaterials, EqualMaterialsMergeAndFacesSortByMaterial)
{
    ModelMeshSource source = mesh_test_strip({2, 1, 0, 1}, 3);
    source.materials[2] = source.materials[0];
    const auto mesh = mesh_test_read(source);
    EXPECT_EQ(mesh->materialCount, 2);
    ASSERT_EQ(mesh->faces.size(), 4u);
    // Stored faces 0 and 2 use the merged material 0, faces 1 and 3 use material 1. In a strip the
    // first vertex is the face's stored number, so this is also the expected face order.
    const int firstVertex[] = {0, 2, 1, 3};
    const int material[] = {0, 0, 1, 1};
    for (int f = 0; f < 4; ++f) {
        EXPECT_EQ(mesh->faces[f].vertex[0], firstVertex[f]) << f;
        EXPECT_EQ(mesh->faces[f].material, material[f]) << f;
    }
    // The triangle counts are already there after the read, before any render vertices are built.
    EXPECT_EQ(mesh->drawRanges[0].triangleCount, 2);
    EXPECT_EQ(mesh->drawRanges[1].triangleCount, 2);

    // Nothing merges here, so the sort alone moves face 1, the one with material 0, to the front.
    const auto distinct = mesh_test_read(mesh_test_strip({1, 0, 1}, 2));
    EXPECT_EQ(distinct->materialCount, 2);
    EXPECT_EQ(distinct->faces[0].vertex[0], 1);
    EXPECT_EQ(distinct->faces[1].vertex[0], 0);
    EXPECT_EQ(distinct->faces[2].vertex[0], 2);
}

TEST(MeshRenderVertices, CornersShareAVertexWhateverTheirMaterial)
{
    const auto mesh = mesh_test_read(mesh_test_strip({0, 1}, 2));
    ASSERT_TRUE(mesh->buildRenderVertices(20.0f));
    // Vertices 1 and 2 with the same coordinates in both faces... but different coordinate
    // indices: (v1, uv1) and (v1, uv0) differ, (v2, uv2) and (v2, uv1) differ.
    EXPECT_EQ(mesh->renderVertexCount, 6);

    ModelMeshSource shared = mesh_test_strip({0, 1}, 2);
    // The second face now names vertices 1 and 2 with the coordinate indices the first face used.
    // Two of the six corners are shared and four vertices remain, although the faces have
    // different materials.
    shared.faces[1] = {{1, 2, 3}, {1, 2, 0}, 1};
    const auto sharedMesh = mesh_test_read(shared);
    ASSERT_TRUE(sharedMesh->buildRenderVertices(20.0f));
    EXPECT_EQ(sharedMesh->renderVertexCount, 4);
    // Index 3 is the second face's first corner and index 1 the first face's second; both are
    // source vertex 1.
    EXPECT_EQ(sharedMesh->indices[1], sharedMesh->indices[3]);
    EXPECT_EQ(sharedMesh->renderToSource[sharedMesh->indices[3]], 1);
}

// With per-corner normals a corner differing only in its normal is a vertex of its own; 0 and -0
// are one value.
TEST(MeshRenderVertices, PerCornerNormalsTellCornersApart)
{
    ModelMeshSource source = mesh_test_strip({0, 0}, 1);
    source.faces[1] = {{1, 2, 3}, {1, 2, 0}, 0};
    source.flags = MESH_CORNER_NORMALS;
    source.normals.assign(6, {0, 0, 1});
    // Normals go by corner, three to a face, so entry 3 is the second face's first corner. It
    // differs from the others only in the sign of a zero and must still be shared.
    source.normals[3] = {0, -0.0f, 1};
    // Entry 4 belongs to a corner that matches corner 2 in vertex and coordinate but not in
    // normal, so it gets a vertex of its own: 3 + 0 + 1 + 1 = 5.
    source.normals[4] = {0, 0.5f, 1};
    const auto mesh = mesh_test_read(source);
    ASSERT_TRUE(mesh->buildRenderVertices(20.0f));
    EXPECT_EQ(mesh->indices[3], mesh->indices[1]);
    EXPECT_NE(mesh->indices[4], mesh->indices[2]);
    EXPECT_EQ(mesh->renderVertexCount, 5);
}

TEST(MeshRenderVertices, SecondCoordinatesTileByTheMeshSize)
{
    struct Case {
        float meshSize;
        float tiling;
    };
    // A zero or negative size must give a usable tiling too; the two extreme sizes end at 20 and
    // 1.
    const Case cases[] = {{20.0f, 10.0f}, {40000.0f, 20.0f}, {0.0f, 9.0f}, {-1e9f, 1.0f}};
    for (const Case& c : cases) {
        const auto mesh = mesh_test_read(mesh_test_quad({{0, 0}, {1, 0}, {1, 0.25f}, {0, 1}}));
        ASSERT_TRUE(mesh->buildRenderVertices(c.meshSize));
        // The first face's second corner has u = 1, so its second coordinate is the tiling factor
        // itself.
        const RenderVertex& corner = mesh->renderVertices[mesh->indices[1]];
        EXPECT_FLOAT_EQ(corner.u2, c.tiling) << c.meshSize;
        const RenderVertex& third = mesh->renderVertices[mesh->indices[2]];
        // v is turned over on the way in: a stored 0.25 becomes 1 - 0.25 = 0.75. The second v is
        // scaled from the turned value, so a tiling of 10 gives 7.5.
        EXPECT_FLOAT_EQ(third.v, 0.75f);
        EXPECT_FLOAT_EQ(third.v2, 0.75f * c.tiling) << c.meshSize;
    }
}

TEST(MeshRenderVertices, TangentsOfAUnitQuad)
{
    const auto mesh = mesh_test_read(mesh_test_quad({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    ASSERT_TRUE(mesh->buildRenderVertices(20.0f));
    ASSERT_EQ(mesh->renderVertexCount, 4);
    for (const RenderVertex& v : mesh->renderVertices) {
        EXPECT_NEAR(v.tangent[0], 0.0f, 1e-6f);
        // With v turned over, it grows towards -y on this quad, and the tangent points that way
        // rather than along x, where u grows.
        EXPECT_NEAR(v.tangent[1], -1.0f, 1e-6f);
        EXPECT_NEAR(v.tangent[2], 0.0f, 1e-6f);
    }
}

// Texture coordinates that span no area give no tangent direction: a unit tangent across the
// normal stands in, never an infinite or undefined one.
TEST(MeshRenderVertices, DegenerateTextureCoordinatesGiveAFallbackTangent)
{
    const auto mesh = mesh_test_read(mesh_test_quad({{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}}));
    ASSERT_TRUE(mesh->buildRenderVertices(20.0f));
    for (const RenderVertex& v : mesh->renderVertices) {
        const float length = std::sqrt(v.tangent[0] * v.tangent[0] + v.tangent[1] * v.tangent[1] +
                                       v.tangent[2] * v.tangent[2]);
        EXPECT_NEAR(length, 1.0f, 1e-5f);
        // The normal is +z, so a zero z component shows that the substitute lies across it.
        EXPECT_NEAR(v.tangent[2], 0.0f, 1e-6f);
    }
}

// 16-bit indices reach 65536 render vertices; one more is refused, not wrapped.
TEST(MeshRenderVertices, MoreThan65536RenderVerticesAreRefused)
{
    // The two counts sit on either side of the limit, so an error of one in the check shows up.
    for (const int corners : {65536, 65537}) {
        dvMesh mesh;
        mesh.vertexCount = 65536;
        mesh.positions.assign(65536, {0, 0, 0});
        mesh.normals.assign(65536, {0, 0, 1});
        mesh.uvs = {{0, 0}, {1, 1}};
        // Rounded up to whole triangles: both counts give 21846 faces, or 65538 corners.
        const int faces = (corners + 2) / 3;
        for (int f = 0; f < faces; ++f) {
            MeshFace face{};
            for (int k = 0; k < 3; ++k) {
                // The spare corners repeat the last one and so add no new vertex: two repeats for
                // 65536, one for 65537.
                const int c = std::min(3 * f + k, corners - 1);
                face.vertex[k] = static_cast<uint16_t>(c % 65536);
                // A 16-bit vertex number cannot tell more than 65536 corners apart. Corner 65536
                // therefore reuses vertex 0 with coordinate index 1, which makes it the one
                // combination too many.
                face.uv[k] = static_cast<uint16_t>(c / 65536);
            }
            mesh.faces.push_back(face);
        }
        mesh.faceCount = faces;
        // A mesh from mesh_test_read() arrives already merged; this one was filled by hand, so the
        // step is called here.
        mesh.mergeMaterials();
        EXPECT_EQ(mesh.buildRenderVertices(20.0f), corners == 65536) << corners;
    }
}

TEST(MeshRenderVertices, DrawRangesCoverEachMaterialsIndices)
{
    const auto mesh = mesh_test_read(mesh_test_strip({1, 0, 1}, 3));
    ASSERT_TRUE(mesh->buildRenderVertices(20.0f));
    EXPECT_EQ(mesh->drawRanges[0].firstIndex, 0);
    EXPECT_EQ(mesh->drawRanges[0].triangleCount, 1);
    // Face 1 alone has material 0 and takes indices 0 to 2, so material 1 starts at 3. Material 2
    // has no face but still has a range, with no triangles.
    EXPECT_EQ(mesh->drawRanges[1].firstIndex, 3);
    EXPECT_EQ(mesh->drawRanges[1].triangleCount, 2);
    EXPECT_EQ(mesh->drawRanges[2].triangleCount, 0);
    // The face with material 0 makes vertices 0 to 2. The other two faces share no corner and make
    // 3 to 8, hence lowest 3 and a span of 6.
    EXPECT_EQ(mesh->drawRanges[1].lowestVertex, 3);
    EXPECT_EQ(mesh->drawRanges[1].vertexSpan, 6);
    // The source arrays are dropped once the render vertices exist, so they cannot be read after
    // buildRenderVertices().
    EXPECT_TRUE(mesh->faces.empty());
    EXPECT_TRUE(mesh->uvs.empty());
    EXPECT_TRUE(mesh->normals.empty());
}

TEST(MeshSkin, BonesLinkAndEveryWeightSlotCounts)
{
    ModelMeshSource source = mesh_test_quad({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    source.bones = {{"root", -1, 2, {}, {}}, {"arm", 0, 0, {}, {}}, {"leg", 0, 0, {}, {}}};
    for (auto& bone : source.bones)
        bone.bind = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // One bone with full weight and three unused slots, stored as bone -1 with weight 0.
    source.weights.assign(4, ModelWeightSource{{2, -1, -1, -1}, {1.0f, 0.0f, 0.0f, 0.0f}});
    const auto mesh = mesh_test_read(source, nullptr, true);
    ASSERT_EQ(mesh->bones.size(), 3u);
    EXPECT_EQ(mesh->bones[0].parentBone, nullptr);
    ASSERT_EQ(mesh->bones[0].children.size(), 2u);
    EXPECT_EQ(mesh->bones[0].children[0]->name, "arm");
    EXPECT_EQ(mesh->bones[0].children[1]->name, "leg");
    // The links are pointers into mesh->bones, so that vector must not be resized after the bones
    // are linked.
    EXPECT_EQ(mesh->bones[2].parentBone, &mesh->bones[0]);
    // An unused slot's -1 is read as bone 0.
    EXPECT_EQ(mesh->skinWeights[0].slot[1].bone, 0);

    ASSERT_TRUE(mesh->buildRenderVertices(20.0f));
    EXPECT_EQ(mesh->skinnedVertices.size(), 4u);
    EXPECT_FLOAT_EQ(mesh->skinnedVertices[0].bones[0], 2.0f);
    EXPECT_EQ(mesh->bones[2].influences.size(), 4u);
    // The unused slots count as well: four vertices with three such slots each give bone 0 twelve
    // influences, all of weight 0.
    EXPECT_EQ(mesh->bones[0].influences.size(), 12u);
    // A skinned mesh keeps its source normals after the build, unlike the plain mesh in the draw
    // range test.
    EXPECT_EQ(mesh->normals.size(), 4u);

    MeshTestGfx gfx;
    ScopedMeshRenderer scoped(&gfx);
    mesh->createDeviceObjects();
    ASSERT_EQ(gfx.vertexBuffers.size(), 1u);
    EXPECT_EQ(gfx.vertexBuffers[0].stride, 64);
}

TEST(MeshRecord, NoVerticesReadsNoVertexArrays)
{
    ModelMeshSource source;
    source.name = "empty";
    source.materials = {ModelMaterialSource{}};
    const auto mesh = mesh_test_read(source);
    // The mesh must come back marked as having no vertices, which model drawing also relies on to
    // skip it.
    EXPECT_EQ(mesh->flags & MESH_NO_VERTICES, MESH_NO_VERTICES);
    EXPECT_TRUE(mesh->positions.empty());
}

TEST(MeshRecord, CachedMeshLeavesTheCacheWithItsLastReference)
{
    auto* const mesh = new dvMesh();
    // The cache entry takes no reference of its own: after two addRef() calls the second release()
    // already reaches 0. The mesh must not be touched after that.
    mesh_cache.emplace_front("cache.3d:m.(0,0):0", mesh);
    mesh->addRef();
    mesh->addRef();
    // The key is stored in lower case and found whatever the case of the name asked for.
    EXPECT_EQ(find_cached_mesh("CACHE.3D:M.(0,0):0"), mesh);
    EXPECT_EQ(mesh->release(), 1);
    EXPECT_EQ(find_cached_mesh("cache.3d:m.(0,0):0"), mesh);
    EXPECT_EQ(mesh->release(), 0);
    EXPECT_EQ(find_cached_mesh("cache.3d:m.(0,0):0"), nullptr);
}

TEST(MeshRecord, DestroyingAMeshReleasesItsDeviceObjects)
{
    MeshTestGfx gfx;
    ScopedMeshRenderer scoped(&gfx);
    ModelMeshSource source = mesh_test_quad({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    source.materials[0].textures[0] = "a.tga";
    source.materials[0].textures[2] = "b.tga";
    auto mesh = mesh_test_read(source);
    ASSERT_TRUE(mesh->buildRenderVertices(20.0f));
    mesh->createDeviceObjects();
    // Destroyed while the renderer is still installed, because the releases counted below go
    // through it. The two textures are those of slots 0 and 2; the derived normal map was not
    // loaded.
    mesh.reset();
    EXPECT_EQ(gfx.released.size(), 2u);
    EXPECT_EQ(gfx.vertexReleases, 1);
    EXPECT_EQ(gfx.indexReleases, 1);
}

}  // namespace
