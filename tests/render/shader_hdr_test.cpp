// The HDR chain on the recording device: the sizes of its targets, the fallbacks when the device
// lacks the float format, the passes of a frame, the roles that change from frame to frame and
// the resources across a device reset.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "render/shader_mgr.h"
#include "render/shader_program.h"
#include "render_fixture.h"
#include "support/effect_files.h"

namespace render_test {
namespace {

// Time for the manager in milliseconds. It moves only when a test changes it, which makes the
// elapsed seconds exact.
uint32_t hdr_test_clock_ms = 0;

uint32_t hdr_test_clock()
{
    return hdr_test_clock_ms;
}

// Points to the fixture's program without owning it. stop() sets it to null after destroying the
// program, so that the hook cannot hand out a dead pointer.
ShaderProgram* hdr_test_screen_program = nullptr;

ShaderProgram* hdr_test_screen()
{
    return hdr_test_screen_program;
}

// Describes the top mip level, which has the full size of the texture.
gpu::SurfaceDesc hdr_desc(gpu::Texture* texture)
{
    gpu::SurfaceDesc desc{};
    texture->level_desc(0, &desc);
    return desc;
}

// Gives each test a renderer with the HDR manager attached, through start() and stop(). Both can
// run several times in one test, since a different screen size or format support needs a new
// device. The manager is shared by the whole process, so what a test changes in it has to be put
// back.
class ShaderHdrTest : public DataRendererTest {
protected:
    void SetUp() override
    {
        DataRendererTest::SetUp();
        screenFx = test_support::demo_effect_file("screen.fx");
        startFiles({{"shaders/screen.fx", screenFx}});
        // The manager outlives the tests, so what an earlier one loaded must not count as loaded
        // for this one.
        ShaderMgr::instance()->loaded = false;
        // Not zero, so that an elapsed time of 0 in a first frame has to come from the manager and
        // not from the clock.
        hdr_test_clock_ms = 5000;
    }
    void TearDown() override
    {
        // Tests that stop their last case themselves reach this a second time, so every step of
        // stop() must bear being repeated.
        stop();
        // The hook is global and would otherwise still lead to this fixture's function in later
        // tests.
        shader_mgr_hooks.effects_screen_program = [] { return static_cast<ShaderProgram*>(nullptr); };
        ShaderMgr* const mgr = ShaderMgr::instance();
        mgr->timerMs = platform::system_time_ms;
        mgr->floatHdr = false;
        DataRendererTest::TearDown();
    }
    // Ends the renderer, so that a case can start another.
    void stop()
    {
        // The program holds an effect made with the device, so it goes before the renderer.
        program.reset();
        hdr_test_screen_program = nullptr;
        renderer = nullptr;
        RendererTest::TearDown();
        // Format support is changed case by case; the next case starts with all formats blendable
        // again.
        system.unblendable.clear();
    }
    // The renderer at the size given with the screen effect the passes draw with.
    void start(int width = 1024, int height = 768)
    {
        // A case that takes blending away from a format does so before start(), ahead of this step
        // and the creation of the device.
        enumerate();
        gfx = std::make_unique<GfxD3D>();
        renderer = gfx.get();
        gfx->setDisplayMode(false, width, height, 32, 2, 0);
        // A failed ASSERT here leaves start() but not the test that called it.
        ASSERT_EQ(gfx->createDevice(nullptr, nullptr), 1);
        manager = ShaderMgr::instance();
        manager->timerMs = hdr_test_clock;
        program = std::make_unique<ShaderProgram>("screen.fx");
        ASSERT_NE(program->effect(), nullptr);
        // The hook reads this pointer, so it is set before the hook is installed.
        hdr_test_screen_program = program.get();
        shader_mgr_hooks.effects_screen_program = hdr_test_screen;
        // Creating the device makes calls of its own; the counts in the tests begin after them.
        recorder()->clear_calls();
    }
    // The order matters: the first call points the device at the HDR target, and the second runs
    // the passes on what was drawn there and ends in the back buffer.
    void frame()
    {
        manager->beginHdrTarget();
        manager->renderHdr(1.2f);
    }
    // Reads a parameter as the passes left it in the effect, which is how the tests see values
    // that make no device call of their own.
    float value(const char* name, int component = 0) const { return program->effect()->value(name)[component]; }

