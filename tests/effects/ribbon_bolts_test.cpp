// Electric bolts and lightning on the recording renderer, with seeded draws and the fake effect
// clock: the trees they grow, their ribbons and buffers, how long they live, and the cap that
// keeps a tree within what its 16-bit indices address.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/random.h"
#include "effects/electric_bolt.h"
#include "effects/lightning.h"
#include "effects/particle_system_list.h"
#include "effects/sfx_params.h"
#include "platform/gpu/cpu_resources.h"
#include "platform/gpu/device_types.h"
#include "platform/sys/effect_clock.h"
#include "render/gfx.h"
#include "render/render_fixture.h"

namespace {

namespace gpu = platform::gpu;

constexpr int bolt_type = 10;
constexpr int lightning_type = 19;

class RibbonBoltsTest : public render_test::RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(createRenderer());
        renderer = gfx.get();
        sfx_param_tree.clear();
        game_srand(99);
        // The clock stands at 20000 milliseconds until a test moves it, so lifetimes can be
        // checked to the millisecond.
        platform::effect_clock_fake(20000);
    }

    void TearDown() override
    {
        // The fake clock is global and would stay frozen for the tests that follow.
        platform::effect_clock_real();
        sfx_param_tree.clear();
        renderer = nullptr;
        RendererTest::TearDown();
    }

    static std::unique_ptr<dvElectricity> bolt(ElectricityParams params)
    {
        // The pointer is to a parameter that dies on return. Tests read made->params later, so the
        // constructor has to copy the settings.
        return std::make_unique<dvElectricity>(dvVector(0, 0, 0), &params, 0, "", bolt_type);
    }

    static std::unique_ptr<dvLightning> lightning(const dvVector& at, const LightningParams& params)
    {
        return std::make_unique<dvLightning>(at, &params, 0, "", lightning_type);
    }

    // The weather's storm bolt.
    static LightningParams storm()
    {
        LightningParams params;
        params.halfWidth = 15.0f;
        params.lifeTime = 0.1f;
        params.segmentMin = 100.0f;
        params.segmentMax = 300.0f;
        return params;
    }

    // Marks the nodes that another node names as its parent. What stays unmarked is the tip of a
    // chain. A negative parent is a root and marks nothing.
    static std::vector<bool> hasChildren(const RibbonTree& tree)
    {
        std::vector<bool> parents(tree.nodes.size(), false);
        for (const RibbonNode& node : tree.nodes) {
            if (node.parent >= 0)
                parents[static_cast<size_t>(node.parent)] = true;
        }
        return parents;
    }
};

TEST_F(RibbonBoltsTest, TheMainLineRunsFromTheEmitterToTheEndThroughItsInnerNodes)
{
    struct Case {
        int32_t subDivs;
        int nodes;
        int vertices;
        int indices;
    };
    // Eight inner nodes and two ends make 10 nodes and 9 segments, at 4 vertices and 6 indices
    // each: 36 and 54. A negative count is taken as zero, which leaves one straight segment.
    for (const Case c : {Case{8, 10, 36, 54}, Case{0, 2, 4, 6}, Case{-3, 2, 4, 6}}) {
        ElectricityParams params;
        params.endPoint = dvVector(0, 90, 0);
        params.mainSubDivs = c.subDivs;
        params.maxTreeDepth = 0;  // no side branches, whatever the draws
        const auto made = bolt(params);
        made->buildBolt();
        const RibbonTree& tree = made->bolt;
        ASSERT_EQ(static_cast<int>(tree.nodes.size()), c.nodes) << c.subDivs;
        EXPECT_EQ(tree.vertexCount, c.vertices) << c.subDivs;
        EXPECT_EQ(tree.indexCount, c.indices) << c.subDivs;
        EXPECT_EQ(tree.nodes.front().restPosition.y, 0.0f) << c.subDivs;
        EXPECT_EQ(tree.nodes.back().restPosition.y, 90.0f) << c.subDivs;
        // Inner node i sits within the spread of its tenth of the line.
        for (int i = 1; i + 1 < c.nodes; ++i) {
            // The 9 segments share 90 units, so node 3 is expected at y = 30, give or take 2. The
            // small excess allows for rounding.
            EXPECT_NEAR(tree.nodes[static_cast<size_t>(i)].restPosition.y, 10.0f * static_cast<float>(i), 2.0001f) << i;
        }
    }
}

