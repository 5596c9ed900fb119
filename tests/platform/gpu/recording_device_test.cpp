/*
 * Checks that RecordingDevice behaves as a Direct3D 9 style device while it logs calls and keeps
 * state that tests can read. The tests cover default states, reference counts, lock addressing,
 * the rules for reset and device loss, and gamma, followed by a few free value helpers. A test
 * body releases the resources it creates before the fixture releases the device. Reference counts
 * are checked through what release() returns, so the order of the releases is part of what is
 * tested.
 */
#include "platform/gpu/recording_device.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace platform::gpu {
namespace {


class RecordingDeviceTest : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so states, logs and loss do not carry over
    // from one test to another.
    RecordingDevice* device = RecordingDevice::create(640, 480);
    ~RecordingDeviceTest() override { device->release(); }
};

TEST_F(RecordingDeviceTest, StartsWithTheDefaultStates)
{
    struct Case {
        uint32_t state;
        uint32_t value;
    };
    // Float states travel as the bits of the float: 0x3F800000 is 1.0f for the fog end.
    const Case cases[] = {
        {rs_zenable, zb_true}, {rs_cullmode, cull_ccw}, {rs_lighting, 1}, {rs_srcblend, blend_one},
        {rs_destblend, blend_zero}, {rs_alphafunc, cmp_always}, {rs_texturefactor, 0xFFFFFFFF},
        {rs_colorvertex, 1}, {rs_fogend, 0x3F800000}, {rs_colorwriteenable, 0xF},
    };
    for (const Case& c : cases) {
        uint32_t value = 0;
        ASSERT_EQ(device->get_render_state(c.state, &value), ok);
        EXPECT_EQ(value, c.value) << "render state " << c.state;
    }
    uint32_t op = 0;
    // Stage 0 starts with modulate and stage 1 disabled, so one texture stage is active by
    // default. The texture coordinate index defaults to the stage's own number.
    device->get_texture_stage_state(0, tss_colorop, &op);
    EXPECT_EQ(op, top_modulate);
    device->get_texture_stage_state(1, tss_colorop, &op);
    EXPECT_EQ(op, top_disable);
    device->get_texture_stage_state(3, tss_texcoordindex, &op);
    EXPECT_EQ(op, 3u);
    Viewport viewport{};
    device->get_viewport(&viewport);
    EXPECT_EQ(viewport.width, 640u);
    EXPECT_EQ(viewport.height, 480u);
}

TEST_F(RecordingDeviceTest, RecordsCallsAndCountsStatesSentTwice)
{
    // Of these four calls two change nothing: the second fog enable, and the point filter that is
    // already the default. Both are still logged and counted.
    device->set_render_state(rs_fogenable, 1);
    device->set_render_state(rs_fogenable, 1);
    device->set_texture_stage_state(0, tss_colorop, top_selectarg1);
    device->set_sampler_state(0, samp_minfilter, texf_point);  // already point
    EXPECT_EQ(device->calls_named("set_render_state"),
        (std::vector<std::string>{"set_render_state 28 1", "set_render_state 28 1"}));
    EXPECT_EQ(device->state_calls(), 4u);
    EXPECT_EQ(device->redundant_state_calls(), 2u);
    EXPECT_EQ(device->state().render[rs_fogenable], 1u);
    // Clears the counters together with the log.
    device->clear_calls();
    EXPECT_TRUE(device->calls().empty());
    EXPECT_EQ(device->redundant_state_calls(), 0u);
}

TEST_F(RecordingDeviceTest, RejectsStatesOutOfRange)
{
    // The limits are counts, so the limit itself is the first index refused.
    EXPECT_EQ(device->set_render_state(render_state_limit, 0), err_invalid_call);
    EXPECT_EQ(device->set_texture_stage_state(max_texture_stages, tss_colorop, 1), err_invalid_call);
    EXPECT_EQ(device->set_sampler_state(max_samplers, samp_addressu, 1), err_invalid_call);
    EXPECT_EQ(device->set_transform(1, nullptr), err_invalid_call);
}

