// The effects manager: its list of effects through a frame, its resources, and what a device
// loss and a missing file leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "effects/contrails.h"
#include "effects/effects_manager.h"
#include "effects/explosions.h"
#include "effects/fast_effects.h"
#include "effects/shader_particles.h"
#include "fast_effects_fixture.h"
#include "model/dv_model.h"
#include "model/mesh.h"
#include "model/space_phenomena.h"
#include "render/shader_program.h"
#include "support/allocation_watch.h"

namespace effects_test {
namespace {

// Counts its calls; retires itself (twice) at the update given.
class ProbeEffect final : public dvFastEffect {
public:
    // The counters live in the test and not in the probe, so that the deletions can still be read
    // once the manager has deleted the probe.
    struct Counts {
        int renders = 0;
        int deleted = 0;
    };
    explicit ProbeEffect(Counts* counts) : counts_(counts) {}
    ~ProbeEffect() override { ++counts_->deleted; }
    // Each call adds one step before the comparison, so the size is at least 1 there and the
    // default retireAt of -1 never matches. With retireAt = 1 the first update retires the probe,
    // and the second call in a row checks that a repeated request does not lead to a second
    // delete.
    void update(float dt) override
    {
        steps.push_back(dt);
        if (static_cast<int>(steps.size()) == retireAt) {
            effects_manager.retireEffect(this);
            effects_manager.retireEffect(this);
        }
    }
    void render() override { ++counts_->renders; }

