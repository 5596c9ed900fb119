// Drawing a model tree: which nodes reach the shader manager's queue, with what, and what the
// draw leaves behind on the shared meshes and in the draw matrices.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/dv_model.h"
#include "model/mesh.h"
#include "render/shader_mgr.h"
#include "tests/model/mesh_test_gfx.h"

namespace {

// A renderer with a world stack, a view that culls sideways, and a look at the watched mesh's
// first texture at the moment the mesh asks for the matrices to queue it with.
class ModelDrawGfx : public mesh_test::WorldStackGfx {
public:
    ModelDrawGfx()
    {
        // With both factors at 1 a node at x = 50 and depth 10 is out of view, while one at x = 0
        // is inside.
        views[0].xCull = 1.0f;
        views[0].yCull = 1.0f;
    }

    void getViewMatrix(dvMatrix& out) const override
    {
        out = dvMatrix();
        // Sampled during the draw, because the mesh's texture is put back before draw() returns
        // and could not be seen from outside.
        if (watched != nullptr)
            seenTexture = watched->materials[0].texture[SLOT_DIFFUSE];
    }

    const dvMesh* watched = nullptr;
    // Mutable because getViewMatrix() is const. It starts at -2, as -1 already means a slot
    // without a texture.
    mutable int seenTexture = -2;
};

// A node with a mesh of one unit box centred at `at` (in the tree's space) and `materials`
// materials; the node owns one reference to its mesh.
std::unique_ptr<dvModel> model_draw_node(const dvVector& at, uint32_t flags = 0, int materials = 1)
{
    auto node = std::make_unique<dvModel>();
    auto* const mesh = new dvMesh();
    mesh->addRef();
    mesh->flags = flags;
    mesh->boxMin = {-0.5f, -0.5f, -0.5f};
    mesh->boxMax = {0.5f, 0.5f, 0.5f};
    mesh->materialCount = materials;
    for (int m = 0; m < materials; ++m) {
        MeshMaterial material{};
        for (int32_t& texture : material.texture)
            texture = -1;
        // Materials get textures 10, 11 and so on, so a test can tell the mesh's own texture from
        // an override.
        material.texture[SLOT_DIFFUSE] = 10 + m;
        material.opacity = 1.0f;
        mesh->materials.push_back(material);
    }
    node->mesh = mesh;
    // The centre and diagonal are set by hand, not worked out from the box; a diagonal of 1 keeps
    // the detail ranges at round numbers, such as 128 for factor 2.
    node->boxCentre = at;
    node->boundsDiagonal = 1.0f;
    return node;
}

class ModelDrawTest : public ::testing::Test {
protected:
    // The shader manager outlives each test, and its queue would otherwise keep keys pointing at
    // meshes that are gone.
    void TearDown() override { ShaderMgr::instance()->renderQueue.clear(); }

    // The meshes queued, in order.
    std::vector<const QueuedMesh*> queued() const
    {
        std::vector<const QueuedMesh*> meshes;
        for (const RenderQueueItem& item : ShaderMgr::instance()->renderQueue)
            meshes.push_back(reinterpret_cast<const QueuedMesh*>(item.key));
        return meshes;
    }

    static void draw(dvModel& model, float detail = 2.0f) { model.draw(true, true, detail, true, true); }

