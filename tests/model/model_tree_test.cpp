// The life of a model tree: clones of the registered trees by file name, shared meshes and their
// reference counts, the child list, and what destruction lets go of.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/dv_model.h"
#include "model/mesh.h"
#include "model/model_tag.h"
#include "render/engine_log.h"
#include "render/loader_threads.h"
#include "support/object_kit.h"

namespace {

using test_support::add_child;
using test_support::model_node;

// A registered tree "SHIP" of three levels: hull > (turret > gun, wing), with a gun tag on the
// turret, put into the registry as the preload thread would.
class ModelTreeTest : public ::testing::Test {
protected:
    // A fresh tree is built for each test, so the mesh counts start at one. add_child returns a
    // borrowed pointer; the parent owns the node from then on.
    void SetUp() override
    {
        auto root = model_node("hull", {{TAG_COCKPIT, dvVector(0, 1, 2), dvVector(0, 1, 3)}});
        dvModel* const turret = add_child(*root, model_node("turret", {{TAG_GUN, dvVector(1, 0, 0), dvVector(1, 0, 1)}}));
        add_child(*turret, model_node("gun"));
        add_child(*root, model_node("wing"));
        turret->nodeMatrix.setTranslation(dvVector(0, 4, 0));
        root->boundsMax = dvVector(5, 6, 7);
        root->boundsDiagonal = 9.0f;
        // Runs after the last child is in place, because the walk covers the children present at
        // that moment. A clone is looked up by this name, which is separate from the mesh names
        // hull, turret, gun and wing.
        name_tree(*root, "SHIP");
        // Ownership leaves the unique_ptr here and ends at the delete in TearDown; the registry
        // entry is a second, non-owning pointer.
        registered_ = root.release();
        model_list_lock.enter();
        model_registry.push_back(registered_);
        model_list_lock.leave();
    }

    void TearDown() override
    {
        // The entry goes before the tree does, so the registry is not left with a pointer to freed
        // memory.
        model_list_lock.enter();
        std::erase(model_registry, registered_);
        model_list_lock.leave();
        delete registered_;
    }

    static void name_tree(dvModel& node, const std::string& name)
    {
        node.name = name;
        for (int i = 0; i < node.childCount; ++i)
            name_tree(*node.children[i], name);
    }

    // The reference counts of the tree's meshes, depth first.
    static std::vector<int> counts(const dvModel& node)
    {
        // A node without a mesh gives -1, which cannot be mistaken for a count. For the registered
        // tree the order is hull, turret, gun, wing.
        std::vector<int> out{node.mesh != nullptr ? node.mesh->refCount : -1};
        for (int i = 0; i < node.childCount; ++i) {
            const std::vector<int> below = counts(*node.children[i]);
            out.insert(out.end(), below.begin(), below.end());
        }
        return out;
    }

    // Same shape, every node sharing the corresponding mesh.
    static void expect_same_tree(const dvModel& clone, const dvModel& source)
    {
        EXPECT_EQ(clone.mesh, source.mesh);
        EXPECT_EQ(clone.name, source.name);
        EXPECT_EQ(clone.tagCount, source.tagCount);
        // Fatal, since the loop below indexes both child arrays with the same i and would run past
        // the shorter one.
        ASSERT_EQ(clone.childCount, source.childCount);
        for (int i = 0; i < clone.childCount; ++i) {
            EXPECT_EQ(clone.children[i]->parent, &clone);
            // Zero marks a child the tree owns; attachChild stores 1 for a borrowed one.
            EXPECT_EQ(clone.childAttached[i], 0);
            expect_same_tree(*clone.children[i], *source.children[i]);
        }
    }

