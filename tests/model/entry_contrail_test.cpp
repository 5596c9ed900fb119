// The contrail a craft's model trails while it enters an atmosphere: which node carries it, when
// it starts, and how it is let go.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "effects/contrails.h"
#include "effects/effects_manager.h"
#include "model/dv_model.h"
#include "model/model_tag.h"
#include "support/object_kit.h"
#include "tests/model/mesh_test_gfx.h"
#include "tests/render/render_fixture.h"

namespace {

using test_support::add_child;
using test_support::model_node;

// Both kinds of node have the contrail tag, so in these tests only the cockpit tag decides which
// node carries the trail.
std::vector<test_support::tag_source> entry_contrail_tags(bool cockpit)
{
    if (!cockpit)
        return {{TAG_CONTRAIL, dvVector(0, 0, -1), dvVector(0, 0, -2)}};
    return {{TAG_CONTRAIL, dvVector(0, 0, -1), dvVector(0, 0, -2)}, {TAG_COCKPIT, dvVector(), dvVector()}};
}

// root, with children a (whose child is a1) and b, in this order.
struct EntryContrailTree {
    // The flags say which nodes get a cockpit tag. The order of the add_child calls matters, as
    // the search is expected to visit a before b.
    EntryContrailTree(bool root, bool a, bool a1, bool b) : top(model_node("root", entry_contrail_tags(root)))
    {
        nodeA = add_child(*top, model_node("a", entry_contrail_tags(a)));
        nodeA1 = add_child(*nodeA, model_node("a1", entry_contrail_tags(a1)));
        nodeB = add_child(*top, model_node("b", entry_contrail_tags(b)));
    }

    // Holds the root; the plain pointers below point into its tree and must not be used once it is
    // gone.
    std::unique_ptr<dvModel> top;
    dvModel* nodeA;
    dvModel* nodeA1;
    dvModel* nodeB;
};

TEST(EntryContrailCockpit, TheFirstCockpitDepthFirstOwnTagsBeforeChildren)
{
    struct Case {
        const char* what;
        bool root, a, a1, b;
        const char* found;  // mesh name, or null for none
    };
    // Where several nodes have the tag, the expected one comes first in the order root, a, a1, b.
    // In the third row a1 and b both have it, and a1 wins because the whole subtree of a is
    // searched before b.
    const Case cases[] = {
        {"none", false, false, false, false, nullptr},
        {"the node's own tag first", true, true, true, true, "root"},
        {"a child's subtree before the next child", false, false, true, true, "a1"},
        {"a child before its own children", false, true, true, false, "a"},
        {"the last child", false, false, false, true, "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EntryContrailTree tree(c.root, c.a, c.a1, c.b);
        const dvModel* const cockpit = tree.top->findCockpit();
        // A null expectation needs its own branch, since a std::string cannot be made from a null
        // pointer.
        if (c.found == nullptr)
            EXPECT_EQ(cockpit, nullptr);
        else
            EXPECT_EQ(cockpit != nullptr ? std::string(cockpit->getMeshName()) : "", c.found);
    }
}

class EntryContrailTest : public render_test::DataRendererTest {
protected:
    void SetUp() override
    {
        DataRendererTest::SetUp();
        // A fatal failure inside a helper returns only from that helper. The macro makes SetUp
        // stop as well, so the renderer is not started without its files.
        ASSERT_NO_FATAL_FAILURE(startFiles());
        ASSERT_NO_FATAL_FAILURE(startRenderer());
    }

    void TearDown() override
    {
        // The effects go first, while the renderer still stands. The lists are emptied next, so
        // that the manager holds no deleted pointers when it releases its resources, and the base
        // class tears down last.
        for (dvFastEffect* const effect : effects_manager.effects)
            delete effect;
        effects_manager.effects.clear();
        effects_manager.retiredEffects.clear();
        effects_manager.releaseResources();
        DataRendererTest::TearDown();
    }

    static bool registered(const dvFastEffect* effect)
    {
        const auto& effects = effects_manager.effects;
        // Compares addresses only and does not look inside the effect.
        return std::find(effects.begin(), effects.end(), effect) != effects.end();
    }
};

TEST_F(EntryContrailTest, StartsOnceOnTheCockpitNodeAndStoppingLetsItRunOut)
{
    EntryContrailTree tree(false, false, true, false);
    // Started from the root, although only a1, two levels down, has the cockpit: the call must
    // find the node itself and leave the root's own pointer null.
    tree.top->startContrail();
    // The cast gives null both when no effect was started and when it is of another type, so the
    // assertion below covers both.
    auto* const trail = dynamic_cast<dvFastSmokeContrail*>(tree.nodeA1->contrailEffect);
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->contrailType, 5);
    EXPECT_EQ(trail->model, tree.nodeA1);
    EXPECT_TRUE(registered(trail));
    EXPECT_EQ(tree.top->contrailEffect, nullptr);

    // A second start must neither replace the trail nor add another, hence the count of one.
    tree.top->startContrail();
    EXPECT_EQ(tree.nodeA1->contrailEffect, trail) << "a running contrail is kept";
    EXPECT_EQ(effects_manager.effectCount(), 1);

    // Node and trail let go of each other, but the trail stays registered. The tree is destroyed
    // at the end of this test, before TearDown deletes the trail, so the trail must hold no
    // pointer to the node by then.
    tree.top->stopContrail();
    EXPECT_EQ(tree.nodeA1->contrailEffect, nullptr);
    EXPECT_TRUE(trail->stopping);
    EXPECT_EQ(trail->model, nullptr);
    EXPECT_TRUE(registered(trail)) << "the effects manager retires it once spent";
}

TEST_F(EntryContrailTest, NothingStartsWithoutACockpitOrOnAnotherRenderer)
{
    struct Case {
        const char* what;
        bool cockpit;
        bool gpuRenderer;
    };
    // Each row lacks one of the two things a contrail needs and has the other.
    const Case cases[] = {
        {"no cockpit tag", false, true},
        {"a renderer that is not the GPU one", true, false},
    };
    mesh_test::MeshTestGfx other;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EntryContrailTree tree(false, c.cockpit, false, false);
        // The cast gives both branches the common type Gfx*, which the conditional operator needs.
        renderer = c.gpuRenderer ? static_cast<Gfx*>(gfx.get()) : &other;
        tree.top->startContrail();
        // Stopping where nothing was started must do nothing.
        tree.top->stopContrail();
        // Put back before the checks, so that the tree's destruction and TearDown meet the
        // fixture's own renderer.
        renderer = gfx.get();
        EXPECT_EQ(effects_manager.effectCount(), 0);
        EXPECT_EQ(tree.nodeA->contrailEffect, nullptr);
    }
}

}  // namespace