    // Declared before scoped and so destroyed after it: the old renderer is back before this one
    // goes.
    ModelDrawGfx gfx;
    mesh_test::ScopedMeshRenderer scoped{&gfx};
};

TEST_F(ModelDrawTest, ANodeWithoutAMeshHidesItsWholeSubtree)
{
    // Within view by itself, so an empty queue can be put down to the root. It is declared first
    // and outlives the root, so it needs no detaching.
    std::unique_ptr<dvModel> child = model_draw_node(dvVector(0, 0, 10));
    dvModel root;
    root.attachChild(child.get());
    draw(root);
    EXPECT_TRUE(queued().empty());
}

TEST_F(ModelDrawTest, ChildrenDrawBeforeTheirParentAndEachIsCulledOnItsOwn)
{
    struct Case {
        const char* what;
        uint32_t parentFlags;
        dvVector parentAt;
        dvVector childAt;
        bool parentQueued;
        bool childQueued;
    };
    // Depth 500 is far past the 128 that the default factor of 2 allows a unit diagonal, so the
    // last row passes only because of its flag.
    const Case cases[] = {
        {"both in view", 0, {0, 0, 10}, {0, 0, 12}, true, true},
        {"a culled parent skips its children", 0, {50, 0, 10}, {0, 0, 12}, false, false},
        {"0x80 is never drawn but visits its children", MESH_NO_VERTICES, {0, 0, 10}, {0, 0, 12}, false, true},
        {"0x80 children keep their own test", MESH_NO_VERTICES, {0, 0, 10}, {50, 0, 12}, false, false},
        {"0x4000 draws out of view", MESH_ALWAYS_DRAWN, {50, 0, 10}, {0, 0, 12}, true, true},
        {"0x4000 draws beyond the detail range", MESH_ALWAYS_DRAWN, {0, 0, 500}, {0, 0, 12}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<dvModel> parent = model_draw_node(c.parentAt, c.parentFlags);
        std::unique_ptr<dvModel> child = model_draw_node(c.childAt);
        parent->attachChild(child.get());
        draw(*parent);
        // The child is listed first because the queue receives children before their parent.
        std::vector<const QueuedMesh*> expected;
        if (c.childQueued)
            expected.push_back(child->mesh);
        if (c.parentQueued)
            expected.push_back(parent->mesh);
        EXPECT_EQ(queued(), expected);
        ShaderMgr::instance()->renderQueue.clear();
        // The child is destroyed before the parent, being declared later; detaching keeps the
        // parent from holding a dead pointer.
        parent->detachChild(child.get());
    }
}

TEST_F(ModelDrawTest, TheDetailFactorBoundsTheDepthAndZeroLeavesOnlyTheView)
{
    // A unit diagonal at depth 200: factor 2 reaches 128, factor 4 reaches 256.
    std::unique_ptr<dvModel> node = model_draw_node(dvVector(0, 0, 200));
    // The placement check below needs a tag: the next test shows an untagged node being passed
    // over when placements are spread.
    node->tagCount = 1;
    gfx.worlds.back().setTranslation(dvVector(1, 2, 3));
    draw(*node, 2.0f);
    EXPECT_TRUE(queued().empty());
    // Culled by range but in view: the node keeps the placement it would have been drawn at.
    EXPECT_FLOAT_EQ(node->drawMatrix.getTranslation().x, 1.0f);
    // The reach is 64 for each unit of factor at this diagonal: 4 gives 256, enough for depth 200.
    // Factor 0 drops the limit altogether, so these two draws each add an entry.
    draw(*node, 4.0f);
    draw(*node, 0.0f);
    EXPECT_EQ(queued().size(), 2u);
}

TEST_F(ModelDrawTest, ACulledNodeSpreadsItsPlacementToTaggedNodesBelow)
{
    std::unique_ptr<dvModel> parent = model_draw_node(dvVector(50, 0, 10));
    std::unique_ptr<dvModel> tagged = model_draw_node(dvVector(0, 0, 10));
    std::unique_ptr<dvModel> untagged = model_draw_node(dvVector(0, 0, 10));
    // The two children differ in this count alone, so it decides which of them receives the
    // placement.
    tagged->tagCount = 1;
    parent->attachChild(tagged.get());
    parent->attachChild(untagged.get());
    // The placement of 7 cannot be mistaken for the untagged node's untouched 0.
    gfx.worlds.back().setTranslation(dvVector(7, 0, 0));
    draw(*parent);
    EXPECT_FLOAT_EQ(tagged->drawMatrix.getTranslation().x, 7.0f);
    EXPECT_FLOAT_EQ(untagged->drawMatrix.getTranslation().x, 0.0f);
    parent->detachChild(tagged.get());
    parent->detachChild(untagged.get());
}

TEST_F(ModelDrawTest, AHiddenNodeSkipsItsMeshButNotItsChildrenOrPlacement)
{
    std::unique_ptr<dvModel> parent = model_draw_node(dvVector(0, 0, 10));
    std::unique_ptr<dvModel> child = model_draw_node(dvVector(0, 0, 12));
    parent->hidden = 1;
    // The world stack is untouched here, so the 4 found in drawMatrix comes from the node's own
    // matrix and shows that the placement was worked out despite the hidden mesh.
    parent->worldMatrix.setTranslation(dvVector(0, 4, 0));
    parent->attachChild(child.get());
    draw(*parent);
    EXPECT_EQ(queued(), (std::vector<const QueuedMesh*>{child->mesh}));
    EXPECT_FLOAT_EQ(parent->drawMatrix.getTranslation().y, 4.0f);
    parent->detachChild(child.get());
}

TEST_F(ModelDrawTest, NodesAreQueuedAtTheirWorldMatrixWithinThePlacement)
{
    std::unique_ptr<dvModel> node = model_draw_node(dvVector(0, 0, 10));
    node->worldMatrix.setTranslation(dvVector(0, 0, 5));
    gfx.worlds.back().setTranslation(dvVector(3, 0, 0));
    draw(*node);
    ASSERT_EQ(queued().size(), 1u);
    // The outer placement and the node's own matrix combine: 3 along x from the stack, 5 along z
    // from the node.
    const dvVector at = ShaderMgr::instance()->renderQueue[0].worldMatrix.getTranslation();
    EXPECT_FLOAT_EQ(at.x, 3.0f);
    EXPECT_FLOAT_EQ(at.z, 5.0f);
    EXPECT_EQ(ShaderMgr::instance()->renderQueue[0].lit, 1);
    EXPECT_EQ(gfx.worlds.size(), 1u);  // every push popped
}

TEST_F(ModelDrawTest, TheQueuedDrawCarriesTheNodesOpacityAndTextureWhileTheMeshIsLeftAsFound)
{
    struct Case {
        const char* what;
        int32_t textureOverride;
        float opacity;
        int32_t seenTexture;
    };
    const Case cases[] = {
        {"a fading node with its own texture", 77, 0.5f, 77},
        {"a whole node with the mesh's texture", -1, 1.0f, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two materials, so that the opacity check can look past the first one.
        std::unique_ptr<dvModel> node = model_draw_node(dvVector(0, 0, 10), 0, 2);
        gfx.watched = node->mesh;
        node->textureOverride = c.textureOverride;
        // Without spreading; this node has no children to reach.
        node->setOpacity(c.opacity, false);
        draw(*node);
        // The passes that draw at once see the override on the shared mesh while the node draws.
        EXPECT_EQ(gfx.seenTexture, c.seenTexture);
        // The override must be gone from the shared mesh after the draw, or other nodes using that
        // mesh would show it too.
        EXPECT_EQ(node->mesh->materials[0].texture[SLOT_DIFFUSE], 10);
        EXPECT_EQ(node->mesh->materials[1].opacity, 1.0f);
        ASSERT_EQ(queued().size(), 1u);
        // Copied, because the queue is cleared at the end of the loop.
        const QueuedLook look = ShaderMgr::instance()->renderQueue[0].look;
        EXPECT_EQ(look.opacity, c.opacity);
        // The override travels with the queued entry, and -1 is passed on as it is when the node
        // has none.
        EXPECT_EQ(look.texture, c.textureOverride);
        ShaderMgr::instance()->renderQueue.clear();
    }
}

TEST_F(ModelDrawTest, ABrokenPieceIsQueuedFadingWithItsBreakApartClock)
{
    std::unique_ptr<dvModel> root = model_draw_node(dvVector(0, 0, 10));
    std::unique_ptr<dvModel> piece = model_draw_node(dvVector(0, 0, 10));
    root->attachChild(piece.get());
    // The root's clock runs as well, yet its opacity stays at 1: the fade applies to the attached
    // piece.
    root->debrisClock = 1;
    piece->debrisClock = 15000;  // 15 clock seconds into its flight: half its fade
    piece->debrisSpinAxis = dvVector(0, 1, 0);
    draw(*root);
    ASSERT_EQ(queued().size(), 2u);
    // Entry 0 is the piece, since children are queued before their parent.
    EXPECT_FLOAT_EQ(ShaderMgr::instance()->renderQueue[0].look.opacity, 0.5f);
    EXPECT_EQ(ShaderMgr::instance()->renderQueue[1].look.opacity, 1.0f) << "the root stays whole";
    root->detachChild(piece.get());
}

TEST_F(ModelDrawTest, OpacitySpreadsDownTheTreeWhenAsked)
{
    std::unique_ptr<dvModel> parent = model_draw_node(dvVector(0, 0, 10));
    std::unique_ptr<dvModel> child = model_draw_node(dvVector(0, 0, 10));
    parent->attachChild(child.get());
    // Without the second argument set, the child keeps its 1.0; the next call shows the spread
    // reaching it.
    parent->setOpacity(0.5f, false);
    EXPECT_EQ(child->opacity, 1.0f);
    parent->setOpacity(0.25f, true);
    EXPECT_EQ(child->opacity, 0.25f);
    parent->detachChild(child.get());
}

TEST_F(ModelDrawTest, AMeshGetsItsBuffersAtItsFirstDraw)
{
    // As a clone of a preloaded model has it: render vertices built, no device objects yet.
    std::unique_ptr<dvModel> node = model_draw_node(dvVector(0, 0, 10));
    dvMesh& mesh = *node->mesh;
    mesh.renderVertices.resize(3);
    mesh.renderVertexCount = 3;
    mesh.indices = {0, 1, 2};
    mesh.triangleCount = 1;
    // -1 means that no buffer has been made; the draw must replace it.
    ASSERT_EQ(mesh.vertexBuffer, -1);
    draw(*node);
    EXPECT_GE(mesh.vertexBuffer, 0);
    EXPECT_GE(mesh.indexBuffer, 0);
    draw(*node);
    // The second draw finds the buffer number already set and must not ask for another.
    EXPECT_EQ(gfx.vertexBuffers.size(), 1u);  // made once
}

TEST_F(ModelDrawTest, NothingIsDrawnDuringTheReflectionPass)
{
    std::unique_ptr<dvModel> node = model_draw_node(dvVector(0, 0, 10));
    ShaderMgr::instance()->setReflectionPass(true);
    draw(*node);
    // Switched off again before the check, as the setting sits on the shared shader manager and
    // would silence later tests.
    ShaderMgr::instance()->setReflectionPass(false);
    EXPECT_TRUE(queued().empty());
}

TEST(ModelBoxCorners, MinimumFirstMaximumSixthNearFaceBeforeFarFace)
{
    dvModel node;
    auto* const mesh = new dvMesh();
    // The node takes over this reference, as in model_draw_node().
    mesh->addRef();
    mesh->boxMin = {1, 2, 3};
    mesh->boxMax = {4, 6, 9};
    node.mesh = mesh;
    node.worldMatrix.setTranslation(dvVector(10, 0, 0));
    node.computeBoxCorners();
    // The x values are the box's 1 and 4 moved by the node's 10. Corner 0 is the minimum and
    // corner 6 the maximum; corners 0 to 3 go round the z = 3 face and 4 to 7 repeat that order at
    // z = 9.
    const float expected[8][3] = {
        {11, 2, 3}, {14, 2, 3}, {14, 6, 3}, {11, 6, 3}, {11, 2, 9}, {14, 2, 9}, {14, 6, 9}, {11, 6, 9}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(node.boxCorners[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(node.boxCorners[i].y, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(node.boxCorners[i].z, expected[i][2]) << i;
    }
    // Halfway between 11 and 14; z is halfway between 3 and 9.
    EXPECT_FLOAT_EQ(node.boxCentre.x, 12.5f);
    EXPECT_FLOAT_EQ(node.boxCentre.z, 6.0f);
    // The top is the face of greatest z: y is the middle of 2 and 6, while z stays at 9.
    EXPECT_FLOAT_EQ(node.topCentre.y, 4.0f);
    EXPECT_FLOAT_EQ(node.topCentre.z, 9.0f);
}

}  // namespace
