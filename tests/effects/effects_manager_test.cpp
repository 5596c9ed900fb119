// The effects manager: its list of effects through a frame, its resources, and what a device
// loss and a missing file leave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/effects_manager.h"
#include "effects/fast_effects.h"
#include "fast_effects_fixture.h"
#include "render/shader_program.h"

namespace effects_test {
namespace {

// Counts its calls; retires itself (twice) at the update given.
class ProbeEffect final : public dvFastEffect {
public:
    struct Counts {
        int renders = 0;
        int deleted = 0;
    };
    explicit ProbeEffect(Counts* counts) : counts_(counts) {}
    ~ProbeEffect() override { ++counts_->deleted; }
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
    ProbeEffect probe(&counts);
    effects_manager.addEffect(&probe);
    effects_manager.addEffect(&probe);
    effects_manager.frame();
    EXPECT_EQ(probe.steps.size(), 2u);
    EXPECT_EQ(counts.renders, 2);
    effects_manager.removeEffect(&probe);
    EXPECT_EQ(effects_manager.effectCount(), 0);
    effects_manager.removeEffect(&probe);  // not registered: nothing happens
}

TEST_F(EffectsManagerTest, AnEffectRetiredInItsUpdateIsRenderedThenDeletedOnce)
{
    ProbeEffect::Counts counts;
    auto* const probe = new ProbeEffect(&counts);
    probe->retireAt = 1;
    effects_manager.addEffect(probe);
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
    effects_manager.frame();
    at(10030);
    effects_manager.frame();  // the HUD's second view in the same displayed frame
    at(10050);
    effects_manager.frame();
    ASSERT_EQ(probe.steps.size(), 3u);
    EXPECT_EQ(probe.steps[0], 0.0f);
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
        ASSERT_GE(c.buffer, 0);
        EXPECT_EQ(c.vertices ? gfx->vertexBufferCount(c.buffer) : gfx->indexBufferCount(c.buffer), c.count);
    }
    EXPECT_EQ(m.sphereVertexCount, 2116);
    EXPECT_EQ(m.sphereIndexCount, 4050);
}

// The files are missing here: each is reported on its own line and nothing after it is skipped.
TEST_F(EffectsManagerTest, AMissingTextureIsLoggedAndTheRestStillLoads)
{
    effects_manager.releaseResources();
    render_test::LogWatch log;
    effects_manager.loadResources();
    for (const char* line : {"Couldn't load hspace.png!\n", "Couldn't load hjFlare.dds!\n", "Couldn't load bolt.png!\n"})
        EXPECT_TRUE(log.has(line)) << line;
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
    effects_manager.screenBlurFrame = 4;
    effects_manager.releaseDeviceObjects();
    EXPECT_EQ(effects_manager.particleProgram, nullptr);
    EXPECT_EQ(effects_manager.particleVertexBuffer, -1);
    effects_manager.loadResources();
    EXPECT_NE(effects_manager.particleProgram, nullptr);
    EXPECT_GE(effects_manager.sphereIndexBuffer, 0);
    EXPECT_EQ(effects_manager.screenBlurFrame, -1);
}

TEST_F(EffectsManagerTest, EveryDemoTechniqueBuildsOnTheDevice)
{
    struct Case {
        ShaderProgram* program;
        std::vector<const char*> techniques;
    };
    const EffectsManager& m = effects_manager;
    const Case cases[] = {
        {m.particleProgram,
            {"Default", "Weather", "SmokeGrenade", "Blackhole", "Transporter", "JumpGate", "Impact", "ArmorImpact",
                "SmokeContrail", "SmokeContrailMissile", "Glow", "LaserFlare", "LaserContrail", "SmokeExplosion",
                "Shockwave", "AnimFlare"}},
        {m.flareProgram, {"SunFlare", "Flares", "Streak"}},
        {m.screenProgram, {"TCOffset", "FSBlur", "Blit", "Blur", "Overlay"}},
        {m.tunnelProgram, {"BlurFactor"}},
        {m.shieldProgram, {"Lightning", "BlurFactor"}},
        {m.cloakProgram, {"Cloak", "HJump"}},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.program->effect(), nullptr);
        for (const char* const technique : c.techniques)
            EXPECT_EQ(c.program->effect()->set_technique(technique), platform::gpu::ok) << technique;
    }
}

}  // namespace
}  // namespace effects_test