TEST_F(RibbonBoltsTest, ABoltFadesByAFixedStepPerUpdateAndScrollsItsTexture)
{
    ElectricityParams params;
    params.animate = false;
    params.endPoint = dvVector(10, 0, 0);
    const auto made = bolt(params);
    EXPECT_TRUE(made->update());
    // The clock stands still here, so the fading depends on the number of updates and not on time.
    EXPECT_EQ(made->params.startAlpha, 105.0f);
    made->buildBolt();
    // This is a copy, because the next buildBolt works on the same nodes. Without animation it has
    // to leave them where they are, so the positions can be compared exactly.
    const std::vector<RibbonNode> shape = made->bolt.nodes;
    EXPECT_FALSE(made->update());
    EXPECT_EQ(made->scroll, 2.0f);
    made->buildBolt();
    for (size_t i = 0; i < shape.size(); ++i) {
        EXPECT_EQ(made->bolt.nodes[i].position.x, shape[i].position.x) << i;
    }
}

TEST_F(RibbonBoltsTest, AnAnimatedBoltTremblesAboutWhereItsNodesWereMade)
{
    ElectricityParams params;
    params.endPoint = dvVector(40, 0, 0);
    const auto made = bolt(params);
    made->buildBolt();
    // The second build moves a tree that has already been grown. The distance from the rest
    // position is still 0.5 afterwards, so the trembling does not add up from one build to the
    // next.
    made->buildBolt();
    bool moved = false;
    for (const RibbonNode& node : made->bolt.nodes) {
        const dvVector off = node.position - node.restPosition;
        EXPECT_NEAR(off.length(), 0.5f, 1e-4f);
        moved = moved || off.lengthSquared() > 0.0f;
    }
    EXPECT_TRUE(moved);
}

TEST_F(RibbonBoltsTest, TreesStopGrowingAtTheirCap)
{
    ElectricityParams endless;
    endless.mainSubDivs = 1000000;
    endless.maxTreeDepth = 1000000;
    endless.endPoint = dvVector(0, 0, 5000);
    const auto made = bolt(endless);
    made->buildBolt();
    EXPECT_EQ(static_cast<int>(made->bolt.nodes.size()), RibbonTree::max_nodes);
    // Each node but the root closes one segment to its parent, and a segment has 4 vertices.
    EXPECT_EQ(made->bolt.vertexCount, 4 * (RibbonTree::max_nodes - 1));
    // The main line still ends at the end point.
    bool ends = false;
    // The end point need not be the last node once side branches exist, so all nodes are searched.
    for (const RibbonNode& node : made->bolt.nodes)
        ends = ends || node.restPosition.z == 5000.0f;
    EXPECT_TRUE(ends);

    // A storm grown from 5,000 units up.
    const auto high = lightning(dvVector(0, 5000, 0), storm());
    high->submitSprites();
    // A storm may reach the ground before the cap, so this is an upper bound and not an exact
    // count.
    EXPECT_LE(static_cast<int>(high->bolt.nodes.size()), RibbonTree::max_nodes);
    EXPECT_GT(high->bolt.vertexCount, 0);
}

TEST_F(RibbonBoltsTest, ASegmentAlongTheDepthAxisIsWidenedAcrossIt)
{
    ElectricityParams params;
    params.mainSubDivs = 0;
    params.animate = false;
    // The segment runs straight into the depth of the picture, where its own direction gives no
    // sideways to widen it. It must still get its full width of 2, here along x.
    params.endPoint = dvVector(0, 0, 30);
    const auto made = bolt(params);
    made->buildBolt();
    ASSERT_EQ(made->bolt.vertexCount, 4);
    const auto* const quad = reinterpret_cast<const ParticleQuadVertex*>(
        static_cast<const gpu::CpuVertexBuffer*>(made->bolt.vertexBuffer)->bytes());
    EXPECT_FLOAT_EQ(quad[1].x - quad[0].x, 2.0f);
    EXPECT_EQ(quad[0].y, 0.0f);
}

TEST_F(RibbonBoltsTest, EveryChainOfAStormBoltReachesTheGroundAndTheBoltLivesATenthOfASecond)
{
    const auto made = lightning(dvVector(-50, 1000, 900), storm());
    EXPECT_TRUE(made->update());
    made->submitSprites();
    const RibbonTree& tree = made->bolt;
    // With segments of at most 300 units, three cover no more than 900 of the 1000 units down, so
    // four segments and five nodes are the least.
    ASSERT_GT(tree.nodes.size(), 4u);
    const std::vector<bool> parents = hasChildren(tree);
    for (size_t i = 0; i < tree.nodes.size(); ++i) {
        // A chain ends with the first node at or below the ground, so tips lie at 0 or lower and
        // nodes with children lie above it.
        if (!parents[i]) {
            EXPECT_LE(tree.nodes[i].position.y, 0.0f) << i;
        } else {
            EXPECT_GT(tree.nodes[i].position.y, 0.0f) << i;
        }
    }
    // The lifetime of 0.1 seconds is inclusive: the bolt is alive at an age of exactly 100
    // milliseconds and ends at 101.
    platform::effect_clock_fake(20100);
    EXPECT_TRUE(made->update());
    platform::effect_clock_fake(20101);
    EXPECT_FALSE(made->update());
}

