/*
 * Each test describes a node tree as a ModelFileSource, has model_file_image turn it into bytes
 * and, but for the debug log test, reads those bytes straight from memory into a dvModel. The
 * checks then walk the resulting tree: header, node matrices, tags, bounds, meshes shared through
 * the cache, and device objects. Most tests start from ship_source, so children[0] is the gun with
 * the barrel below it and children[1] is the fin. Meshes are shared by key, so tests that compare
 * reference counts use file names of their own and keep the models alive while they count.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/diagnostics.h"
#include "model/dv_model.h"
#include "model/mesh.h"
#include "model/model_file.h"
#include "model/model_tag.h"
#include "support/definition_files.h"
#include "tests/model/mesh_test_gfx.h"
#include "tests/model/model_file_fixture.h"

namespace {

using mesh_test::MeshLogLines;
using model_file_test::box_node;
using model_file_test::read_model_image;
using model_file_test::ship_source;
using model_file_test::skinned_source;

void model_file_expect_point(const dvVector& p, float x, float y, float z)
{
    EXPECT_FLOAT_EQ(p.x, x);
    EXPECT_FLOAT_EQ(p.y, y);
    EXPECT_FLOAT_EQ(p.z, z);
}

// When read is false the test expects no mesh and no children, and the skinned column is not
// looked at.
struct ModelFileHeaderCase {
    const char* what;
    uint32_t magic;
    int16_t version;
    bool read;
    bool skinned;
    const char* logged;  // a line the engine log must show, or null
};

TEST(ModelFileRead, MagicAndVersionDecideWhatIsRead)
{
    // Version 11 is the lowest one accepted, so 10 is refused with a log line. A foreign magic is
    // refused too, but its row asks for no log line.
    const ModelFileHeaderCase cases[] = {
        {"plain 11", model_plain_magic, 11, true, false, nullptr},
        {"plain 12", model_plain_magic, 12, true, false, nullptr},
        {"skinned 11", model_skinned_magic, 11, true, true, nullptr},
        {"version 10", model_plain_magic, 10, false, false, "Model file version number lower than 11: 10"},
        {"foreign magic", 0x12345678, 11, false, false, nullptr},
    };
    for (const ModelFileHeaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The body has to agree with the magic: a skinned header needs the bone and weights that
        // skinned_source adds to the root mesh.
        ModelFileSource source = c.magic == model_skinned_magic ? skinned_source() : ship_source();
        source.version = c.version;
        std::vector<uint8_t> image = model_file_image(source);
        // The magic is the first four bytes of the image. Overwriting them lets a row carry a
        // value the writer would not produce from its skinned flag, such as 0x12345678.
        store_i32(image.data(), static_cast<int32_t>(c.magic));
        // The log lines are collected from here on, so this object must exist before the read.
        MeshLogLines log;
        const auto model = read_model_image(image, "ship.3d");
        // The name comes from the file name, without extension and in upper case, and it is set
        // even when the content is refused.
        EXPECT_EQ(model->name, "SHIP");
        ASSERT_EQ(model->mesh != nullptr, c.read);
        if (c.logged != nullptr) {
            EXPECT_TRUE(log.contains(c.logged));
        }
        // A refused model has no children, so the checks below would index into nothing.
        if (!c.read) {
            EXPECT_EQ(model->childCount, 0);
            continue;
        }
        EXPECT_EQ(model->skinned, c.skinned);
        EXPECT_EQ(model->mesh->isSkinned(), c.skinned);
        // Skinning belongs to a mesh, not to the file: in the skinned source the root alone has
        // bones, and the gun stays unskinned.
        EXPECT_FALSE(model->children[0]->mesh->isSkinned());
        EXPECT_EQ(model->childCount, 2);
        EXPECT_EQ(model->children[0]->childCount, 1);
        // A child carries the file's base name as well; the node's own name is found through its
        // mesh, as the next check shows for the barrel.
        EXPECT_EQ(model->children[0]->name, "SHIP");
        EXPECT_STREQ(model->children[0]->children[0]->getMeshName(), "barrel");
    }
}

TEST(ModelFileRead, NodeMatrixTakesTheStoredRows)
{
    // The fixture gives row 3 of the gun the values 0, 2, 0. The fourth column is not given there,
    // and must come out as 1 in row 3 and 0 in row 0 for the matrix to be a usable transform.
    const auto model = read_model_image(model_file_image(ship_source()), "rows.3d");
    const dvMatrix& gun = model->children[0]->nodeMatrix;
    EXPECT_FLOAT_EQ(gun.m[3][1], 2.0f);
    EXPECT_FLOAT_EQ(gun.m[3][3], 1.0f);
    EXPECT_FLOAT_EQ(gun.m[0][3], 0.0f);
}

// Six stored points keep four, the reader still steps over all six: the next tag and the
// children's chunks read right.
TEST(ModelFileRead, TagPointsAreConvertedAndCappedAtFour)
{
    ModelFileSource source = ship_source();
    auto& points = source.root.tags[0].points;
    // The tag already has one point, so adding i = 1 to 5 makes six. The fourth one, at index 3,
    // is {3, 0, 0}.
    for (int32_t i = 1; i < 6; ++i)
        points.push_back({i, 0, 0});
    source.root.tags.push_back({"/cockpit", 3, {}});
    const auto model = read_model_image(model_file_image(source), "tags.3d");
    // getTag returns null for an index past the end, so the count must hold before the pointers
    // below are used.
    ASSERT_EQ(model->tagCount, 2);
    const ModelTag* gun = model->getTag(0);
    EXPECT_EQ(gun->kind, TAG_GUN);
    EXPECT_EQ(gun->number, 1);
    EXPECT_STREQ(gun->name, "LASER");
    EXPECT_EQ(gun->value, 7);
    EXPECT_EQ(gun->pointCount, 4);
    // Stored points are integers in thousandths with other axes: x = -stored y, y = stored z, z =
    // stored x. So {1000, 2000, 3000} becomes (-2, 3, 1), and {3, 0, 0} becomes (0, 0, 0.003).
    model_file_expect_point(gun->points[0], -2.0f, 3.0f, 1.0f);
    model_file_expect_point(gun->points[3], 0.0f, 0.0f, 0.003f);
    EXPECT_EQ(model->getTag(1)->kind, TAG_COCKPIT);
    EXPECT_EQ(model->getTag(1)->value, 3);
    ASSERT_EQ(model->children[1]->tagCount, 1);
    EXPECT_EQ(model->children[1]->getTag(0)->kind, TAG_CONTRAIL);
}

// Picture tags widen their node's box by their points, unless an ANIMATE tag carries '@'.
TEST(ModelFileRead, PictureTagPointsWidenTheBox)
{
    struct Case {
        const char* text;
        float maxX;
    };
    // The hull box reaches x = 4 and the tag's point lies at x = 10, so maxX tells whether the
    // point was counted. The gun tag has the same point but is no picture tag.
    const Case cases[] = {{"SINGLEFRAME-X", 10.0f}, {"ANIMATE-X", 10.0f}, {"@ANIMATE-X", 4.0f}, {"/GUN:1,A", 4.0f}};
    for (const Case& c : cases) {
        ModelFileSource source = ship_source();
        // model_tag_point converts a model space point to the stored form, so that the reader gets
        // x = 10 back. The assignment replaces the hull's own gun tag.
        source.root.tags = {{c.text, 0, {model_tag_point({10.0f, 0.0f, 0.0f})}}};
        const auto model = read_model_image(model_file_image(source), "wide.3d");
        EXPECT_FLOAT_EQ(model->boundsMax.x, c.maxX) << c.text;
    }
}

TEST(ModelFileRead, IgTagHidesItsNode)
{
    ModelFileSource source = ship_source();
    // The fin already has its contrail tag; the hiding tag is the second in its list. The root
    // must stay visible, as the flag is not passed up.
    source.root.children[1].tags.push_back({"IG", 0, {}});
    const auto model = read_model_image(model_file_image(source), "hidden.3d");
    EXPECT_EQ(model->hidden, 0);
    EXPECT_EQ(model->children[1]->hidden, 1);
}

// The chunk names the node's mesh: a name differing only in case is the same node; another name
// ends the tag reading for the node and everything below it.
TEST(ModelFileRead, TagChunkMustNameTheNodesMesh)
{
    struct Case {
        const char* tagName;
        int rootTags;
        int finTags;
    };
    const Case cases[] = {{"hull", 1, 1}, {"HULL", 1, 1}, {"hull2", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tagName);
        ModelFileSource source = ship_source();
        // This changes the name written in the tag chunk, while the mesh keeps the name "hull". A
        // mismatch therefore costs the tags, but not the mesh or the children.
        source.root.tagName = c.tagName;
        const auto model = read_model_image(model_file_image(source), "names.3d");
        ASSERT_NE(model->mesh, nullptr);
        EXPECT_EQ(model->tagCount, c.rootTags);
        EXPECT_EQ(model->children[1]->tagCount, c.finTags);
    }
}

TEST(ModelFileRead, MissingTagChunkLeavesNoTags)
{
    ModelFileSource source = ship_source();
    // Without the chunk the read still succeeds: the mesh is there and the tag list is simply
    // empty.
    source.tagChunk = false;
    const auto model = read_model_image(model_file_image(source), "notags.3d");
    ASSERT_NE(model->mesh, nullptr);
    EXPECT_EQ(model->tagCount, 0);
}

// A second read of the same file under the same renderer takes every mesh from the cache and
// steps over each stored body.
TEST(ModelFileRead, TwoReadsShareEveryMesh)
{
    const std::vector<uint8_t> image = model_file_image(ship_source());
    const auto first = read_model_image(image, "share.3d");
    const auto second = read_model_image(image, "share.3d");
    // Both arrays list the nodes in the same order: hull, gun, barrel, fin.
    const dvModel* a[] = {first.get(), first->children[0], first->children[0]->children[0], first->children[1]};
    const dvModel* b[] = {second.get(), second->children[0], second->children[0]->children[0], second->children[1]};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(a[i]->mesh, b[i]->mesh) << i;
        // Each of the four meshes is used once per tree, and both trees are still alive, which
        // makes two references.
        EXPECT_EQ(a[i]->mesh->refCount, 2) << i;
    }
    // Tags belong to the node and not to the shared mesh, so the second read must still collect
    // them after stepping over the bodies.
    EXPECT_EQ(second->tagCount, 1);
    EXPECT_EQ(second->children[1]->tagCount, 1);
    // The file name is part of the key, so identical bytes under another name get meshes of their
    // own.
    const auto other = read_model_image(image, "other.3d");
    EXPECT_NE(other->mesh, first->mesh);
}

TEST(ModelFileRead, MeshKeysFollowTheNodePath)
{
    ModelFileSource source = ship_source();
    // "barrel" again under the fin: same name, another path, another mesh.
    source.root.children[1].children.push_back(box_node("barrel", 0.5f));
    const auto model = read_model_image(model_file_image(source), "Ship.3D");
    const dvModel& barrel = *model->children[0]->children[0];
    EXPECT_NE(barrel.mesh, model->children[1]->children[0]->mesh);
    // rfind with position 0 yields 0 only if the key starts with this text. The key holds the file
    // name as passed, the mesh names from the root down joined by dots, and the counts; what
    // follows is left open.
    EXPECT_EQ(mesh_cache_key(barrel, "Ship.3D").rfind("Ship.3D:hull.gun.barrel.(8,12):", 0), 0u);
}

// Siblings with the same mesh name and counts share one mesh, which is built only once.
TEST(ModelFileRead, SiblingsWithOneKeyShareAMeshBuiltOnce)
{
    ModelFileSource source = ship_source();
    // The fin becomes a second "gun" below the hull, so path and counts equal those of the first
    // child.
    source.root.children[1] = box_node("gun");
    const auto model = read_model_image(model_file_image(source), "twins.3d");
    dvMesh* const mesh = model->children[0]->mesh;
    ASSERT_EQ(mesh, model->children[1]->mesh);
    EXPECT_EQ(mesh->refCount, 2);
    // A box has 12 triangles, hence 36 indices. Building the shared mesh again for the second
    // sibling and appending would give 72.
    EXPECT_EQ(mesh->indices.size(), 36u);
    EXPECT_EQ(mesh->renderVertexCount, static_cast<int>(mesh->renderVertices.size()));
    // Render vertices may be shared between triangles, so there can be at most one per index.
    EXPECT_LE(mesh->renderVertexCount, 36);
}

TEST(ModelFileRead, PhenomenonKindsFollowTheBaseName)
{
    struct Case {
        const char* file;
        int kind;
    };
    // The whole base name must match, in either case: "Flux" gives 3, while "fluxx" gives 0. The
    // image is the same for all rows, so the file name alone decides.
    const Case cases[] = {{"BLACKHOLE.3D", 1}, {"wormhole.3d", 2}, {"Flux.3D", 3}, {"DEMOSHIP.3D", 0}, {"fluxx.3d", 0}};
    const std::vector<uint8_t> image = model_file_image(ship_source());
    for (const Case& c : cases) {
        const auto model = read_model_image(image, c.file);
        EXPECT_EQ(model->phenomenonKind, c.kind) << c.file;
    }
}

// The tree's meshes get their textures and buffers on the main thread, once.
TEST(ModelFileRead, DeviceObjectsAreMadeOnceOnRequest)
{
    mesh_test::MeshTestGfx gfx;
    // Declared before the model, so the model is destroyed first, while this renderer is still in
    // place.
    mesh_test::ScopedMeshRenderer scoped(&gfx);
    ModelFileSource source = ship_source();
    source.root.mesh.materials[0].textures[0] = "hull.tga";
    const auto model = read_model_image(model_file_image(source), "device.3d");
    // Reading alone must not touch the device.
    EXPECT_TRUE(gfx.vertexBuffers.empty());
    EXPECT_TRUE(gfx.loads.empty());
    model_create_device_objects(*model);
    // The second call is deliberate: the counts below must stay at one vertex and one index buffer
    // for each of the four meshes.
    model_create_device_objects(*model);
    EXPECT_EQ(gfx.vertexBuffers.size(), 4u);
    EXPECT_EQ(gfx.indexBuffers.size(), 4u);
    ASSERT_EQ(gfx.loads.size(), 1u);
    EXPECT_EQ(gfx.loads[0].name, "hull.tga");
    EXPECT_EQ(model->mesh->materials[0].texture[0], 0);
}

// A model file the data lacks and one refused are each named once in the debug log, however often
// they are asked for: the game keeps no engine log.
TEST(ModelFileRead, AMissingOrRefusedFileIsNamedOnceInTheDebugLog)
{
    test_support::DefinitionFiles data;
    ModelFileSource cut_source = model_file_test::ship_source();
    std::vector<uint8_t> cut = model_file_image(cut_source);
    // Half the image keeps the header but loses the end of the node records, which makes the
    // reader refuse it.
    cut.resize(cut.size() / 2);
    data.raw("CUTSHIP.3D", std::string(cut.begin(), cut.end()));
    ASSERT_TRUE(data.start());
    open_debug_log();
    // Fresh models are used in each round, so the memory of what was already reported cannot lie
    // in the model object.
    for (int round = 0; round < 3; ++round) {
        dvModel missing;
        EXPECT_FALSE(missing.load("NOSUCHSHIP.3D", nullptr));
        dvModel refused;
        // A refused file still counts as found: load returns true and the missing mesh is the sign
        // of failure. The spelling differs in case from the file written above.
        EXPECT_TRUE(refused.load("CutShip.3d", nullptr));
        EXPECT_EQ(refused.mesh, nullptr);
    }
    // The log is closed before it is read back from disk.
    close_debug_log();
    const std::string log = data.dir().read(debug_log_name);
    const auto count = [&](const std::string& line) {
        size_t n = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
            ++n;
        return n;
    };
    // The line break ties the match to a line that ends with the file name.
    EXPECT_EQ(count("NOSUCHSHIP.3D\n"), 1u) << log;
    EXPECT_EQ(count("not found"), 1u) << log;
    EXPECT_EQ(count("refused, its node records are cut short or out of range: "), 1u) << log;
}

}  // namespace