    std::string screenFx;
    std::unique_ptr<ShaderProgram> program;
    ShaderMgr* manager = nullptr;
};

TEST_F(ShaderHdrTest, TargetsAreTheScreenTakenUpToPowersOfTwo)
{
    struct Case {
        int width, height;
        uint32_t target;  // square in both cases
        float scaleX, scaleY;
    };
    // The scale is the target over the screen: 1024 / 768 = 1.3333334 on the first screen, 1024 /
    // 800 = 1.28 and 1024 / 600 = 1.7066667 on the second.
    const Case cases[] = {{1024, 768, 1024, 1.0f, 1.3333334f}, {800, 600, 1024, 1.28f, 1.7066667f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        start(c.width, c.height);
        EXPECT_TRUE(manager->floatHdr) << "known before anything is made";
        manager->beginHdrTarget();
        const gpu::SurfaceDesc target = manager->hdrTarget->desc();
        EXPECT_EQ(target.width, c.target);
        EXPECT_EQ(target.height, c.target);
        EXPECT_EQ(target.format, gpu::fmt_a16b16g16r16f);
        for (gpu::Texture* const texture : {manager->sceneTexture, manager->brightTexture}) {
            EXPECT_EQ(hdr_desc(texture).width, c.target);
            EXPECT_EQ(hdr_desc(texture).usage, gpu::usage_rendertarget);
        }
        for (int level = 0; level < 3; ++level) {
            for (gpu::Texture* const texture : {manager->bloomTargets[level], manager->bloomResults[level]}) {
                // The division comes before the shift, so a target of 1024 gives 512, 256 and 128
                // for the three levels.
                EXPECT_EQ(hdr_desc(texture).width, c.target / 2 >> level);
                EXPECT_EQ(hdr_desc(texture).height, c.target / 2 >> level);
            }
        }
        // Each level is four times as wide as the one before it, with the single averaged texel at
        // index 0.
        const uint32_t luminance[4] = {1, 4, 16, 64};
        for (int level = 0; level < 4; ++level)
            EXPECT_EQ(hdr_desc(manager->luminanceTargets[level]).width, luminance[level]);
        EXPECT_EQ(hdr_desc(manager->adaptedLuminance[0]).width, 1u);
        EXPECT_EQ(manager->depthStencilSurface(), manager->targetDepthSurface);
        EXPECT_EQ(manager->targetDepthSurface->desc().multisample_type, gpu::multisample_none);
        frame();
        EXPECT_FLOAT_EQ(value("hdrScale", 0), c.scaleX);
        EXPECT_FLOAT_EQ(value("hdrScale", 1), c.scaleY);
        // Put back for the effect's other users.
        EXPECT_FLOAT_EQ(value("blitScale", 1), 1.0f);
        stop();
    }
}

TEST_F(ShaderHdrTest, ADeviceWithoutTheFloatFormatFallsBackOrSwitchesHdrOff)
{
    struct Case {
        const char* name;
        bool unblendable;
        std::vector<uint32_t> refused;
        bool enabled;
        uint32_t format;
    };
    // Missing blending is known before the resources are made, so they are 8-bit from the start. A
    // refused float texture shows up only while they are being made and leads to a second try in 8
    // bits. If that is refused too, HDR is switched off.
    const Case cases[] = {
        {"no blending onto float", true, {}, true, gpu::fmt_a8r8g8b8},
        {"no float textures: one more try", false, {gpu::fmt_a16b16g16r16f}, true, gpu::fmt_a8r8g8b8},
        {"neither format", false, {gpu::fmt_a16b16g16r16f, gpu::fmt_a8r8g8b8}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.unblendable)
            system.unblendable.insert(gpu::fmt_a16b16g16r16f);
        start();
        manager->beginHdrTarget();
        // A full set is made and released first, to learn the resource count without the chain.
        // The last case compares against it.
        const uint32_t before = recorder()->default_pool_count();
        manager->releaseHdrResources();
        const uint32_t without = recorder()->default_pool_count();
        EXPECT_LT(without, before);
        // The refusals start only now, so that the first set could still be made.
        for (const uint32_t format : c.refused)
            recorder()->refuse_texture_format(format);
        manager->createHdrResources();
        // The flag works in reverse: 0 means that HDR is on.
        EXPECT_EQ(hdr_disabled == 0, c.enabled);
        EXPECT_FALSE(manager->floatHdr);
        if (c.enabled) {
            EXPECT_EQ(manager->hdrTarget->desc().format, c.format);
            EXPECT_EQ(manager->hdrTarget->desc().multisample_type, gpu::multisample_none);
            EXPECT_EQ(hdr_desc(manager->bloomResults[2]).format, c.format);
        } else {
            EXPECT_EQ(manager->hdrTarget, nullptr);
            EXPECT_EQ(manager->sceneTexture, nullptr);
            // A failed attempt may not leave a part of the chain behind; the count must be back
            // where it was after the release.
            EXPECT_EQ(recorder()->default_pool_count(), without);
        }
        stop();
    }
}

TEST_F(ShaderHdrTest, AFrameDrawsTheSceneIntoTheTargetAndRunsThePassesIntoTheBackBuffer)
{
    start();
    manager->beginHdrTarget();
    EXPECT_EQ(recorder()->current_render_target(), manager->hdrTarget);
    EXPECT_NE(manager->savedBackBuffer, nullptr);
    // Drops the calls that set up the target, so that the counts below cover renderHdr alone.
    recorder()->clear_calls();
    manager->renderHdr(2.6f);
    // Resolve, downsample, three averages, adapt, bright pass, two bloom passes at three sizes,
    // composition.
    EXPECT_EQ(recorder()->calls_named("stretch_rect").size(), 1u);
    // 13 draws in all. The resolve is not among them, as it is the stretch_rect counted above.
    EXPECT_EQ(recorder()->draw_calls(), 1u + 3 + 1 + 1 + 6 + 1);
    EXPECT_EQ(program->effect()->technique(), "HDRBlit");
    // The scene went into the HDR target; the last pass must leave the device on the back buffer
    // saved at the start.
    EXPECT_EQ(recorder()->current_render_target(), manager->savedBackBuffer);
    EXPECT_FLOAT_EQ(value("neutral"), 2.6f);
    // The smallest bloom level's texel, and its half-texel offset.
    EXPECT_FLOAT_EQ(value("bloomPxSz", 0), 1.0f / 128.0f);
    // The smallest bloom level is 1024 / 8 = 128 wide, so half a texel is 0.5 / 128.
    EXPECT_FLOAT_EQ(value("bloomOffs[2]", 1), -0.5f / 128.0f);
    // The last average reads the 4 x 4 level: its 16 offsets start half a texel in.
    EXPECT_FLOAT_EQ(value("lumOff[0]", 0), 0.125f);
    // A texel of the 4 x 4 level is 0.25 wide, so the last offset is 0.125 + 3 * 0.25 = 0.875.
    // Offset 1 has moved by one texel in its second component, so the list runs down a column
    // before it goes on to the next.
    EXPECT_FLOAT_EQ(value("lumOff[15]", 0), 0.125f + 0.75f);
    EXPECT_FLOAT_EQ(value("lumOff[1]", 1), 0.125f + 0.25f);
    // The cached states the passes pushed are back.
    EXPECT_EQ(gfx->getState(RS_ZENABLE), 1);
}

TEST_F(ShaderHdrTest, TheAdaptationClockAndTheTexturesChangingRoles)
{
    start();
    manager->beginHdrTarget();
    // The pointers are taken before the first frame, since the members trade places at each frame
    // while the textures stay the same.
    gpu::Texture* const scene = manager->sceneTexture;
    gpu::Texture* const bright = manager->brightTexture;
    gpu::Texture* const adapted = manager->adaptedLuminance[0];
    frame();
    EXPECT_EQ(value("elapsed"), 0.0f) << "the first frame";
    // The bright pass texture of one frame becomes the scene texture of the next. The two
    // luminance textures alternate in the same way, so the old adapted value can be read while the
    // new one is written.
    EXPECT_EQ(manager->sceneTexture, bright);
    EXPECT_EQ(manager->brightTexture, scene);
    EXPECT_EQ(manager->adaptedLuminance[1], adapted);
    // The history is cleared once, by the first frame after the resources were made.
    EXPECT_FALSE(manager->luminanceReset);
    recorder()->clear_calls();
    hdr_test_clock_ms += 250;
    frame();
    // The clock counts milliseconds and the effect takes seconds: 250 ms become 0.25.
    EXPECT_NEAR(value("elapsed"), 0.25f, 1e-5f);
    // A clear here would wipe the adapted luminance that the first frame left.
    EXPECT_TRUE(recorder()->calls_named("clear").empty());
    // After two frames each texture is back in its first role.
    EXPECT_EQ(manager->sceneTexture, scene);
    EXPECT_EQ(manager->adaptedLuminance[0], adapted);
}

TEST_F(ShaderHdrTest, HdrOffMakesNothingAndLeavesTheSceneInTheBackBuffer)
{
    // Set before start(), so that HDR is off already when the device is created.
    hdr_disabled = 1;
    start();
    EXPECT_EQ(manager->hdrTarget, nullptr);
    EXPECT_EQ(manager->sceneTexture, nullptr);
    EXPECT_EQ(manager->depthStencilSurface(), nullptr);
    gpu::Surface* const backBuffer = recorder()->current_render_target();
    // Both halves of the frame have to do nothing, or the scene would end up in a target that does
    // not exist.
    frame();
    EXPECT_EQ(recorder()->current_render_target(), backBuffer);
    EXPECT_EQ(recorder()->draw_calls(), 0u);
    EXPECT_TRUE(recorder()->calls_named("set_render_target").empty());
}

// The menus draw no HDR frame: the device's creation and the reset of start-up make nothing, and
// whatever first needs the chain makes it once.
TEST_F(ShaderHdrTest, TheResourcesAreMadeOnceWhenFirstNeeded)
{
    struct Case {
        const char* name;
        // The lambdas capture nothing, so they convert to a plain function pointer and get the
        // manager as an argument.
        void (*firstUse)(ShaderMgr&);
    };
    const Case cases[] = {
        {"an HDR frame", [](ShaderMgr& m) { m.beginHdrTarget(); }},
        {"a render into a texture", [](ShaderMgr& m) { m.depthStencilSurface(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        // Resetting before the first use must not build the chain either; the two checks below
        // would catch that.
        ASSERT_TRUE(gfx->resetDevice(nullptr));
        EXPECT_EQ(manager->hdrTarget, nullptr);
        EXPECT_EQ(recorder()->calls_named("create_render_target").size(), 0u);
        c.firstUse(*manager);
        ASSERT_NE(manager->hdrTarget, nullptr);
        EXPECT_NE(manager->depthStencilSurface(), nullptr);
        frame();
        frame();
        // The list has not been cleared since start(), so one call covers the first use, the depth
        // surface and both frames.
        EXPECT_EQ(recorder()->calls_named("create_render_target").size(), 1u);
        stop();
    }
}

TEST_F(ShaderHdrTest, ADeviceResetReleasesAndRemakesTheResources)
{
    start();
    frame();
    // Without a fresh start after the reset, the next frame would report at least 1.0 second
    // instead of 0.
    hdr_test_clock_ms += 1000;
    ASSERT_TRUE(gfx->resetDevice(nullptr)) << "nothing of the chain may keep the device from resetting";
    // A back buffer still held would itself block the reset, so this pointer has to go along with
    // the targets.
    EXPECT_EQ(manager->savedBackBuffer, nullptr);
    frame();
    ASSERT_NE(manager->hdrTarget, nullptr);
    EXPECT_EQ(value("elapsed"), 0.0f) << "the first frame after a reset";
    // Switched off and reset: everything goes.
    hdr_disabled = 1;
    // The same reset path, but with HDR off it releases the chain and nothing is made again.
    ASSERT_TRUE(gfx->resetDevice(nullptr));
    EXPECT_EQ(manager->hdrTarget, nullptr);
    EXPECT_EQ(manager->bloomResults[0], nullptr);
}

}  // namespace
}  // namespace render_test