TEST_F(RecordingDeviceTest, MultiplyTransformPutsTheNewMatrixFirst)
{
    Matrix scale = identity_matrix();
    scale.m[0][0] = 2.0f;
    Matrix move = identity_matrix();
    move.m[3][0] = 5.0f;
    device->set_transform(ts_view, &move);
    // Vectors are rows here, with the translation in row 3, so the matrix applied first stands on
    // the left. The other order would scale the move as well and leave 10 in m[3][0].
    device->multiply_transform(ts_view, &scale);
    Matrix result{};
    device->get_transform(ts_view, &result);
    // scale then move: x' = 2x + 5
    EXPECT_EQ(result.m[0][0], 2.0f);
    EXPECT_EQ(result.m[3][0], 5.0f);
}

TEST_F(RecordingDeviceTest, LightsDefaultToWhiteDirectionalWhenOnlyEnabled)
{
    // Enabling a light that was never set creates it with default values. Light 7, neither set nor
    // enabled, does not exist and cannot be read.
    device->light_enable(2, true);
    Light light{};
    ASSERT_EQ(device->get_light(2, &light), ok);
    EXPECT_EQ(light.type, light_directional);
    EXPECT_EQ(light.diffuse.r, 1.0f);
    EXPECT_EQ(light.direction.z, 1.0f);
    bool on = false;
    device->get_light_enable(2, &on);
    EXPECT_TRUE(on);
    EXPECT_EQ(device->get_light(7, &light), err_invalid_call);
    light.type = 5;
    EXPECT_EQ(device->set_light(0, &light), err_invalid_call);
}

TEST_F(RecordingDeviceTest, BuffersKeepWhatWasWrittenThroughALock)
{
    VertexBuffer* buffer = nullptr;
    ASSERT_EQ(device->create_vertex_buffer(64, usage_writeonly, fvf_xyz | fvf_diffuse, pool_managed, &buffer), ok);
    void* data = nullptr;
    // A size of 0 locks from the offset to the end of the buffer, here 64 - 16 = 48 bytes, which
    // is what the memset fills.
    ASSERT_EQ(buffer->lock(16, 0, &data, 0), ok);
    EXPECT_EQ(buffer->lock(0, 0, &data, 0), err_invalid_call);  // already locked
    std::memset(data, 0xAB, 48);
    ASSERT_EQ(buffer->unlock(), ok);
    EXPECT_EQ(buffer->unlock(), err_invalid_call);
    const auto* bytes = static_cast<CpuVertexBuffer*>(buffer)->bytes();
    // Byte 15 lies just before the locked range and must still be zero; 16 and 63 are its first
    // and last bytes.
    EXPECT_EQ(bytes[15], 0);
    EXPECT_EQ(bytes[16], 0xAB);
    EXPECT_EQ(bytes[63], 0xAB);
    EXPECT_EQ(buffer->desc().fvf, static_cast<uint32_t>(fvf_xyz | fvf_diffuse));
    buffer->release();
    EXPECT_EQ(device->create_vertex_buffer(0, 0, 0, pool_managed, &buffer), err_invalid_call);
    // A dynamic buffer is refused in the managed pool; the reset test creates one in the default
    // pool instead.
    EXPECT_EQ(device->create_vertex_buffer(16, usage_dynamic, 0, pool_managed, &buffer), err_invalid_call);
}

TEST_F(RecordingDeviceTest, TextureLevelsShareTheTexturesReferences)
{
    Texture* texture = nullptr;
    // A level count of 0 asks for the whole chain. The longer side goes 64, 32, 16, 8, 4, 2, 1,
    // which is 7 levels, while the shorter side stays at 1 once it gets there. Level 2 is 16 by 4.
    ASSERT_EQ(device->create_texture(64, 16, 0, 0, fmt_a8r8g8b8, pool_managed, &texture), ok);
    EXPECT_EQ(texture->level_count(), 7u);
    SurfaceDesc desc{};
    texture->level_desc(6, &desc);
    EXPECT_EQ(desc.width, 1u);
    EXPECT_EQ(desc.height, 1u);
    texture->level_desc(2, &desc);
    EXPECT_EQ(desc.width, 16u);
    EXPECT_EQ(desc.height, 4u);
    Surface* level = nullptr;
    ASSERT_EQ(texture->surface_level(1, &level), ok);
    EXPECT_EQ(texture->release(), 1u);  // the level still holds the texture
    // container() adds a reference that has to be given back. After that the level's own reference
    // is the last one, and releasing it frees the texture too.
    BaseTexture* container = level->container();
    EXPECT_EQ(container, static_cast<BaseTexture*>(texture));
    container->release();
    EXPECT_EQ(level->release(), 0u);
}