    std::vector<float> steps;
    int retireAt = -1;

private:
    Counts* counts_;
};

using EffectsManagerTest = FastEffectsTest;

TEST_F(EffectsManagerTest, AnEffectAddedTwiceIsDrivenTwiceAndOneRemovalTakesBoth)
{
    ProbeEffect::Counts counts;
    // This probe is on the stack. The fixture's TearDown deletes whatever is still in the
    // manager's list, so the probe has to be removed before the test ends.
    ProbeEffect probe(&counts);
    effects_manager.addEffect(&probe);
    effects_manager.addEffect(&probe);
    effects_manager.frame();
    EXPECT_EQ(probe.steps.size(), 2u);
    EXPECT_EQ(counts.renders, 2);
    effects_manager.removeEffect(&probe);
    // Two entries were added and one call was made, so a count of 0 shows that removal goes by the
    // pointer and does not stop at the first match.
    EXPECT_EQ(effects_manager.effectCount(), 0);
    effects_manager.removeEffect(&probe);  // not registered: nothing happens
}

TEST_F(EffectsManagerTest, AnEffectRetiredInItsUpdateIsRenderedThenDeletedOnce)
{
    ProbeEffect::Counts counts;
    // On the heap, because the manager deletes a retired effect itself; the counters are declared
    // first and outlive it.
    auto* const probe = new ProbeEffect(&counts);
    probe->retireAt = 1;
    effects_manager.addEffect(probe);
    // One call covers the whole sequence: the update retires the probe, the render still reaches
    // it, and the retired list is emptied at the end.
    effects_manager.frame();
    EXPECT_EQ(counts.renders, 1) << "still rendered in the frame it retired";
    EXPECT_EQ(counts.deleted, 1) << "retired twice, deleted once";
    EXPECT_EQ(effects_manager.effectCount(), 0);
    EXPECT_TRUE(effects_manager.retiredEffects.empty());
}

TEST_F(EffectsManagerTest, TheFirstFramePassesNoTimeAndTwoFramesSplitTheElapsedTime)
{
    ProbeEffect::Counts counts;
    ProbeEffect probe(&counts);
    effects_manager.addEffect(&probe);
    // The fixture has set effects_frame_time to -1, so this frame has no earlier time to measure
    // from and passes a step of 0.
    effects_manager.frame();
    at(10030);
    effects_manager.frame();  // the HUD's second view in the same displayed frame
    at(10050);
    effects_manager.frame();
    ASSERT_EQ(probe.steps.size(), 3u);
    EXPECT_EQ(probe.steps[0], 0.0f);
    // From 10000 to 10050 ms is 0.05 s. Only the sum of the two later steps is checked, so the
    // test does not fix how they share it.
    EXPECT_FLOAT_EQ(probe.steps[1] + probe.steps[2], 0.05f);
    effects_manager.removeEffect(&probe);
}

TEST_F(EffectsManagerTest, SharedGeometryHasItsCounts)
{
    struct Case {
        int32_t buffer;
        bool vertices;
        int count;
    };
    const EffectsManager& m = effects_manager;
    // The particle counts fit together as quads: 40000 vertices at 4 each and 60000 indices at 6
    // each both give 10000. The reversed index buffer has to be as long as the forward one.
    const Case cases[] = {
        {m.beamVertexBuffer, true, 24},
        {m.beamIndexBuffer, false, 36},
        {m.sphereVertexBuffer, true, 2116},
        {m.sphereIndexBuffer, false, 4050},
        {m.particleVertexBuffer, true, 40000},
        {m.particleIndexBuffer, false, 60000},
        {m.particleIndexBufferReversed, false, 60000},
    };
    for (const Case& c : cases) {
        // A negative handle means that no buffer was made, so this has to stop the test before the
        // handle is used to look up a count.
        ASSERT_GE(c.buffer, 0);
        EXPECT_EQ(c.vertices ? gfx->vertexBufferCount(c.buffer) : gfx->indexBufferCount(c.buffer), c.count);
    }
    EXPECT_EQ(m.sphereVertexCount, 2116);
    EXPECT_EQ(m.sphereIndexCount, 4050);
}

// The files are missing here: each is reported on its own line and nothing after it is skipped.
TEST_F(EffectsManagerTest, AMissingTextureIsLoggedAndTheRestStillLoads)
{
    // SetUp has already loaded everything and a repeated load does nothing, so the resources must
    // go first. The log watch is made before the load so that it sees the messages.
    effects_manager.releaseResources();
    render_test::LogWatch log;
    effects_manager.loadResources();
    for (const char* line : {"Couldn't load hspace.png!\n", "Couldn't load hjFlare.dds!\n", "Couldn't load bolt.png!\n"})
        EXPECT_TRUE(log.has(line)) << line;
    // A texture that is missing leaves the handle -1, while the buffers, the render target and the
    // programs below must still be there.
    EXPECT_EQ(effects_manager.hspaceTexture, -1);
    EXPECT_GE(effects_manager.particleVertexBuffer, 0);
    EXPECT_GE(effects_manager.screenCopyTarget, 0);
    for (ShaderProgram* const program : {effects_manager.particleProgram, effects_manager.screenProgram,
             effects_manager.laserProgram, effects_manager.flareProgram, effects_manager.shieldProgram,
             effects_manager.tunnelProgram, effects_manager.cloakProgram, effects_manager.hyperjumpShipProgram})
        EXPECT_NE(program->effect(), nullptr);
}

TEST_F(EffectsManagerTest, ResourcesLoadOncePerRunAndAgainAfterADeviceLoss)
{
    ShaderProgram* const first = effects_manager.particleProgram;
    effects_manager.loadResources();
    EXPECT_EQ(effects_manager.particleProgram, first) << "a second start-up call loads nothing";
    // Any value other than -1 would do: it shows below that the reload resets the blur frame.
    effects_manager.screenBlurFrame = 4;
    // Besides clearing the pointers and handles, this must let loadResources run again, which it
    // would otherwise skip as in the call above.
    effects_manager.releaseDeviceObjects();
    EXPECT_EQ(effects_manager.particleProgram, nullptr);
    EXPECT_EQ(effects_manager.particleVertexBuffer, -1);
    effects_manager.loadResources();
    // Only non-null is checked and not a difference from the first pointer, as a new program may
    // be given the same address as the deleted one.
    EXPECT_NE(effects_manager.particleProgram, nullptr);
    EXPECT_GE(effects_manager.sphereIndexBuffer, 0);
    EXPECT_EQ(effects_manager.screenBlurFrame, -1);
}

// A node queued by the model drawing has its electricity drawn in the next frame at the queued
// matrix, with the view at identity; the queue lives for that frame only.
TEST_F(EffectsManagerTest, AQueuedNodesElectricityIsDrawnInTheNextFrameOnly)
{
    dvModel node;
    auto* const mesh = new dvMesh();
    mesh->addRef();
    mesh->name = "hull";
    // The hull is a single triangle, the smallest mesh that has a surface.
    for (const std::array<float, 3>& corner : {std::array{0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, {0.0f, 10.0f, 0.0f}}) {
        RenderVertex& v = mesh->renderVertices.emplace_back();
        std::copy(corner.begin(), corner.end(), v.position);
    }
    mesh->indices = {0, 1, 2};
    node.mesh = mesh;
    node.boundsMax = dvVector(2000.0f, 0.0f, 0.0f);
    node.setElectricityTree(true);
    dvMatrix placed;
    // Three different values, so that the 5 read back below can only be the x translation; with
    // the view at identity nothing is added to it.
    placed.setTranslation(dvVector(5.0f, 6.0f, 7.0f));
    effects_manager.queueModel(&node, placed);
    effects_manager.frame();
    EXPECT_EQ(node.electricityState, 1);
    EXPECT_TRUE(effects_manager.queuedModels.empty());
    EXPECT_FLOAT_EQ(value(effects_manager.particleProgram, "contrailSize"), 50.0f);
    EXPECT_FLOAT_EQ(value(effects_manager.particleProgram, "world_view_matrix", 3), 5.0f) << "the queued matrix alone";
    // Each bolt's quad takes 4 vertices and 2 triangles, so 8 bolts give the 32 vertices and 16
    // triangles of this one call.
    EXPECT_EQ(calls("draw_indexed_primitive"), std::vector<std::string>{"draw_indexed_primitive 4 0 0 32 0 16"})
        << "one quad for each of the 8 bolts";
    // Without this the first frame's draw would still be in the record and the check for an empty
    // list would fail.
    recorder()->clear_calls();
    effects_manager.frame();
    EXPECT_TRUE(calls("draw_indexed_primitive").empty());
}

// Every node of a jump gate's clone glows with the gate's particles, registered to be drawn.
TEST_F(EffectsManagerTest, AJumpGatesCloneGlows)
{
    // The name is matched without regard to case but as a whole: JUMPER begins with the right
    // letters and still gets no glow.
    for (const char* name : {"JUMP", "jump", "JUMPER"}) {
        dvModel gate;
        gate.name = name;
        // The glow comes from copying the model; the test adds no effect itself.
        const dvModel clone(gate);
        const bool gateGlows = std::string_view(name).size() == 4;
        ASSERT_EQ(clone.effectList.size(), gateGlows ? 1u : 0u) << name;
        if (gateGlows) {
            EXPECT_NE(dynamic_cast<dvFastJumpGateFX*>(clone.effectList[0]), nullptr);
            EXPECT_EQ(effects_manager.effects, clone.effectList);
            // The comparison above takes in the manager's whole list, so this glow has to be gone
            // before the next name is tried.
            effects_manager.destroyEffect(clone.effectList[0]);
        }
    }
}

// A device loss lets the phenomena's buffers go; the reset makes them again.
TEST_F(EffectsManagerTest, PhenomenaFollowTheDevicesLossAndReset)
{
    // The test never hands the hole to the manager, yet the two calls below must reach its
    // buffers.
    SpacePhenomenon hole(phenomenon_black_hole);
    ASSERT_GE(hole.vertexBuffer, 0);
    effects_manager.releaseDeviceObjects();
    EXPECT_EQ(hole.vertexBuffer, -1);
    EXPECT_EQ(hole.indexBuffer, -1);
    effects_manager.reloadDeviceObjects();
    EXPECT_GE(hole.vertexBuffer, 0);
    EXPECT_GE(hole.indexBuffer, 0);
}

TEST_F(EffectsManagerTest, EveryDemoTechniqueBuildsOnTheDevice)
{
    struct Case {
        ShaderProgram* program;
        std::vector<const char*> techniques;
    };
    const EffectsManager& m = effects_manager;
    // A technique name is looked up within its own program: Lightning and BlurFactor each appear
    // under two programs and have to be found in both.
    const Case cases[] = {
        {m.particleProgram,
            {"Default", "Weather", "SmokeGrenade", "Blackhole", "Transporter", "JumpGate", "Impact", "ArmorImpact",
                "SmokeContrail", "SmokeContrailMissile", "Glow", "LaserFlare", "LaserContrail", "SmokeExplosion",
                "Shockwave", "AnimFlare", "Lightning"}},
        {m.flareProgram, {"SunFlare", "Flares", "Streak"}},
        {m.screenProgram, {"TCOffset", "FSBlur", "Blit", "Blur", "Overlay"}},
        {m.tunnelProgram, {"BlurFactor"}},
        {m.shieldProgram, {"Lightning", "BlurFactor"}},
        {m.cloakProgram, {"Cloak", "HJump"}},
        {m.skyProgram, {"Skybox"}},
    };
    for (const Case& c : cases) {
        // The program and its effect are checked first, since the loop over the techniques goes
        // through both pointers.
        ASSERT_NE(c.program, nullptr);
        ASSERT_NE(c.program->effect(), nullptr);
        for (const char* const technique : c.techniques)
            EXPECT_EQ(c.program->effect()->set_technique(technique), platform::gpu::ok) << technique;
    }
}

// What a fight fills the manager with: a full particle effect, contrails running round a circle
// and explosions in their bursts. Once warm, a frame of theirs draws without touching the heap.
TEST_F(EffectsManagerTest, AWarmFrameOfParticlesContrailsAndExplosionsAllocatesNothing)
{
    if (!test_support::watching_allocations())
        GTEST_SKIP() << "allocations are not counted in this build";
    explosion_defs = read_explosion_defs("[explosions]\n:blast\nflare.dds,3\nshockwave.dds\n");
    auto* const particles = new dvFastParticles(EffectsManager::max_particles);
    particles->lifetime = 2.0f;
    particles->eternal = true;
    effects_manager.addEffect(particles);
    std::vector<dvFastLaserContrail*> trails;
    for (int i = 0; i < 4; ++i) {
        // The manager's list holds these raw pointers, and the fixture's TearDown deletes those
        // still in it at the end.
        trails.push_back(new dvFastLaserContrail(nullptr, nullptr, nullptr, nullptr));
        effects_manager.addEffect(trails.back());
    }
    for (int i = 0; i < 2; ++i)
        effects_manager.addEffect(new dvFastComplexExplosion(false, nullptr, "BLAST"));
    // Starts at the fixture's clock time. Each frame moves it on by 16 ms, so the 300 warm-up
    // frames pass 4.8 s of effect time.
    uint64_t now = 10000;
    const auto frame = [&] {
        now += 16;
        at(now);
        for (size_t i = 0; i < trails.size(); ++i) {
            // Adding i radians keeps the trails apart on their circle of radius 10. A frame turns
            // them by 16 x 0.002 = 0.032 radians, about 0.32 units along the circle, so they keep
            // moving.
            const float angle = static_cast<float>(now) * 0.002f + static_cast<float>(i);
            dvMatrix world;
            world.setTranslation(dvVector(std::cos(angle) * 10.0f, std::sin(angle) * 10.0f, 40.0f));
            // The trail takes its place from the renderer's world matrix, so the matrix must be
            // set before each capture.
            renderer->setWorldMatrix(world);
            trails[i]->captureTransform();
        }
        // Puts the world back to identity, so that the last trail's place is not left set while
        // the effects are drawn.
        renderer->setWorldMatrix(dvMatrix());
        effects_manager.frame();
    };
    // Past the trails' full length and into the explosions' bursts.
    for (int i = 0; i < 300; ++i)
        frame();
    // Keeping a record of the calls would itself use the heap and spoil the count. The recorder's
    // draw counter goes on without it.
    recorder()->set_recording(false);
    const uint32_t drawsBefore = recorder()->draw_calls();
    const long before = test_support::allocations_on_this_thread();
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(test_support::allocations_on_this_thread() - before, 0);
    // Guards against a pass in which nothing was drawn: 3 frames x (1 particle effect + 4 trails)
    // = 15, and the total must be above that.
    EXPECT_GT(recorder()->draw_calls() - drawsBefore, 3u * (1 + trails.size())) << "the effects drew";
    // The definitions are global and the fixture does not clear them, so they would otherwise stay
    // for later tests.
    explosion_defs.clear();
}

}  // namespace
}  // namespace effects_test
