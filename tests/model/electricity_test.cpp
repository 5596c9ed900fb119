// A node's electricity on a clock of the test's own: how many bolts and how wide by the node's
// size, when bolts move and sparks fly, which nodes never carry it, and when drawing queues it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effects/effects_manager.h"
#include "effects/fast_effects.h"
#include "model/draw_effects.h"
#include "model/dv_model.h"
#include "model/electricity.h"
#include "model/mesh.h"
#include "render/shader_mgr.h"
#include "tests/model/mesh_test_gfx.h"

namespace {

// The time in milliseconds that nodes see. A test moves it by hand before a draw, and SetUp puts
// it back to 10000, so the times expected below count from there.
uint32_t electric_test_now = 0;

uint32_t electric_test_clock()
{
    return electric_test_now;
}

// A mesh of one right triangle of the given leg.
dvMesh* electric_test_mesh(const char* meshName, float leg)
{
    // The reference is counted here because the callers put the pointer straight into a node's
    // mesh and count none themselves.
    auto* const mesh = new dvMesh();
    mesh->addRef();
    mesh->name = meshName;
    mesh->flags = MESH_ALWAYS_DRAWN;
    const float corners[3][3] = {{0, 0, 0}, {leg, 0, 0}, {0, leg, 0}};
    for (const auto& p : corners) {
        RenderVertex& v = mesh->renderVertices.emplace_back();
        v.position[0] = p[0];
        v.position[1] = p[1];
        v.position[2] = p[2];
    }
    // The corners run counterclockwise seen from +z, yet the surface test expects the normal (0,
    // 0, -1), so changing this order would turn the expected normal round.
    mesh->indices = {0, 1, 2};
    return mesh;
}

// A node with that mesh and a box of the given diagonal.
struct ElectricNode {
    // Only boundsMax is set, and only along x. The box diagonal therefore equals the given number
    // as long as a new node's boundsMin is zero.
    ElectricNode(float diagonal, const char* meshName = "hull", float leg = 10.0f)
    {
        node.mesh = electric_test_mesh(meshName, leg);
        node.boundsMax = dvVector(diagonal, 0.0f, 0.0f);
    }
    ~ElectricNode()
    {
        // The loop runs over a copy because destroying a spark may take it out of effectList,
        // which would upset a walk over the list itself.
        for (dvFastEffect* spark : std::vector<dvFastEffect*>(node.effectList))
            effects_manager.destroyEffect(spark);
        // No pointer to a destroyed spark may be left when the node's own destructor runs after
        // this body.
        node.effectList.clear();
    }

    dvModel node;
};

class ElectricityTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Far enough from zero that a bolt may start up to 2000 ms in the past, at 8000, and still
        // have a positive start time.
        electric_test_now = 10000;
        model_effect_clock = electric_test_clock;
    }
    void TearDown() override { model_effect_clock = saved_clock; }

    // Initialised when the fixture is built, before SetUp installs the test clock, so TearDown
    // gives back the clock that was there before.
    uint32_t (*saved_clock)() = model_effect_clock;
    mesh_test::WorldStackGfx gfx;
    // Declared after gfx, so it is built after it and destroyed before it: the renderer is
    // uninstalled while the object it points to still lives.
    mesh_test::ScopedMeshRenderer installed{&gfx};
};

TEST_F(ElectricityTest, BoltCountAndWidthFollowTheBoxDiagonal)
{
    struct Case {
        float diagonal;
        int bolts;
        float width;
    };
    // The width is a fortieth of the diagonal in each row: 2000 / 40 = 50. The middle row has one
    // bolt per 1000 units, 20000 / 1000 = 20, while the small box gets 8 rather than 2 and the big
    // one 50 rather than 100, so the rows also cover both ends of the range.
    const Case cases[] = {{2000.0f, 8, 50.0f}, {20000.0f, 20, 500.0f}, {100000.0f, 50, 2500.0f}};
    for (const Case& c : cases) {
        ElectricNode n(c.diagonal);
        n.node.drawElectricity();
        EXPECT_EQ(n.node.electricityState, 1);
        EXPECT_EQ(n.node.boltCount, c.bolts) << c.diagonal;
        EXPECT_FLOAT_EQ(n.node.boltWidth, c.width) << c.diagonal;
        EXPECT_EQ(n.node.bolts.size(), static_cast<size_t>(c.bolts));
        // Each bolt has its own spark time, so the two lists must keep the same length.
        EXPECT_EQ(n.node.sparkTimes.size(), static_cast<size_t>(c.bolts));
    }
}