TEST_F(RecordingDeviceTest, LocksOfCompressedTexturesAddressBlocks)
{
    Texture* texture = nullptr;
    ASSERT_EQ(device->create_texture(16, 16, 1, 0, fmt_dxt5, pool_managed, &texture), ok);
    LockedRect whole{};
    ASSERT_EQ(texture->lock_rect(0, &whole, nullptr, 0), ok);
    // The address is used after the unlock, but just for a subtraction; this needs the second lock
    // to hand out the same memory.
    texture->unlock_rect(0);
    EXPECT_EQ(whole.pitch, 64);  // four blocks of 16 bytes
    // Left 4 and top 8 are block column 1 and block row 2, so the lock starts two rows of 64 bytes
    // and one block of 16 further on.
    const Rect part = {4, 8, 8, 12};
    LockedRect inner{};
    ASSERT_EQ(texture->lock_rect(0, &inner, &part, 0), ok);
    texture->unlock_rect(0);
    EXPECT_EQ(static_cast<uint8_t*>(inner.bits) - static_cast<uint8_t*>(whole.bits), 2 * 64 + 16);
    texture->release();
}

// What a full lock of an image of `size` bytes shows after `written` bytes of 0x5A at `at`:
// zeros everywhere else, though nothing wrote them.
std::vector<uint8_t> zeros_but(size_t size, size_t at, size_t written)
{
    std::vector<uint8_t> image(size, 0);
    std::memset(image.data() + at, 0x5A, written);
    return image;
}

TEST_F(RecordingDeviceTest, FreshImagesLockAsZerosAndKeepWhatALockWrote)
{
    constexpr uint32_t edge = 8;
    constexpr uint32_t pitch = edge * 4;
    Texture* texture = nullptr;
    ASSERT_EQ(device->create_texture(edge, edge, 1, 0, fmt_a8r8g8b8, pool_managed, &texture), ok);
    CubeTexture* cube = nullptr;
    ASSERT_EQ(device->create_cube_texture(edge, 1, 0, fmt_a8r8g8b8, pool_managed, &cube), ok);
    // One surface of each kind: a texture level, a cube face, a render target and an offscreen
    // surface.
    Surface* surfaces[4] = {};
    texture->surface_level(0, &surfaces[0]);
    cube->cube_map_surface(3, 0, &surfaces[1]);
    ASSERT_EQ(device->create_render_target(edge, edge, fmt_a8r8g8b8, multisample_none, 0, true, &surfaces[2]), ok);
    ASSERT_EQ(device->create_offscreen_plain_surface(edge, edge, fmt_a8r8g8b8, pool_systemmem, &surfaces[3]), ok);
    // The first lock is of a part: the copy made then must sit behind the whole image.
    const Rect part = {2, 3, 5, 4};
    for (Surface* surface : surfaces) {
        LockedRect locked{};
        ASSERT_EQ(surface->lock_rect(&locked, &part, 0), ok);
        // The part is three texels wide and one high, 12 bytes in all. It starts at 3 * 32 + 2 * 4
        // = 104 in the whole image.
        std::memset(locked.bits, 0x5A, 3 * 4);
        surface->unlock_rect();
        ASSERT_EQ(surface->lock_rect(&locked, nullptr, lock_readonly), ok);
        ASSERT_EQ(locked.pitch, static_cast<int32_t>(pitch));
        const auto* bits = static_cast<const uint8_t*>(locked.bits);
        EXPECT_EQ(std::vector<uint8_t>(bits, bits + pitch * edge), zeros_but(pitch * edge, 3 * pitch + 2 * 4, 3 * 4));
        surface->unlock_rect();
        surface->release();
    }
    // The loop gave back the references taken with the surfaces; these are the ones from creation.
    texture->release();
    cube->release();

    VolumeTexture* volume = nullptr;
    ASSERT_EQ(device->create_volume_texture(edge, edge, 2, 1, 0, fmt_a8r8g8b8, pool_managed, &volume), ok);
    // The last two numbers select slice 1 of 2, so the write starts one slice of 256 bytes further
    // on than in the flat images, at 256 + 104 = 360.
    const Box box = {2, 3, 5, 4, 1, 2};
    LockedBox locked{};
    ASSERT_EQ(volume->lock_box(0, &locked, &box, 0), ok);
    std::memset(locked.bits, 0x5A, 3 * 4);
    volume->unlock_box(0);
    ASSERT_EQ(volume->lock_box(0, &locked, nullptr, lock_readonly), ok);
    const auto* bits = static_cast<const uint8_t*>(locked.bits);
    EXPECT_EQ(std::vector<uint8_t>(bits, bits + pitch * edge * 2),
        zeros_but(pitch * edge * 2, pitch * edge + 3 * pitch + 2 * 4, 3 * 4));
    volume->unlock_box(0);
    volume->release();
}