TEST_F(RibbonBoltsTest, LightningStartingOnTheGroundMakesNoBuffersAndStillDies)
{
    LightningParams params;
    params.groundHeight = 10.0f;
    params.lifeTime = 0.5f;
    // The start is level with the ground height of 10, so the tree is a lone root without a
    // segment, and there is nothing to put into a buffer.
    const auto made = lightning(dvVector(0, 10, 0), params);
    EXPECT_TRUE(made->update());
    made->submitSprites();
    EXPECT_EQ(made->bolt.nodes.size(), 1u);
    EXPECT_EQ(made->bolt.vertexBuffer, nullptr);
    EXPECT_TRUE(calls("create_vertex_buffer").empty());
    made->drawDirect();
    EXPECT_TRUE(calls("draw_indexed_primitive").empty());
    // The life runs on the clock even when nothing was grown, so the bolt does not linger: 501
    // milliseconds are past its 0.5 seconds.
    platform::effect_clock_fake(20501);
    EXPECT_FALSE(made->update());
}

TEST_F(RibbonBoltsTest, LightningDrawsAdditivelyAndPutsTheStatesBack)
{
    const auto made = lightning(dvVector(0, 100, 0), LightningParams());
    made->submitSprites();
    gfx->setState(RS_SRCBLEND, gpu::blend_src_alpha);
    gfx->setState(RS_DESTBLEND, gpu::blend_inv_src_alpha);
    // The alpha-blend states are sent before the record is cleared, so the switch to additive
    // blending has to appear as a new call during the draw.
    gfx->applyRenderStates();
    recorder()->clear_calls();
    made->drawDirect();
    ASSERT_EQ(calls("draw_indexed_primitive").size(), 1u);
    EXPECT_NE(indexOf("set_render_state 20 2"), -1);  // destination blend one
    EXPECT_EQ(gfx->stateEntry(RS_SRCBLEND).wanted, static_cast<int>(gpu::blend_src_alpha));
    EXPECT_EQ(gfx->stateEntry(RS_DESTBLEND).wanted, static_cast<int>(gpu::blend_inv_src_alpha));
}

TEST_F(RibbonBoltsTest, ABufferTheDeviceRefusesIsNeitherLockedNorDrawnAndAResetKeepsTheIndices)
{
    ElectricityParams params;
    params.endPoint = dvVector(30, 0, 0);
    const auto made = bolt(params);
    recorder()->fail_next_create(gpu::err_out_of_video_memory);
    made->buildBolt();
    // A count of zero is what tells the draw that there is nothing to show after a refusal. The
    // next build tries again without further help.
    EXPECT_EQ(made->bolt.vertexCount, 0);
    made->drawDirect();
    EXPECT_TRUE(calls("draw_indexed_primitive").empty());

    made->buildBolt();
    ASSERT_GT(made->bolt.vertexCount, 0);
    made->releaseDeviceResources();
    EXPECT_EQ(made->bolt.vertexBuffer, nullptr);
    made->buildBolt();
    EXPECT_NE(made->bolt.vertexBuffer, nullptr);
    // The builds before and after the release share one index buffer: the release gives up the
    // vertex buffer alone.
    EXPECT_EQ(calls("create_index_buffer").size(), 1u);
    made->drawDirect();
    EXPECT_EQ(calls("draw_indexed_primitive").size(), 1u);
}

TEST_F(RibbonBoltsTest, BoltSettingsSaveAndLoadBackAndTheShapeIsGrownAgain)
{
    ElectricityParams params;
    params.maxTreeDepth = 3;
    params.mainSubDivs = 2;
    params.animate = false;
    params.animStrength = 1.25f;
    params.animateEnd = false;
    const auto saved = bolt(params);
    ASSERT_EQ(saved->saveParams("pylon", "arc"), 0);

    const auto loaded = bolt(ElectricityParams());
    // The shape is grown before the load, so an empty tree afterwards shows that the load threw it
    // away. The next build then grows one from the new settings.
    loaded->buildBolt();
    ASSERT_FALSE(loaded->bolt.empty());
    ASSERT_EQ(loaded->loadParams("pylon", "arc"), 0);
    EXPECT_TRUE(loaded->bolt.empty());
    EXPECT_EQ(loaded->params.maxTreeDepth, 3);
    EXPECT_EQ(loaded->params.mainSubDivs, 2);
    EXPECT_FALSE(loaded->params.animate);
    EXPECT_EQ(loaded->params.animStrength, 1.25f);
    EXPECT_FALSE(loaded->params.animateEnd);
    // A section that was not saved is reported with -1.
    EXPECT_EQ(loaded->loadParams("pylon", "none"), -1);
}

}  // namespace