    dvModel* registered_ = nullptr;
};

TEST_F(ModelTreeTest, AFileNameInAnyCaseWithOrWithoutItsExtensionFindsTheTree)
{
    // Lookup ignores case and cuts the name at the first dot: sHiP.other.ext becomes SHIP, where a
    // cut at the last dot would leave SHIP.OTHER and find nothing.
    for (const char* file : {"ship.3d", "SHIP.3D", "Ship", "sHiP.other.ext"}) {
        const dvModel clone(file, nullptr, false);
        expect_same_tree(clone, *registered_);
        EXPECT_EQ(clone.name, "SHIP") << file;
    }
}

TEST_F(ModelTreeTest, ANameThePreloadNeverReadGivesAnEmptyModel)
{
    // shipyard begins with ship, and shi is the beginning of ship, so a prefix match in either
    // direction is not enough.
    for (const char* file : {"shipyard.3d", "shi.3d", "", ".3d"}) {
        const dvModel empty(file, nullptr, false);
        EXPECT_EQ(empty.name, "") << file;
        EXPECT_EQ(empty.mesh, nullptr) << file;
        EXPECT_EQ(empty.childCount, 0) << file;
        EXPECT_EQ(empty.tags, nullptr) << file;
    }
}

TEST_F(ModelTreeTest, EachCloneHoldsOneReferencePerMeshAndLetsGoOfItOnDestruction)
{
    const std::vector<int> before = counts(*registered_);
    ASSERT_EQ(before, (std::vector<int>{1, 1, 1, 1}));
    auto first = std::make_unique<dvModel>("ship.3d", nullptr, false);
    // Copied from the first clone instead of the registry: a copy of a copy still shares the
    // registered meshes.
    auto second = std::make_unique<dvModel>(*first);
    expect_same_tree(*second, *registered_);
    // One reference from the registry and one from each of the two clones makes 3 per mesh.
    EXPECT_EQ(counts(*registered_), (std::vector<int>{3, 3, 3, 3}));
    first.reset();
    second.reset();
    EXPECT_EQ(counts(*registered_), before) << "the registry's meshes stay";
}

TEST_F(ModelTreeTest, ACloneStartsUnplacedAndStoppedWithTheSourcesShapeAndBox)
{
    // The source gets values unlike those of a new node, so a copied field can be told from a
    // reset one. Placement, animation and effect mode start afresh; the box, the hidden and
    // skinned flags, the node matrices and the tags carry over.
    registered_->localMatrix.setTranslation(dvVector(3, 3, 3));
    registered_->rotation = dvVector(10, 20, 30);
    registered_->position = dvVector(1, 2, 3);
    registered_->currentAnimation = 2;
    registered_->effectMode = 2;
    registered_->skinned = true;
    registered_->hidden = 1;
    const dvModel clone(*registered_);
    EXPECT_EQ(clone.localMatrix.getTranslation().x, 0.0f);
    EXPECT_EQ(clone.rotation.y, 0.0f);
    EXPECT_EQ(clone.position.z, 0.0f);
    EXPECT_EQ(clone.currentAnimation, -1);
    EXPECT_EQ(clone.nextAnimation, -1);
    EXPECT_EQ(clone.effectMode, 0);
    EXPECT_EQ(clone.boundsMax.z, 7.0f);
    EXPECT_EQ(clone.boundsDiagonal, 9.0f);
    EXPECT_EQ(clone.hidden, 1);
    EXPECT_EQ(clone.children[0]->nodeMatrix.getTranslation().y, 4.0f);
    // The transporter pass is drawn for skinned trees only, so a clone must keep the flag.
    EXPECT_TRUE(clone.skinned);
    const ModelTag* const gun = clone.children[0]->getTag(0);
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->kind, TAG_GUN);
    EXPECT_NE(gun, registered_->children[0]->getTag(0)) << "tags are copies";
}

// A clone owns every node it makes, even the copy of a child attached to its source.
TEST_F(ModelTreeTest, ACloneOwnsTheCopyOfAnAttachedChild)
{
    auto equipment = model_node("rifle");
    dvModel holder;
    holder.attachChild(equipment.get());
    {
        const dvModel copy(holder);
        ASSERT_EQ(copy.childCount, 1);
        // The attached flag is not copied from the source: the copy made this node itself and has
        // to free it.
        EXPECT_EQ(copy.childAttached[0], 0);
        EXPECT_NE(copy.children[0], equipment.get());
        EXPECT_EQ(equipment->mesh->refCount, 2);
    }
    EXPECT_EQ(equipment->mesh->refCount, 1);
    holder.detachChild(equipment.get());
}

// Equipment attached to a tree belongs to whoever attached it: it outlives the tree with its
// mesh, and no longer names the freed tree as its parent.
TEST_F(ModelTreeTest, AnAttachedChildSurvivesTheTreeWithItsMesh)
{
    auto equipment = model_node("rifle");
    dvMesh* const mesh = equipment->mesh;
    {
        dvModel person("ship.3d", nullptr, false);
        person.children[0]->attachChild(equipment.get());
        EXPECT_EQ(equipment->parent, person.children[0]);
        // Slot 0 holds the turret's own gun, so the rifle lands in slot 1. The flag there keeps
        // the destructor from freeing it.
        EXPECT_EQ(person.children[0]->childAttached[1], 1);
    }
    EXPECT_EQ(equipment->mesh, mesh);
    EXPECT_EQ(mesh->refCount, 1);
    EXPECT_EQ(equipment->parent, nullptr);
    EXPECT_EQ(counts(*registered_), (std::vector<int>{1, 1, 1, 1}));
}

TEST_F(ModelTreeTest, ReleasingTheMeshesReachesAttachedChildrenToo)
{
    auto equipment = model_node("rifle");
    dvModel person("ship.3d", nullptr, false);
    person.attachChild(equipment.get());
    // Drops the mesh references through the whole tree but frees no node: the gun two levels down
    // and the borrowed rifle are both reached.
    person.releaseMeshes();
    EXPECT_EQ(person.mesh, nullptr);
    EXPECT_EQ(person.children[0]->children[0]->mesh, nullptr);
    EXPECT_EQ(equipment->mesh, nullptr);
    EXPECT_EQ(counts(*registered_), (std::vector<int>{1, 1, 1, 1}));
    person.detachChild(equipment.get());
}