TEST_F(RecordingDeviceTest, ResetRefusesWhileDefaultPoolResourcesLive)
{
    VertexBuffer* dynamic = nullptr;
    ASSERT_EQ(device->create_vertex_buffer(64, usage_dynamic | usage_writeonly, 0, pool_default, &dynamic), ok);
    VertexBuffer* managed = nullptr;
    ASSERT_EQ(device->create_vertex_buffer(64, 0, 0, pool_managed, &managed), ok);
    // The managed buffer is not counted, and the reset below succeeds while it is still alive.
    EXPECT_EQ(device->default_pool_count(), 1u);
    PresentParameters params{};
    params.back_buffer_width = 800;
    params.back_buffer_height = 0;
    params.enable_auto_depth_stencil = 1;
    EXPECT_EQ(device->reset(&params), err_invalid_call);
    dynamic->release();
    // Changed from its default so that the check after the reset can see the states being put
    // back.
    device->set_render_state(rs_lighting, 0);
    ASSERT_EQ(device->reset(&params), ok);
    Viewport viewport{};
    device->get_viewport(&viewport);
    EXPECT_EQ(viewport.width, 800u);
    EXPECT_EQ(viewport.height, 1u);  // a zero height becomes one pixel
    EXPECT_EQ(device->state().render[rs_lighting], 1u);
    managed->release();
}

TEST_F(RecordingDeviceTest, LostDeviceRefusesResetUntilTheLossEnds)
{
    EXPECT_EQ(device->test_cooperative_level(), ok);
    device->mark_lost();
    EXPECT_EQ(device->test_cooperative_level(), err_device_lost);
    EXPECT_EQ(device->present(), err_device_lost);
    PresentParameters params{};
    params.back_buffer_width = 640;
    params.back_buffer_height = 480;
    // While the loss lasts even a reset is refused. end_loss() moves the device to "not reset",
    // and a successful reset then makes it usable again.
    EXPECT_EQ(device->reset(&params), err_device_lost);
    device->end_loss();
    EXPECT_EQ(device->test_cooperative_level(), err_device_not_reset);
    ASSERT_EQ(device->reset(&params), ok);
    EXPECT_EQ(device->test_cooperative_level(), ok);
    EXPECT_EQ(device->present(), ok);
}