TEST_F(ElectricityTest, ShortBoltsMoveAfterHalfASecondThenEveryOneToTwoTenths)
{
    // The default leg of 10 makes the longest distance on the triangle 10 * sqrt(2), about 14.1
    // units. Any bolt across it is thus short, and the first end time is exactly 10000 + 500.
    ElectricNode n(2000.0f);
    n.node.drawElectricity();
    for (const ElectricBolt& bolt : n.node.bolts) {
        EXPECT_EQ(bolt.endTime, 10500) << "a bolt of at most 14 units lives the least, 500 ms";
        // The first start times are spread over the last two seconds, although the bolts all end
        // together.
        EXPECT_LE(bolt.startTime, 10000);
        EXPECT_GE(bolt.startTime, 8000);
    }
    // One millisecond before the end a draw must leave the bolts as they are.
    electric_test_now = 10499;
    n.node.drawElectricity();
    for (const ElectricBolt& bolt : n.node.bolts)
        EXPECT_EQ(bolt.endTime, 10500);
    // The end time itself already counts as over: a bolt ending at 10500 moves when drawn at
    // 10500, starts anew at that moment and from then on lives 100 to 200 ms.
    electric_test_now = 10500;
    n.node.drawElectricity();
    for (const ElectricBolt& bolt : n.node.bolts) {
        EXPECT_EQ(bolt.startTime, 10500);
        EXPECT_GE(bolt.endTime, 10500 + 100);
        EXPECT_LE(bolt.endTime, 10500 + 200);
    }
}

TEST_F(ElectricityTest, EveryBoltThrowsASparkEveryThreeMillisecondsToThreeSeconds)
{
    ElectricNode n(2000.0f);
    n.node.drawElectricity();
    // The wait is at most 3003 ms, so after a draw at 10000 the latest possible spark is due at
    // 13003.
    for (const int32_t due : n.node.sparkTimes) {
        EXPECT_GT(due, 10000);
        EXPECT_LE(due, 13003);
    }
    // The sparks are counted as a difference, so the check does not depend on what the first draw
    // left in the list.
    const size_t before = n.node.effectList.size();
    // The latest due time allowed above, so all eight bolts owe a spark whatever the random waits
    // were. The next ones then fall between 13003 + 3 and 13003 + 3003.
    electric_test_now = 13003;
    n.node.drawElectricity();
    EXPECT_EQ(n.node.effectList.size(), before + 8) << "one spark from each bolt";
    for (const int32_t due : n.node.sparkTimes) {
        EXPECT_GE(due, 13006);
        EXPECT_LE(due, 16006);
    }
}

// A node deleted while its sparks run on: the effects manager deletes them later, and they
// must not detach from the freed node then.
TEST_F(ElectricityTest, SparksOutlivingTheirNodeNoLongerReachIt)
{
    // A bare node on the heap instead of an ElectricNode, whose destructor would destroy the
    // sparks together with the node.
    auto* const node = new dvModel();
    node->mesh = electric_test_mesh("hull", 10.0f);
    node->boundsMax = dvVector(2000.0f, 0.0f, 0.0f);
    node->drawElectricity();
    electric_test_now = 13003;
    node->drawElectricity();
    // Copied before the delete, because effectList goes with the node.
    const std::vector<dvFastEffect*> sparks = node->effectList;
    ASSERT_EQ(sparks.size(), 8u);
    delete node;
    for (dvFastEffect* const spark : sparks) {
        // The node's destructor must have cleared this pointer. Otherwise destroying the spark on
        // the next line could reach into freed memory.
        EXPECT_EQ(spark->model, nullptr);
        effects_manager.destroyEffect(spark);
    }
}

TEST_F(ElectricityTest, TurretsAndMeshesWithoutVerticesNeverCarryIt)
{
    // The names differ in case and in what follows the word, so neither may matter to the match.
    for (const char* name : {"turret1", "TURRETBASE", "Turret"}) {
        ElectricNode n(2000.0f, name);
        n.node.drawElectricity();
        // The state is also -1 on a node switched on but not yet drawn, and 1 once the bolts are
        // set up; a turret does not get that far.
        EXPECT_EQ(n.node.electricityState, -1) << name;
        EXPECT_TRUE(n.node.bolts.empty()) << name;
    }
    ElectricNode empty(2000.0f);
    // The indices still name corners 0, 1 and 2, so it is the lack of vertices alone that must
    // stop the set-up.
    empty.node.mesh->renderVertices.clear();
    empty.node.drawElectricity();
    EXPECT_TRUE(empty.node.bolts.empty());
}

TEST_F(ElectricityTest, InASecondaryViewBoltsStillAdvance)
{
    gfx.currentView = 2;
    ElectricNode n(2000.0f);
    n.node.drawElectricity();
    EXPECT_EQ(n.node.boltCount, 8);
    // The moment the first bolts end, as in the main view: both the set-up and the moves must go
    // on in view 2.
    electric_test_now = 10500;
    n.node.drawElectricity();
    EXPECT_EQ(n.node.bolts[0].startTime, 10500);
}

TEST_F(ElectricityTest, SwitchingOnAgainSetsTheBoltsUpAfresh)
{
    ElectricNode n(2000.0f);
    n.node.setElectricityTree(true);
    n.node.drawElectricity();
    n.node.setElectricityTree(false);
    // The box grows tenfold while the node is off. Bolts kept from the first set-up would still
    // number 8, so the 20 expected at the end proves that they were counted again.
    n.node.boundsMax = dvVector(20000.0f, 0.0f, 0.0f);
    n.node.setElectricityTree(true);
    // Switching on resets the state only; the new bolts come with the next draw.
    EXPECT_EQ(n.node.electricityState, -1);
    n.node.drawElectricity();
    EXPECT_EQ(n.node.boltCount, 20);
}