// Removal does not keep the order. With a, b, c in slots 0 to 2, detaching a puts c in slot 0,
// leaves b in slot 1 and clears slot 2.
TEST(ModelTreeChildren, DetachingMovesTheLastChildIntoTheGap)
{
    dvModel parent;
    dvModel a;
    dvModel b;
    dvModel c;
    for (dvModel* child : {&a, &b, &c})
        parent.attachChild(child);
    parent.detachChild(&a);
    EXPECT_EQ(parent.getChildCount(), 2);
    EXPECT_EQ(parent.getChild(0), &c);
    EXPECT_EQ(parent.getChild(1), &b);
    EXPECT_EQ(parent.children[2], nullptr);
    EXPECT_EQ(a.parent, &parent) << "a detached child keeps its parent field";

    // The stranger names the parent but sits in no slot. Detaching it clears its parent field and
    // leaves the list alone, while a listed child keeps the field.
    dvModel stranger;
    stranger.parent = &parent;
    parent.detachChild(&stranger);
    EXPECT_EQ(stranger.parent, nullptr);
    EXPECT_EQ(parent.getChildCount(), 2);

    // The children are declared after the parent and so are destroyed before it. The list has to
    // be empty by then, because the parent's destructor writes to children that are still
    // attached.
    parent.detachChild(&c);
    parent.detachChild(&b);
    EXPECT_EQ(parent.getChildCount(), 0);
    EXPECT_EQ(parent.children[0], nullptr);
}

TEST(ModelTreeChildren, GetChildOutsideTheListIsNull)
{
    dvModel parent;
    dvModel child;
    parent.attachChild(&child);
    parent.attachChild(nullptr);
    EXPECT_EQ(parent.getChildCount(), 1);
    EXPECT_EQ(parent.getChild(0), &child);
    // Index 1 is an existing but unused slot, and 100 is the first index past the array.
    for (const int i : {-1, 1, 100, 1000})
        EXPECT_EQ(parent.getChild(i), nullptr) << i;
    parent.detachChild(&child);
}

// Log callback: context is the address of the test's counter, and the text of the line is ignored.
void model_tree_count_lines(void* context, const char*)
{
    ++*static_cast<int*>(context);
}

// The child list has 100 slots: one more attach is refused and reported, not written past them.
TEST(ModelTreeChildren, AttachingPastTheLastSlotIsRefusedAndLogged)
{
    dvModel parent;
    std::vector<dvModel> children(max_model_children + 1);
    int lines = 0;
    engine_log.attach(model_tree_count_lines, &lines);
    for (dvModel& child : children)
        parent.attachChild(&child);
    // The log holds the address of a local, so it must let go before the test ends.
    engine_log.detach();
    EXPECT_EQ(parent.getChildCount(), max_model_children);
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(children.back().parent, nullptr);
    // Slot 0 is refilled from the end while the count drops by one, so the loop ends with an empty
    // list. The vector is destroyed before the parent, which must not reach its elements then.
    while (parent.getChildCount() > 0)
        parent.detachChild(parent.getChild(0));
}

TEST(ModelTreeNode, ANewNodeHoldsItsConstructionValues)
{
    const dvModel node;
    EXPECT_EQ(node.currentAnimation, -1);
    EXPECT_EQ(node.nextAnimation, -1);
    EXPECT_EQ(node.textureOverride, -1);
    EXPECT_EQ(node.alphaRampTexture, -1);
    EXPECT_EQ(node.electricityState, -1);
    EXPECT_FLOAT_EQ(node.blendFactor, 0.6f);
    EXPECT_FLOAT_EQ(node.opacity, 1.0f);
    EXPECT_FLOAT_EQ(node.debrisSpeed, 1.0f);
    EXPECT_FLOAT_EQ(node.effectDuration, 5.0f);
    EXPECT_EQ(node.debrisSpinAxis.y, 1.0f);
    EXPECT_EQ(node.getMeshName(), nullptr);
    EXPECT_EQ(node.getTag(0), nullptr);
}

TEST(ModelTreeNode, MatrixAccessorsCopyInAndOut)
{
    dvModel node;
    dvMatrix moved;
    moved.setTranslation(dvVector(1, 2, 3));
    dvMatrix out;
    EXPECT_EQ(node.setNodeMatrix(moved).getTranslation().x, 1.0f);
    EXPECT_EQ(node.getNodeMatrix(out).getTranslation().y, 2.0f);
    node.setLocalMatrix(moved);
    EXPECT_EQ(node.getLocalMatrix(out).getTranslation().z, 3.0f);
    node.setWorldMatrix(moved);
    // The getter returns the caller's matrix, not the node's own, so changing the result leaves
    // the node as it is.
    EXPECT_EQ(&node.getWorldMatrix(out), &out);
    EXPECT_EQ(out.getTranslation().z, 3.0f);
}

}  // namespace