TEST_F(RecordingDeviceTest, GammaReachesTheDisplayOnlyInFullScreen)
{
    const auto same = [](const GammaRamp& a, const GammaRamp& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    // The largest entry is 255 * 128 = 32640, so the values fit 16 bits without wrapping.
    const auto scaled = [](uint32_t step) {
        GammaRamp ramp{};
        for (uint32_t i = 0; i < 256; ++i)
            ramp.red[i] = ramp.green[i] = ramp.blue[i] = static_cast<uint16_t>(i * step);
        return ramp;
    };
    const GammaRamp dark = scaled(128);
    const GammaRamp darker = scaled(64);
    device->set_gamma_ramp(dark);
    GammaRamp ramp{};
    device->get_gamma_ramp(&ramp);
    EXPECT_TRUE(same(ramp, dark));
    // The device starts windowed, so it returns the new ramp when asked while the display keeps
    // its own.
    EXPECT_TRUE(same(device->display_ramp(), identity_gamma_ramp()));
    PresentParameters params{};
    params.back_buffer_width = 640;
    params.back_buffer_height = 480;
    params.windowed = 0;
    // The switch to full screen shows the ramp that was set earlier in the window, without another
    // set.
    ASSERT_EQ(device->reset(&params), ok);
    EXPECT_TRUE(same(device->display_ramp(), dark));
    device->set_gamma_ramp(darker);
    EXPECT_TRUE(same(device->display_ramp(), darker));
    params.windowed = 1;
    ASSERT_EQ(device->reset(&params), ok);
    EXPECT_TRUE(same(device->display_ramp(), identity_gamma_ramp()));
    device->get_gamma_ramp(&ramp);
    EXPECT_TRUE(same(ramp, darker));
}

TEST_F(RecordingDeviceTest, BoundObjectsStayAliveUntilUnbound)
{
    Texture* texture = nullptr;
    ASSERT_EQ(device->create_texture(4, 4, 1, 0, fmt_a8r8g8b8, pool_managed, &texture), ok);
    device->set_texture(0, texture);
    // The binding holds a reference of its own, so one is left after the test gives up its own.
    EXPECT_EQ(texture->release(), 1u);
    BaseTexture* bound = nullptr;
    device->get_texture(0, &bound);
    EXPECT_EQ(bound, static_cast<BaseTexture*>(texture));
    bound->release();
    // Unbinding drops the last reference, so the texture pointer must not be used after this.
    device->set_texture(0, nullptr);
}

TEST_F(RecordingDeviceTest, RenderTargetChangesTheViewportToTheTarget)
{
    Texture* target = nullptr;
    ASSERT_EQ(device->create_texture(256, 128, 1, usage_rendertarget, fmt_a8r8g8b8, pool_default, &target), ok);
    Surface* surface = nullptr;
    target->surface_level(0, &surface);
    Surface* saved = nullptr;
    device->get_render_target(0, &saved);
    ASSERT_EQ(device->set_render_target(0, surface), ok);
    Viewport viewport{};
    device->get_viewport(&viewport);
    EXPECT_EQ(viewport.width, 256u);
    EXPECT_EQ(viewport.height, 128u);
    // Puts the old target back before the releases; a target still bound would stay alive and keep
    // the default pool count above zero.
    device->set_render_target(0, saved);
    saved->release();
    surface->release();
    target->release();
    EXPECT_EQ(device->default_pool_count(), 0u);
}

TEST(DeviceValues, FvfSizesOfTheVertexLayouts)
{
    struct Case {
        uint32_t fvf;
        uint32_t size;
    };
    // The size is the sum of the parts the bits name. 0x142 has a position (12), a diffuse colour
    // (4) and one pair of texture coordinates (8), which makes 24. High bits change the width of a
    // coordinate set: 0x280312 has position and normal (24), one set of two floats (8) and two
    // sets of four (32), which makes 64.
    const Case cases[] = {
        {0x42, 16}, {0x142, 24}, {0x242, 32}, {0x112, 32}, {0x212, 40}, {0x44, 20}, {0x144, 28},
        {0x252, 44}, {0x280312, 64}, {0x100312, 52}, {0x1C4, 32}, {0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fvf_vertex_size(c.fvf), c.size) << std::hex << c.fvf;
}

TEST(DeviceValues, ErrorNames)
{
    EXPECT_STREQ(error_name(err_device_lost), "D3DERR_DEVICELOST");
    EXPECT_STREQ(error_name(err_invalid_call), "D3DERR_INVALIDCALL");
    EXPECT_STREQ(error_name(err_out_of_video_memory), "D3DERR_OUTOFVIDEOMEMORY");
    EXPECT_STREQ(error_name(ok), "S_OK");
    // A code without a name gives a fixed text rather than null.
    EXPECT_STREQ(error_name(0x12345), "Unknown");
}

TEST(DeviceValues, ColorValuesAreBytesOver255)
{
    // The bytes are alpha, red, green and blue from the top down, so 0x3F is green: 63 / 255.
    const ColorValue c = color_value(0x80FF3F00);
    EXPECT_FLOAT_EQ(c.a, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 63.0f / 255.0f);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
}

}  // namespace
}  // namespace platform::gpu