// Switching off is at once done while no node is on: whatever came and went meanwhile, a tree
// left on must still go off, its child too, and the count of nodes on must come back.
TEST_F(ElectricityTest, SwitchingOffReachesATreeLeftOnWhateverCameAndWentMeanwhile)
{
    struct Case {
        const char* what;
        void (*meanwhile)(dvModel& root, dvModel& child);
    };
    // Each step must leave the count equal to the nodes really on. With root and child on, a step
    // that took off too many could bring it to zero, and switching off would then return at once
    // with both still lit; one that took off too few would show in the final count.
    const Case cases[] = {
        {"nothing", [](dvModel&, dvModel&) {}},
        {"another tree switched off", [](dvModel&, dvModel&) { dvModel().setElectricityTree(false); }},
        {"the tree switched on again", [](dvModel& root, dvModel&) { root.setElectricityTree(true); }},
        {"the child switched off and on", [](dvModel&, dvModel& child) {
             child.setElectricityTree(false);
             child.setElectricityTree(true);
         }},
        {"a node never on deleted", [](dvModel&, dvModel&) { delete new dvModel(); }},
        {"another node on deleted", [](dvModel&, dvModel&) {
             auto* const other = new dvModel();
             other->setElectricityTree(true);
             delete other;
         }},
        {"the tree cloned, clone deleted", [](dvModel& root, dvModel&) { delete new dvModel(root); }},
    };
    for (const Case& c : cases) {
        // Taken before the tree exists, so nodes left on elsewhere do not disturb the comparison.
        const int before = dvModel::electrifiedNodeCount();
        {
            dvModel root;
            dvModel child;
            root.attachChild(&child);
            root.setElectricityTree(true);
            c.meanwhile(root, child);
            root.setElectricityTree(false);
            EXPECT_FALSE(root.electricity) << c.what;
            EXPECT_FALSE(child.electricity) << c.what;
            // Both nodes are locals and the child is destroyed first, so it must leave the tree
            // before the scope ends or the root would keep a pointer to a dead node.
            root.detachChild(&child);
        }
        EXPECT_EQ(dvModel::electrifiedNodeCount(), before) << c.what;
    }
}

TEST_F(ElectricityTest, SurfacePointsLieOnAFaceWithItsNormal)
{
    ElectricNode n(2000.0f, "hull", 1.0f);
    // The points are random, hence many draws. With legs of 1 the triangle is the area where x and
    // y are at least 0 and x + y is at most 1; the small allowance is for float rounding.
    for (int i = 0; i < 200; ++i) {
        dvVector normal;
        const dvVector p = n.node.randomSurfacePoint(&normal);
        EXPECT_FLOAT_EQ(p.z, 0.0f);
        EXPECT_GE(p.x, 0.0f);
        EXPECT_GE(p.y, 0.0f);
        EXPECT_LE(p.x + p.y, 1.0f + 1e-6f);
        EXPECT_FLOAT_EQ(normal.z, -1.0f);
    }
    // Corners that name no vertex, or no face at all: the origin.
    n.node.mesh->indices = {0, 1, 7};
    // Index 7 lies beyond the three vertices. A null normal means that the caller does not want
    // one.
    EXPECT_FLOAT_EQ(n.node.randomSurfacePoint(nullptr).length(), 0.0f);
    n.node.mesh->indices.clear();
    EXPECT_FLOAT_EQ(n.node.randomSurfacePoint(nullptr).length(), 0.0f);
}

// At namespace scope because the hook below is a lambda without captures and could not reach a
// local list.
std::vector<void*> electric_queued;

TEST_F(ElectricityTest, DrawingQueuesAnUnskinnedElectricNodeInTheMainViewOnly)
{
    const ShaderMgrHooks saved = shader_mgr_hooks;
    shader_mgr_hooks.effects_queue_model = [](void* model, const dvMatrix&) { electric_queued.push_back(model); };
    struct Case {
        bool electricity;
        int view;
        bool skinned;
        bool queued;
    };
    // The first row meets all three conditions, and each other row breaks just one of them, so a
    // failure points to the condition at fault.
    const Case cases[] = {
        {true, 0, false, true},
        {false, 0, false, false},
        {true, 1, false, false},
        {true, 0, true, false},
    };
    for (const Case& c : cases) {
        electric_queued.clear();
        ElectricNode n(2000.0f);
        n.node.electricity = c.electricity;
        n.node.skinned = c.skinned;
        gfx.currentView = c.view;
        n.node.draw(true, true, 0.0f, true, true);
        // The node dies at the end of this pass, so nothing queued by the draw may stay behind and
        // refer to it.
        ShaderMgr::instance()->renderQueue.clear();
        EXPECT_EQ(electric_queued.size(), c.queued ? 1u : 0u) << c.electricity << c.view << c.skinned;
    }
    shader_mgr_hooks = saved;
}

}  // namespace
