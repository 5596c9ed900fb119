/*
 * Checks the path from listing adapters and display modes, through creating the device, to
 * resetting it after loss or a change of settings. Enumeration reads the fake system and fills
 * shared lists, and createDevice picks from those lists, so tests that change an entry do so
 * between the two steps. The recorder keeps the device's calls as text, which lets the reset tests
 * compare their order as well as their number. The tests of mode lists, multisample counts and
 * gamma ramps need no device.
 */
#include "render/gfx_d3d.h"

#include <gtest/gtest.h>

#include <vector>

#include "render/d3d_enumeration.h"
#include "render_fixture.h"

namespace render_test {
namespace {

TEST(DisplayModeList, KeepsLargeEnoughModesOncePerSizeSortedByPixelCount)
{
    const std::vector<gpu::DisplayMode> offered = {
        {1280, 1024, 60, gpu::fmt_x8r8g8b8},
        {800, 600, 60, gpu::fmt_x8r8g8b8},
        {800, 600, 85, gpu::fmt_x8r8g8b8},   // another refresh rate of the same size
        {640, 399, 60, gpu::fmt_x8r8g8b8},   // too low
        {639, 480, 60, gpu::fmt_x8r8g8b8},   // too narrow
        {640, 400, 60, gpu::fmt_x8r8g8b8},
        {1024, 768, 60, gpu::fmt_r5g6b5},    // another format
    };
    const std::vector<gpu::DisplayMode> usable = usable_display_modes(offered);
    // Three sizes remain, ordered by pixel count although 1280 by 1024 was offered first. An entry
    // stands for every refresh rate of its size, so its own rate is stored as 0.
    ASSERT_EQ(usable.size(), 3u);
    EXPECT_EQ(usable[0].width, 640u);
    EXPECT_EQ(usable[0].height, 400u);
    EXPECT_EQ(usable[1].width, 800u);
    EXPECT_EQ(usable[1].refresh_rate, 0u);
    EXPECT_EQ(usable[2].width, 1280u);
}

TEST(DisplayModeChoice, PrefersTheDepthsFormatThenAnyOfTheSize)
{
    // The answer points into this vector, so it holds only while the vector is unchanged.
    const std::vector<ModeCombo> modes = {
        {800, 600, gpu::fmt_x8r8g8b8, 0x40, gpu::fmt_d24s8},
        {1024, 768, gpu::fmt_x8r8g8b8, 0x40, gpu::fmt_d24s8},
        {1024, 768, gpu::fmt_r5g6b5, 0x40, gpu::fmt_d24s8},
    };
    struct Case {
        uint32_t width, height;
        int depth;
        const ModeCombo* expected;
    };
    // Depth 16 looks for R5G6B5 and 32 for X8R8G8B8. At 800 by 600 the only mode is a 32-bit one,
    // which is taken for depth 16 as well. The size is never traded for another: one not in the
    // list gives null.
    const Case cases[] = {
        {1024, 768, 16, &modes[2]},
        {1024, 768, 32, &modes[1]},
        {1024, 768, 24, &modes[1]},  // no R8G8B8: the first of the size
        {800, 600, 16, &modes[0]},
        {1600, 1200, 32, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(find_display_mode(modes, c.width, c.height, c.depth), c.expected) << c.width << "x" << c.depth;
}

class EnumerationTest : public RendererTest {};

TEST_F(EnumerationTest, FindsTheWindowedAdapterItsModesAndDepthFormat)
{
    enumerate();
    ASSERT_EQ(d3d_adapters.size(), 1u);
    EXPECT_EQ(d3d_current_adapter, 0);
    const DeviceInfo& device = d3d_adapters[0].devices[0];
    EXPECT_TRUE(device.windowed);
    ASSERT_EQ(device.modes.size(), 4u);
    EXPECT_EQ(device.modes[device.currentMode].width, 1024u);
    // With eight stencil bits asked for, only D24S8 qualifies.
    EXPECT_EQ(device.modes[0].depthStencilFormat, static_cast<uint32_t>(gpu::fmt_d24s8));
    EXPECT_EQ(device.modes[0].vertexProcessing, static_cast<uint32_t>(gpu::create_hardware_vertexprocessing));
    EXPECT_EQ(display_modes.size(), 4u);
}

TEST_F(EnumerationTest, VertexProcessingFollowsTheCaps)
{
    struct Case {
        uint32_t devCaps;
        uint32_t expected;
    };
    // The expected flags are 0x40 for hardware and 0x20 for software vertex processing, with 0x10
    // added for a pure device. A pure device is used only together with hardware transform, so
    // that bit alone still ends in software.
    const Case cases[] = {
        {gpu::devcaps_hwtransformandlight | gpu::devcaps_puredevice, 0x50},
        {gpu::devcaps_hwtransformandlight, 0x40},
        {gpu::devcaps_puredevice, 0x20},
        {0, 0x20},
    };
    for (const Case& c : cases) {
        system.adapters[0].devCaps = c.devCaps;
        enumerate();
        EXPECT_EQ(d3d_adapters[0].devices[0].modes[0].vertexProcessing, c.expected) << c.devCaps;
    }
}

TEST_F(EnumerationTest, AdapterWithoutUsableModesOrDepthFormatsContributesNothing)
{
    FakeAdapter small;
    small.description = "Small";
    // Both modes fall below the smallest size accepted, 640 by 400: one is too small both ways and
    // the other 50 lines too low.
    small.modes = {{320, 240, 60, gpu::fmt_x8r8g8b8}, {640, 350, 60, gpu::fmt_x8r8g8b8}};
    small.desktop = {320, 240, 60, gpu::fmt_x8r8g8b8};
    FakeAdapter noDepth;
    noDepth.modes = standard_modes();
    // D16 has no stencil bits, so this adapter fails on depth format even though its modes are
    // fine.
    noDepth.depthFormats = {gpu::fmt_d16};
    system.adapters = {small, noDepth};
    direct3d = &system;
    EXPECT_FALSE(enumerate_d3d_devices());
    EXPECT_TRUE(d3d_adapters.empty());

    // Adds a copy of the first adapter with usable modes. It is third in the system but first in
    // the result, because refused adapters leave no gap; an index into d3d_adapters is therefore
    // not the system's adapter number.
    system.adapters.push_back(system.adapters[0]);
    system.adapters.back().modes = standard_modes();
    ASSERT_TRUE(enumerate_d3d_devices());
    ASSERT_EQ(d3d_adapters.size(), 1u);
    EXPECT_STREQ(d3d_adapters[0].identifier.description, "Small");
}

TEST_F(EnumerationTest, AdapterWhoseFormatsFailTheDeviceCheckContributesNothing)
{
    system.adapters[0].desktop.format = gpu::fmt_r5g6b5;
    system.adapters[0].depthFormats = {gpu::fmt_d24s8};
    // Every check of the device type fails, so no format is usable.
    system.adapters[0].deviceTypeOk = false;
    direct3d = &system;
    EXPECT_FALSE(enumerate_d3d_devices());
    // With nothing usable, no adapter is current, which is stored as -1 and must not be used as an
    // index.
    EXPECT_EQ(d3d_current_adapter, -1);
}

class DeviceTest : public RendererTest {};

TEST_F(DeviceTest, CreationDescribesTheDeviceWithTheAdapterName)
{
    createRenderer();
    EXPECT_STREQ(gfx->deviceDescription(), "HAL (hw vp): Test Adapter (D24S8)");
    EXPECT_EQ(gfx->screenWidth(), 1024);
    EXPECT_EQ(gfx->screenHeight(), 768);
    EXPECT_TRUE(gfx->isDeviceAvailable());
    EXPECT_TRUE(gfx->pixelShadersEnabled);
    EXPECT_EQ(system.calls.size(), 1u);
    // The numbers are adapter, device type, creation flags and whether it is windowed. Type 1 is
    // the hardware device, and 68 is 0x40 for hardware vertex processing plus 4.
    EXPECT_EQ(system.calls[0], "create_device 0 1 68 0");
}

TEST_F(DeviceTest, FullScreenAtAnUnofferedSizeFallsBackTo1024x768)
{
    enumerate();
    gfx = std::make_unique<GfxD3D>();
    // 1000 by 700 is not among the modes, and full screen cannot use a size the adapter does not
    // offer.
    gfx->setDisplayMode(false, 1000, 700, 32, 2, 0);
    ASSERT_EQ(gfx->createDevice(nullptr, nullptr), 1);
    EXPECT_EQ(gfx->screenWidth(), 1024);
    EXPECT_EQ(gfx->screenHeight(), 768);
    EXPECT_EQ(recorder()->calls_named("reset").back(), "reset 1024 768");
}

TEST_F(DeviceTest, DeviceThatCannotRunInAWindowIsCreatedFullScreen)
{
    enumerate();
    // Changed after the enumeration, which would otherwise write the entry anew, and before
    // createDevice reads it.
    d3d_adapters[0].devices[0].windowed = 0;
    gfx = std::make_unique<GfxD3D>();
    gfx->setDisplayMode(true, 800, 600, 32, 2, 0);
    ASSERT_EQ(gfx->createDevice(nullptr, nullptr), 1);
    // The last number is the windowed flag: a window was asked for, yet the device is full screen.
    // The size asked for is kept.
    EXPECT_EQ(system.calls[0].back(), '0');
    EXPECT_EQ(gfx->screenWidth(), 800);
}

TEST_F(DeviceTest, FailedHardwareCreationFallsBackToMixedAndThenGivesUp)
{
    LogWatch log;
    enumerate();
    // Makes just the next creation fail. The second attempt swaps 0x40 for 0x80 in the flags,
    // giving 132 in place of 68.
    system.createFailures = 1;
    gfx = std::make_unique<GfxD3D>();
    gfx->setDisplayMode(false, 1024, 768, 32, 2, 0);
    ASSERT_EQ(gfx->createDevice(nullptr, nullptr), 1);
    ASSERT_EQ(system.calls.size(), 2u);
    EXPECT_EQ(system.calls[1], "create_device 0 1 132 0");
    EXPECT_TRUE(log.has("Can't create hw vp D3D device\nD3D Returned error: D3DERR_NOTAVAILABLE"));

    system.calls.clear();
    // Both attempts now fail, so createDevice answers 0 and leaves the device null.
    system.createFailures = 2;
    GfxD3D second;
    second.setDisplayMode(false, 1024, 768, 32, 2, 0);
    EXPECT_EQ(second.createDevice(nullptr, nullptr), 0);
    EXPECT_EQ(second.device, nullptr);
    EXPECT_TRUE(log.has("Can't create mixed D3D device\nD3D Returned error: D3DERR_NOTAVAILABLE"));
}

TEST_F(DeviceTest, DebugAdapterTakesTheDeviceAsReference)
{
    FakeAdapter debug;
    debug.description = "NVIDIA PerfHUD";
    debug.modes = standard_modes();
    system.adapters.push_back(debug);
    createRenderer();
    // The second adapter is picked over the first because of its description, and type 2 asks for
    // the reference device. The text then leaves out the adapter's name.
    EXPECT_EQ(system.calls[0], "create_device 1 2 68 0");
    EXPECT_STREQ(gfx->deviceDescription(), "REF (simulated hw vp) (D24S8)");
}

TEST(Multisample, CountsOutside2To16BecomeNone)
{
    GfxD3D gfx;
    // One sample means no multisampling and is stored as 0, as is anything above 16 or below 2.
    for (const auto& [asked, stored] : {std::pair{1, 0}, {2, 2}, {8, 8}, {16, 16}, {17, 0}, {-4, 0}, {0, 0}}) {
        gfx.setMultisample(asked);
        EXPECT_EQ(gfx.multisample(), stored) << asked;
    }
}

TEST_F(DeviceTest, MultisampleSupportAsksNoneForOneSample)
{
    enumerate();
    // No device has been created for this object; the question goes to the enumerated adapter
    // instead.
    GfxD3D unmade;
    system.multisampleTypes = {gpu::multisample_none};
    EXPECT_TRUE(unmade.supportsMultisample(1));
    EXPECT_FALSE(unmade.supportsMultisample(2));
    system.multisampleTypes = {4};
    // One sample is asked about as "none", not as a type numbered 1. It therefore fails once only
    // the 4-sample type is offered.
    EXPECT_FALSE(unmade.supportsMultisample(1));
    EXPECT_TRUE(unmade.supportsMultisample(4));
}

TEST(GammaRamp, IdentityForOneAndBelowFullScaleOtherwise)
{
    uint16_t ramp[256];
    build_gamma_ramp(1.0f, ramp);
    // Multiplying by 257 spreads 0 to 255 exactly over 16 bits: 255 * 257 = 65535.
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(ramp[i], i * 257) << i;

    build_gamma_ramp(2.0f, ramp);
    EXPECT_EQ(ramp[0], 0);
    EXPECT_EQ(ramp[128], 16384);  // (128 / 256)^2 * 65535 + 0.5
    EXPECT_EQ(ramp[255], 65024);  // the divisor 256 keeps the top below full scale
    build_gamma_ramp(0.5f, ramp);
    // (64 / 256)^0.5 is 0.5, and 0.5 * 65535 + 0.5 gives 32768. The gamma value is the exponent
    // itself, so values below one brighten.
    EXPECT_EQ(ramp[64], 32768);
    for (int i = 1; i < 256; ++i)
        ASSERT_GT(ramp[i], ramp[i - 1]);
}

TEST_F(DeviceTest, GammaGoesToAllThreeChannels)
{
    createRenderer();
    gfx->setGamma(2.0f);
    gpu::GammaRamp ramp{};
    recorder()->get_gamma_ramp(&ramp);
    EXPECT_EQ(ramp.red[128], 16384);
    EXPECT_EQ(ramp.green[128], 16384);
    EXPECT_EQ(ramp.blue[255], 65024);
}

// Kept at namespace scope so that both record_progress and the test can reach it. It has to be
// cleared before each use.
std::vector<float> progress_seen;

void record_progress(float value)
{
    progress_seen.push_back(value);
}

TEST_F(DeviceTest, ResetReleasesDefaultPoolFirstAndRestoresItInOrder)
{
    createRenderer();
    const int dynamicVertices = gfx->createVertexBuffer(64, GFXVERTEX1, gpu::usage_dynamic | gpu::usage_writeonly, 0);
    const int dynamicIndices = gfx->createDynamicIndexBuffer(32);
    const int managed = gfx->createVertexBuffer(16, GFXVERTEXP, 0, 0);
    const int light = gfx->createLight();
    gfx->setLightDiffuse(light, 0xff808080);
    // Creation made many of the same calls, so the record must be empty for indexOf to find those
    // of the reset.
    recorder()->clear_calls();
    progress_seen.clear();

    ASSERT_TRUE(gfx->resetDevice(record_progress));

    // The device refuses a reset while default-pool buffers live: they went first.
    EXPECT_EQ(calls("reset").size(), 1u);
    const int reset = indexOf("reset");
    // 64 vertices of 24 bytes are 1536. Usage 520 is dynamic plus write-only, and pool 0 is the
    // default pool.
    const int vertexBuffer = indexOf("create_vertex_buffer 1536 520 322 0");
    const int lightSent = indexOf("set_light 0");
    // 32 indices of two bytes each, with the same usage.
    const int indexBuffer = indexOf("create_index_buffer 64 520");
    const int stageDefaults = indexOf("set_texture_stage_state 0 2 2");
    const int viewport = indexOf("set_viewport");
    const int cleared = indexOf("clear 7");
    EXPECT_LT(reset, vertexBuffer);
    EXPECT_LT(vertexBuffer, lightSent);
    EXPECT_LT(lightSent, indexBuffer);
    EXPECT_LT(indexBuffer, stageDefaults);
    EXPECT_LT(stageDefaults, viewport);
    EXPECT_LT(viewport, cleared);
    EXPECT_EQ(calls("light_enable"), std::vector<std::string>{"light_enable 0 1"});
    // The callback gets -1 first, as a start signal outside the range, and then five even steps up
    // to 1.
    EXPECT_EQ(progress_seen, (std::vector<float>{-1.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f}));
    // Only samplers 0 to 3 get their defaults back.
    EXPECT_EQ(calls("set_sampler_state").size(), 20u);

    // Handles survive; the managed buffer was never touched.
    EXPECT_NE(gfx->lockVertexBuffer(dynamicVertices, 0, 4, 0, true), nullptr);
    gfx->unlockVertexBuffer(dynamicVertices);
    EXPECT_NE(gfx->lockIndexBuffer(dynamicIndices, 0, 4), nullptr);
    gfx->unlockIndexBuffer(dynamicIndices);
    EXPECT_EQ(gfx->vertexBufferCount(managed), 16);
}

TEST_F(DeviceTest, ResetMarksEveryCachedStateForSending)
{
    createRenderer();
    // Brings the cache and the device into step, so the second call has nothing to send. A reset
    // puts the device's states back to their defaults, after which the cache can no longer be
    // relied on and all 16 must go out again.
    gfx->applyRenderStates();
    recorder()->clear_calls();
    gfx->applyRenderStates();
    EXPECT_TRUE(calls("set_render_state").empty());
    ASSERT_TRUE(gfx->resetDevice(nullptr));
    recorder()->clear_calls();
    gfx->applyRenderStates();
    EXPECT_EQ(calls("set_render_state").size(), 16u);
}

TEST_F(DeviceTest, ResetWhileLostRefusesAndChangesNothing)
{
    createRenderer();
    gfx->markDeviceLost();
    EXPECT_TRUE(gfx->isDeviceLost());
    gfx->setDisplayMode(false, 800, 600, 32, 2, 0);
    EXPECT_FALSE(gfx->resetDevice(nullptr));
    EXPECT_TRUE(calls("reset").empty());
    EXPECT_EQ(gfx->screenWidth(), 800);  // the wish is recorded, the device untouched
    // The view still has the old size, because views follow a reset that succeeded and not the
    // recorded wish.
    EXPECT_EQ(gfx->view(0).width, 1024);
}

TEST_F(DeviceTest, FlipNoticesLossAndResetsWhenTheDeviceAllowsIt)
{
    createRenderer();
    gfx->beginScene();
    gfx->markDeviceLost();
    // The device is still lost here, so flip only takes note and must not attempt a reset.
    gfx->flip(-1, 0, 0);
    EXPECT_TRUE(gfx->isDeviceLost());
    EXPECT_TRUE(calls("reset").empty());

    // Lets the device be reset, though it is not usable until that has happened; the next flip
    // performs it.
    recorder()->end_loss();
    recorder()->clear_calls();
    gfx->flip(-1, 0, 0);
    EXPECT_FALSE(gfx->isDeviceLost());
    EXPECT_EQ(calls("reset").size(), 1u);
    // The reset reopened the scene; the flip does not open it twice.
    EXPECT_EQ(calls("begin_scene").size(), 1u);
    EXPECT_TRUE(recorder()->in_scene());
    gfx->endScene();
}

TEST_F(DeviceTest, CheckDeviceResetsAResettableDevice)
{
    createRenderer();
    gfx->markDeviceLost();
    recorder()->end_loss();
    // Does the same recovery without a flip: the answer is true once the reset has succeeded.
    EXPECT_TRUE(gfx->checkDevice());
    EXPECT_FALSE(gfx->isDeviceLost());
    EXPECT_EQ(calls("reset").size(), 1u);
}

TEST_F(DeviceTest, WindowWithoutClientAreaGetsAOnePixelBackBuffer)
{
    enumerate();
    gfx = std::make_unique<GfxD3D>();
    gfx->setDisplayMode(true, 0, 0, 32, 2, 0);
    ASSERT_EQ(gfx->createDevice(nullptr, nullptr), 1);
    EXPECT_EQ(gfx->screenWidth(), 1);
    EXPECT_EQ(gfx->screenHeight(), 1);
    recorder()->clear_calls();
    // The one-pixel size has to hold for later resets too, not just for creation.
    ASSERT_TRUE(gfx->resetDevice(nullptr));
    EXPECT_EQ(calls("reset"), std::vector<std::string>{"reset 1 1"});
}

TEST_F(DeviceTest, FailedResetIsRetriedWithoutMultisampling)
{
    createRenderer();
    hdr_disabled = 1;
    gfx->setMultisample(4);
    // A live default-pool buffer the renderer does not own makes both resets fail.
    gpu::VertexBuffer* foreign = nullptr;
    ASSERT_EQ(gfx->device->create_vertex_buffer(64, gpu::usage_dynamic, 0, gpu::pool_default, &foreign), gpu::ok);
    recorder()->clear_calls();
    EXPECT_FALSE(gfx->resetDevice(nullptr));
    // One attempt with the four samples and one without. The foreign buffer blocks both, so the
    // error of the failed reset is what remains.
    EXPECT_EQ(calls("reset").size(), 2u);
    EXPECT_STREQ(gfx->lastError(), "D3DERR_INVALIDCALL");
    foreign->release();
    // Once the buffer is gone the same renderer resets normally, so a failed reset must leave it
    // in a state that can be tried again.
    EXPECT_TRUE(gfx->resetDevice(nullptr));
}

TEST_F(DeviceTest, LeftOverStacksAreReportedAtDestruction)
{
    createRenderer();
    // A state's stack rests at one entry, so this single push is reported as 2. The world stack
    // rests at none, and its two pushes are reported as 2 as well.
    gfx->pushState(RS_CULLMODE, 1);
    gfx->pushWorld();
    gfx->pushWorld();
    LogWatch log;
    // This destroys the renderer through its owning pointer; it is not a device reset. Stacks that
    // are empty, such as the PM one, are passed over without a line.
    gfx.reset();
    EXPECT_TRUE(log.has("States stack is not empty! item 5 - 2 entries left"));
    EXPECT_TRUE(log.has("MWM Stack is not empty! entries left: 2"));
    EXPECT_FALSE(log.has("PM Stack is not empty! entries left: 0"));
}

}  // namespace
}  // namespace render_test
