/*
 * Draws small shapes of known place and colour through the device, reads the pixels back and
 * compares them with values worked out by hand. The fixture makes a window and then a device on
 * it, switches lighting and culling off, and its tests follow the path of clear, set states, draw
 * and read. Colours go in as 0xAARRGGBB and are compared as 0xRRGGBBAA; pixels() does the
 * reordering and also stores the row width that at() needs. The multisample fixture keeps a
 * single-sampled frame of a slanted edge and holds the four-sample frames against it. The last
 * tests start from the system object instead and make their own windows.
 */
#include "platform/gpu/gl_device.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/window/window.h"

namespace platform::gpu {
namespace {

// The side of the window and of the back buffer. Several tests write coordinates such as 32, 56
// and 64 directly, and edge_right is 64, so a change here has to be carried through to them.
constexpr uint32_t size = 64;

// The field order has to match fvf_xyzrhw | fvf_diffuse, since the raw bytes are handed over with
// sizeof as the stride (20 bytes). The position is already in pixels, so the transforms play no
// part, and color is 0xAARRGGBB.
struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t color;
};

// As ScreenVertex with one pair of texture coordinates at the end, the order that fvf_tex1 adds
// them in; the stride is 28 bytes.
struct ScreenTexVertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};

// Position and normal without a colour, matching fvf_xyz | fvf_normal, so the lit result depends
// on the material and the light alone.
struct LitVertex {
    float x, y, z;
    float nx, ny, nz;
};

// A position in space that goes through the transforms, then the colour, matching fvf_xyz |
// fvf_diffuse with a stride of 16 bytes.
struct ColorVertex {
    float x, y, z;
    uint32_t color;
};

// Builds a left-handed projection for row vectors: m[2][3] = 1 copies z into w, and depth runs
// from 0 at near_z to 1 at far_z. With near 1 and far 100, z = 2 gives (2.0202 - 1.0101) / 2 =
// 0.505 and z = 5 gives (5.0505 - 1.0101) / 5 = 0.808, so the nearer surface has the smaller
// depth.
Matrix perspective_lh(float fov_y, float aspect, float near_z, float far_z)
{
    const float y = 1.0f / std::tan(fov_y / 2.0f);
    Matrix m{};
    m.m[0][0] = y / aspect;
    m.m[1][1] = y;
    m.m[2][2] = far_z / (far_z - near_z);
    m.m[2][3] = 1.0f;
    m.m[3][2] = -near_z * far_z / (far_z - near_z);
    return m;
}

// Owns one window and one device per test. The device is made on the window, so it is released
// before the window is destroyed.
class GlDeviceTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("gpu test", 0, 0, size, size, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        PresentParameters params = window_parameters(multisample_none);
        device = GlDevice::create(window, &params);
        ASSERT_NE(device, nullptr);
        // With lighting off the vertex colours reach the screen as given, and with culling off a
        // quad shows whichever way it is wound. Tests that reset the device set both states again
        // before they draw.
        device->set_render_state(rs_lighting, 0);
        device->set_render_state(rs_cullmode, cull_none);
    }

    // A windowed back buffer of the window's size with a depth-stencil surface.
    PresentParameters window_parameters(uint32_t multisample) const
    {
        // Fields not named here stay zero. Resets build their parameters here too, so they differ
        // from the first device in just the field under test.
        PresentParameters params{};
        params.back_buffer_width = size;
        params.back_buffer_height = size;
        params.back_buffer_format = fmt_x8r8g8b8;
        params.multisample_type = multisample;
        params.enable_auto_depth_stencil = 1;
        params.auto_depth_stencil_format = fmt_d24s8;
        params.windowed = 1;
        params.device_window = window;
        return params;
    }

    void TearDown() override
    {
        // GoogleTest runs TearDown even when an assertion in SetUp failed, so either pointer can
        // still be null here.
        if (device != nullptr)
            device->release();
        if (window != nullptr)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // The back buffer as 0xRRGGBBAA words, row 0 at the top.
    std::vector<uint32_t> pixels(Surface* surface = nullptr)
    {
        std::vector<uint8_t> rgba;
        uint32_t w = 0;
        uint32_t h = 0;
        // EXPECT is used because an ASSERT returns without a value and so does not compile in a
        // function that returns one. A null surface stands for the back buffer.
        EXPECT_EQ(device->read_pixels(surface, rgba, &w, &h), ok);
        // at() finds rows by this width, so it fits the image read last. A test that reads a
        // 16-pixel target and then the screen must finish with the first image before the second
        // read.
        width = w;
        std::vector<uint32_t> words(static_cast<size_t>(w) * h);
        // Packs the four bytes by shifting, so the result does not depend on the machine's byte
        // order: the bytes 255, 0, 0, 255 become 0xFF0000FF, opaque red.
        for (size_t i = 0; i < words.size(); ++i) {
            words[i] = static_cast<uint32_t>(rgba[i * 4]) << 24 | static_cast<uint32_t>(rgba[i * 4 + 1]) << 16
                | static_cast<uint32_t>(rgba[i * 4 + 2]) << 8 | rgba[i * 4 + 3];
        }
        return words;
    }

    // Needs an earlier call of pixels(), as width starts at 0, and x and y inside the image: the
    // index is not checked.
    uint32_t at(const std::vector<uint32_t>& image, uint32_t x, uint32_t y) const { return image[y * width + x]; }

    // Resets depth to 1.0, the far end, and stencil to 0 along with the colour, so a shape drawn
    // next is not hidden by an earlier one. The colour changes form on the way: 0xFF336699 here
    // reads back as 0x336699FF.
    void clear(uint32_t color)
    {
        device->clear(0, nullptr, clear_target | clear_zbuffer, color, 1.0f, 0);
    }

    // A user shader pair: the vertex colour is vertex constant 3, scaled by pixel constant 0.
    void create_constant_colour_shaders(VertexShader** vs, PixelShader** ps)
    {
        // The text uses vc, and the pixel shader pc and o_color, without declaring them, so it
        // compiles only with the declarations the device supplies. The caller owns both shaders
        // and releases them.
        ASSERT_EQ(device->create_vertex_shader("in vec4 a_position;\nout vec4 v_diffuse;\nvoid main() { gl_Position = "
                                               "vec4(a_position.xyz, 1.0); v_diffuse = vc[3]; }\n",
                      vs),
            ok);
        ASSERT_EQ(
            device->create_pixel_shader("in vec4 v_diffuse;\nvoid main() { o_color = v_diffuse * pc[0]; }\n", ps), ok);
    }

    // Two triangles covering the screen-space rectangle, as a strip.
    void draw_screen_rect(float left, float top, float right, float bottom, uint32_t color, float z = 0.5f)
    {
        // The corners go upper left, upper right, lower left, lower right, the order a strip needs
        // to fill the rectangle. The depth of 0.5 is a middle value; tests of depth pass their
        // own.
        const ScreenVertex quad[4] = {{left, top, z, 1.0f, color}, {right, top, z, 1.0f, color},
            {left, bottom, z, 1.0f, color}, {right, bottom, z, 1.0f, color}};
        device->set_fvf(fvf_xyzrhw | fvf_diffuse);
        ASSERT_EQ(device->draw_primitive_up(pt_trianglestrip, 2, quad, sizeof(ScreenVertex)), ok);
    }

    // The texture of stage 0 drawn texel for pixel at the top left, `edge` texels square.
    void draw_texels(float edge)
    {
        // Pixel centres sit on whole coordinates: the quad's edges are half a pixel off them.
        const float far = edge - 0.5f;
        // For edge = 8 the quad runs from -0.5 to 7.5, so u at pixel x is (x + 0.5) / 8, the
        // middle of texel x in an 8-texel row. A quad from 0 to 8 would put the samples on the
        // borders between texels, where linear filtering mixes neighbours.
        const ScreenTexVertex quad[4] = {{-0.5f, -0.5f, 0.5f, 1.0f, 0xFFFFFFFF, 0.0f, 0.0f},
            {far, -0.5f, 0.5f, 1.0f, 0xFFFFFFFF, 1.0f, 0.0f}, {-0.5f, far, 0.5f, 1.0f, 0xFFFFFFFF, 0.0f, 1.0f},
            {far, far, 0.5f, 1.0f, 0xFFFFFFFF, 1.0f, 1.0f}};
        device->set_fvf(fvf_xyzrhw | fvf_diffuse | fvf_tex1);
        ASSERT_EQ(device->draw_primitive_up(pt_trianglestrip, 2, quad, sizeof(ScreenTexVertex)), ok);
    }

    SDL_Window* window = nullptr;
    GlDevice* device = nullptr;
    // The row width of the image read last, written by pixels() and used by at().
    uint32_t width = 0;
};

TEST_F(GlDeviceTest, PointAtWholeCoordinatesLandsOnThatPixel)
{
    clear(0xFF000000);
    const ScreenVertex point = {10.0f, 10.0f, 0.5f, 1.0f, 0xFFFFFFFF};
    device->set_fvf(fvf_xyzrhw | fvf_diffuse);
    ASSERT_EQ(device->draw_primitive_up(pt_pointlist, 1, &point, sizeof point), ok);
    const auto image = pixels();
    EXPECT_EQ(at(image, 10, 10), 0xFFFFFFFFu);
    // The four neighbours must stay black: a point shifted by a pixel, or one wider than a pixel,
    // would colour one of them.
    for (const auto& [x, y] : {std::pair{9u, 10u}, {11u, 10u}, {10u, 9u}, {10u, 11u}})
        EXPECT_EQ(at(image, x, y), 0x000000FFu) << x << "," << y;
}

// Reading comes after the present on purpose: the back buffer has to keep its contents once the
// frame was shown. Two opposite corners are checked, so a clear or copy that covers part of the
// frame shows up.
TEST_F(GlDeviceTest, ClearedFrameReadsBackAfterPresent)
{
    clear(0xFF336699);
    ASSERT_EQ(device->present(), ok);
    const auto image = pixels();
    EXPECT_EQ(at(image, 0, 0), 0x336699FFu);
    EXPECT_EQ(at(image, size - 1, size - 1), 0x336699FFu);
}

// The window's pixel in GL's rows, row 0 at the bottom, as 0xRRGGBBAA.
uint32_t window_pixel(int x, int gl_row)
{
    // Starts as zeros, so a read that GL refuses gives 0, which equals none of the values the test
    // expects.
    uint8_t rgba[4] = {};
    // Framebuffer 0 is the window's own, so this sees what present() put there and not the
    // device's back buffer, which read_pixels returns.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(x, gl_row, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return static_cast<uint32_t>(rgba[0]) << 24 | static_cast<uint32_t>(rgba[1]) << 16 |
           static_cast<uint32_t>(rgba[2]) << 8 | rgba[3];
}

TEST_F(GlDeviceTest, PresentShowsTheFrameInTheWindowWithRowZeroAtTheTop)
{
    clear(0xFF000000);
    const Viewport top_band = {0, 0, size, 4, 0.0f, 1.0f};
    device->set_viewport(&top_band);
    // The viewport is four rows high and a clear keeps to it, so this paints red just the top four
    // rows of the black frame.
    clear(0xFFFF0000);
    ASSERT_EQ(device->present(), ok);
    // GL counts rows from the bottom, so size - 1 = 63 is the window's top row. The red rows 0 to
    // 3 are GL rows 63 to 60, and size - 5 = 59 is the first black one below them; a frame shown
    // upside down would have its red at row 0.
    EXPECT_EQ(window_pixel(5, size - 1), 0xFF0000FFu);
    EXPECT_EQ(window_pixel(5, size - 5), 0x000000FFu);
    EXPECT_EQ(window_pixel(5, 0), 0x000000FFu);
}

// The present draws the frame into the window with states of its own; the draws of the next
// frame still get the blending and the viewport set before it.
TEST_F(GlDeviceTest, StatesSetBeforeAPresentHoldForTheDrawsAfterIt)
{
    // Takes the alpha from the vertex colour, so the 0x80 of the rectangle is what the blending
    // reads.
    device->set_texture_stage_state(0, tss_alphaop, top_selectarg1);
    device->set_texture_stage_state(0, tss_alphaarg1, ta_diffuse);
    device->set_render_state(rs_alphablendenable, 1);
    device->set_render_state(rs_srcblend, blend_src_alpha);
    device->set_render_state(rs_destblend, blend_inv_src_alpha);
    const Viewport whole = {0, 0, size, size, 0.0f, 1.0f};
    const Viewport top_band = {0, 0, size, 8, 0.0f, 1.0f};
    // The blend states are set once, before the loop. The second round therefore draws with states
    // that had to outlast a present.
    for (int frame = 0; frame < 2; ++frame) {
        // The clear keeps to the viewport, so the whole screen has to be set first; with the band
        // still set, rows below it would keep older contents.
        device->set_viewport(&whole);
        clear(0xFF000000);
        device->set_viewport(&top_band);
        draw_screen_rect(0, 0, size, size, 0x80FFFFFF);
        const auto image = pixels();
        const uint32_t blended = at(image, 5, 3);
        // White at alpha 0x80 over black gives 255 * 128 / 255 = 128, or 0x80; the limits 0x7E to
        // 0x81 leave room for rounding. Without blending the value would be 0xFF.
        EXPECT_GE(blended >> 24, 0x7Eu) << "frame " << frame;
        EXPECT_LE(blended >> 24, 0x81u) << "frame " << frame;
        // The rectangle covers the screen, and the band holds rows 0 to 7, so row 8 stays black
        // only if the viewport cuts the draw.
        EXPECT_EQ(at(image, 5, 8), 0x000000FFu) << "frame " << frame << ": the draw left the viewport";
        ASSERT_EQ(device->present(), ok);
    }
}

TEST_F(GlDeviceTest, ClearKeepsToTheViewportAndRowZeroIsTheTop)
{
    clear(0xFF000000);
    const Viewport top_band = {0, 0, size, 4, 0.0f, 1.0f};
    device->set_viewport(&top_band);
    clear(0xFFFF0000);
    const auto image = pixels();
    // Row 3 is the last of the four in the band and row 4 the first outside it, so a band off by
    // one row, or counted from the bottom, fails here.
    EXPECT_EQ(at(image, 5, 3), 0xFF0000FFu);
    EXPECT_EQ(at(image, 5, 4), 0x000000FFu);
}

TEST_F(GlDeviceTest, ScreenSpaceQuadMapsTexelsOneToOne)
{
    Texture* texture = nullptr;
    ASSERT_EQ(device->create_texture(8, 8, 1, 0, fmt_a8r8g8b8, pool_managed, &texture), ok);
    LockedRect locked{};
    ASSERT_EQ(texture->lock_rect(0, &locked, nullptr, 0), ok);
    // Red encodes the column, green the row, and blue flips between 0 and 255 from texel to texel.
    // A sample slightly off the texel's middle would mix the blue under linear filtering. Texel
    // (3, 2) is 0xFF6040FF and must read back as 0x6040FFFF.
    for (uint32_t y = 0; y < 8; ++y) {
        // The pitch is in bytes and may be larger than 8 * 4, so the step from row to row is made
        // on a byte pointer before the cast.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * locked.pitch);
        for (uint32_t x = 0; x < 8; ++x)
            row[x] = 0xFF000000 | (x * 32) << 16 | (y * 32) << 8 | ((x + y) % 2) * 255;
    }
    texture->unlock_rect(0);
    device->set_texture(0, texture);
    // Passes the first argument, the texture's colour, straight through, so the comparison below
    // can be exact.
    device->set_texture_stage_state(0, tss_colorop, top_selectarg1);
    // Point and linear filtering must give the same picture, because a sample at the exact middle
    // of a texel has no share of its neighbours.
    for (const uint32_t filter : {texf_point, texf_linear}) {
        device->set_sampler_state(0, samp_minfilter, filter);
        device->set_sampler_state(0, samp_magfilter, filter);
        clear(0xFF000000);
        draw_texels(8.0f);
        const auto image = pixels();
        for (uint32_t y = 0; y < 8; ++y) {
            for (uint32_t x = 0; x < 8; ++x) {
                const uint32_t expected = (x * 32) << 24 | (y * 32) << 16 | ((x + y) % 2) * 255 << 8 | 0xFF;
                ASSERT_EQ(at(image, x, y), expected) << "filter " << filter << " at " << x << "," << y;
            }
        }
        // The quad ends at 7.5, so pixel 8 is the first one outside it and keeps the clear colour.
        EXPECT_EQ(at(image, 8, 8), 0x000000FFu);
    }
    device->set_texture(0, nullptr);
    texture->release();
}

TEST_F(GlDeviceTest, TexelsNoLockWroteSampleAsZeros)
{
    Texture* texture = nullptr;
    ASSERT_EQ(device->create_texture(8, 8, 1, 0, fmt_a8r8g8b8, pool_managed, &texture), ok);
    device->set_texture(0, texture);
    device->set_texture_stage_state(0, tss_colorop, top_selectarg1);
    // Never locked, then locked only in part: the rest of the level stays zero.
    for (const bool part_written : {false, true}) {
        if (part_written) {
            // The edges are left, top, right and bottom, with right and bottom outside: three
            // texels in row 3, at columns 2 to 4. That is why 3 * 4 bytes are filled below, and no
            // pitch is needed for a single row.
            const Rect part = {2, 3, 5, 4};
            LockedRect locked{};
            ASSERT_EQ(texture->lock_rect(0, &locked, &part, 0), ok);
            std::memset(locked.bits, 0xFF, 3 * 4);
            texture->unlock_rect(0);
        }
        // Red appears in neither expected result, so a quad that was not drawn cannot pass for the
        // black of zero texels.
        clear(0xFFFF0000);
        draw_texels(8.0f);
        const auto image = pixels();
        for (uint32_t y = 0; y < 8; ++y) {
            for (uint32_t x = 0; x < 8; ++x) {
                const bool white = part_written && y == 3 && x >= 2 && x < 5;
                // The expected words end in FF although the unwritten texels have alpha 0, because
                // the x8r8g8b8 back buffer has no alpha and reads as opaque.
                ASSERT_EQ(at(image, x, y), white ? 0xFFFFFFFFu : 0x000000FFu)
                    << "part written " << part_written << " at " << x << "," << y;
            }
        }
    }
    device->set_texture(0, nullptr);
    texture->release();
}

// Once a frame was shown, a large texture's storage is made beside the device's thread: its rows
// written then draw as written, whether it was ready or had to be waited for.
TEST_F(GlDeviceTest, ALargeTextureMadeBesideTheDevicesThreadDrawsWhatWasWritten)
{
    ASSERT_EQ(device->present(), ok);
    constexpr uint32_t edge = 1024;
    const std::vector<uint32_t> blue(static_cast<size_t>(edge) * edge, 0xFF0000FF);
    device->set_texture_stage_state(0, tss_colorop, top_selectarg1);
    // The first round writes at once, possibly before the storage is ready; the second waits for
    // it first. The picture has to be the same in both.
    for (const bool wait_until_ready : {false, true}) {
        Texture* texture = nullptr;
        ASSERT_EQ(device->create_texture(edge, edge, 1, 0, fmt_a8r8g8b8, pool_managed, &texture), ok);
        // The wait has a limit of 30 seconds, so storage that does not become ready fails the
        // expectation below instead of hanging the test.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (wait_until_ready && !texture->storage_ready() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(!wait_until_ready || texture->storage_ready());
        Surface* level = nullptr;
        ASSERT_EQ(texture->surface_level(0, &level), ok);
        // Writes rows 0 to 1023 in one call from tightly packed memory. The surface taken from the
        // texture holds a reference of its own, released right after.
        ASSERT_EQ(level->write_rows(0, edge, reinterpret_cast<const uint8_t*>(blue.data())), ok);
        level->release();
        device->set_texture(0, texture);
        clear(0xFF000000);
        // The 1024 texels are squeezed into 8 pixels. They all have the same blue, so which of
        // them a pixel samples makes no difference.
        draw_texels(8.0f);
        EXPECT_EQ(at(pixels(), 4, 4), 0x0000FFFFu) << "waited until ready " << wait_until_ready;
        // In the round without a wait, the draw itself must have brought the storage to ready,
        // since it could not have shown the blue otherwise.
        EXPECT_TRUE(texture->storage_ready());
        device->set_texture(0, nullptr);
        texture->release();
    }
}

TEST_F(GlDeviceTest, ATextureFilledBetweenDrawsLeavesTheStagesTextureBound)
{
    // Makes an 8 by 8 texture of one colour and hands the reference to the caller, which releases
    // it. It uses EXPECT because the lambda returns a value.
    const auto filled = [this](uint32_t color) {
        Texture* texture = nullptr;
        EXPECT_EQ(device->create_texture(8, 8, 1, 0, fmt_a8r8g8b8, pool_managed, &texture), ok);
        LockedRect locked{};
        EXPECT_EQ(texture->lock_rect(0, &locked, nullptr, 0), ok);
        for (uint32_t y = 0; y < 8; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * locked.pitch);
            std::fill(row, row + 8, color);
        }
        texture->unlock_rect(0);
        return texture;
    };
    Texture* const green = filled(0xFF00FF00);
    clear(0xFF000000);
    // Draws once before stage 0 gets its texture, so that setting the green one afterwards is the
    // single change the next draw has to deal with.
    draw_texels(8.0f);
    // Only stage 0 changes now, so its unit is the last one the device bound.
    device->set_texture(0, green);
    device->set_texture_stage_state(0, tss_colorop, top_selectarg1);
    draw_texels(8.0f);
    // Made and filled while stage 0 keeps the green one: the next draw still reads green.
    Texture* const red = filled(0xFFFF0000);
    // No texture state is set between making the red texture and this draw. If filling it left it
    // bound in GL while the device took stage 0 for unchanged, the quad would come out red.
    clear(0xFF000000);
    draw_texels(8.0f);
    EXPECT_EQ(at(pixels(), 4, 4), 0x00FF00FFu);
    device->set_texture(0, nullptr);
    red->release();
    green->release();
}

TEST_F(GlDeviceTest, CullModesCountWindingsOnTheScreen)
{
    // Clockwise on the screen (y grows downward) on the left, counter-clockwise on the right.
    const ScreenVertex clockwise[3] = {{4, 4, 0.5f, 1, 0xFFFF0000}, {28, 4, 0.5f, 1, 0xFFFF0000},
        {4, 28, 0.5f, 1, 0xFFFF0000}};
    // Goes down first and then to the upper right, which is counter-clockwise where y grows
    // downward. It has its own colour and place, so one frame shows the fate of both triangles.
    const ScreenVertex counter[3] = {{36, 4, 0.5f, 1, 0xFF00FF00}, {36, 28, 0.5f, 1, 0xFF00FF00},
        {60, 4, 0.5f, 1, 0xFF00FF00}};
    struct Case {
        uint32_t cull;
        bool left_drawn;
        bool right_drawn;
    };
    // cull_ccw drops the counter-clockwise triangle and keeps the clockwise one, and cull_cw does
    // the reverse. If y were flipped in the device without the winding being corrected, the last
    // two rows would swap results.
    const Case cases[] = {{cull_none, true, true}, {cull_ccw, true, false}, {cull_cw, false, true}};
    device->set_fvf(fvf_xyzrhw | fvf_diffuse);
    for (const Case& c : cases) {
        clear(0xFF000000);
        device->set_render_state(rs_cullmode, c.cull);
        device->draw_primitive_up(pt_trianglelist, 1, clockwise, sizeof(ScreenVertex));
        device->draw_primitive_up(pt_trianglelist, 1, counter, sizeof(ScreenVertex));
        const auto image = pixels();
        // Compares two truth values, so a triangle that ought to be culled but shows fails just
        // like one that ought to show and is missing.
        EXPECT_EQ(at(image, 8, 8) == 0xFF0000FFu, c.left_drawn) << "cull " << c.cull;
        EXPECT_EQ(at(image, 40, 8) == 0x00FF00FFu, c.right_drawn) << "cull " << c.cull;
    }
}

TEST_F(GlDeviceTest, LeftHandedProjectionKeepsTheNearerSurface)
{
    const Matrix projection = perspective_lh(1.0f, 1.0f, 1.0f, 100.0f);
    device->set_transform(ts_projection, &projection);
    // Culling is switched on here, so the test also shows that the projection does not turn the
    // winding around.
    device->set_render_state(rs_cullmode, cull_ccw);
    device->set_fvf(fvf_xyz | fvf_diffuse);
    // +z goes into the screen; both quads are wound clockwise as seen from the camera.
    const auto quad = [](float z, uint32_t color, ColorVertex* out) {
        // The corners grow with z, so after the division by z both quads cover the same area. With
        // a field of view of 1 radian their edges land at 1.83 times the half screen, so each quad
        // fills the view.
        const ColorVertex v[4] = {{-z, z, z, color}, {z, z, z, color}, {-z, -z, z, color}, {z, -z, z, color}};
        std::memcpy(out, v, sizeof v);
    };
    ColorVertex near_quad[4];
    ColorVertex far_quad[4];
    quad(2.0f, 0xFFFF0000, near_quad);
    quad(5.0f, 0xFF00FF00, far_quad);
    // Red has to win in both orders. Drawn in one order only, the nearer quad could also win by
    // simply coming last.
    for (const bool near_first : {true, false}) {
        clear(0xFF000000);
        device->draw_primitive_up(pt_trianglestrip, 2, near_first ? near_quad : far_quad, sizeof(ColorVertex));
        device->draw_primitive_up(pt_trianglestrip, 2, near_first ? far_quad : near_quad, sizeof(ColorVertex));
        const auto image = pixels();
        EXPECT_EQ(at(image, size / 2, size / 2), 0xFF0000FFu) << "near first " << near_first;
    }
    // Behind the camera nothing is drawn.
    clear(0xFF000000);
    ColorVertex behind[4];
    quad(-3.0f, 0xFFFFFFFF, behind);
    // Culling goes off so that the winding cannot be what hides the quad. At z = -3, w is
    // negative: dividing by it would place the corners around the screen, so the quad is missing
    // only because it was clipped.
    device->set_render_state(rs_cullmode, cull_none);
    device->draw_primitive_up(pt_trianglestrip, 2, behind, sizeof(ColorVertex));
    EXPECT_EQ(at(pixels(), size / 2, size / 2), 0x000000FFu);
}

TEST_F(GlDeviceTest, LitTriangleMatchesTheFixedFunctionFormula)
{
    const Matrix projection = perspective_lh(1.0f, 1.0f, 1.0f, 100.0f);
    device->set_transform(ts_projection, &projection);
    device->set_render_state(rs_lighting, 1);
    // Each channel is 0x20, or 32 / 255 = 0.125, the global term used in the expected colour
    // below.
    device->set_render_state(rs_ambient, 0xFF202020);
    Material material{};
    material.diffuse = {0.8f, 0.6f, 0.4f, 1.0f};
    material.ambient = {1.0f, 0.5f, 0.25f, 1.0f};
    material.emissive = {0.05f, 0.0f, 0.1f, 0.0f};
    device->set_material(&material);
    Light light{};
    light.type = light_directional;
    light.diffuse = {0.9f, 0.7f, 0.5f, 1.0f};
    light.ambient = {0.1f, 0.1f, 0.1f, 1.0f};
    // The three parts of the direction are equal in size, so 1 / sqrt(3) gives it a length of 1.
    // The surface's normal is (0, 0, -1), and its product with the reversed direction is k =
    // 0.577.
    const float k = 1.0f / std::sqrt(3.0f);
    light.direction = {k, -k, k};
    device->set_light(0, &light);
    device->light_enable(0, true);
    // A surface facing the camera (normal toward -z).
    const LitVertex quad[4] = {{-5, 5, 5, 0, 0, -1}, {5, 5, 5, 0, 0, -1}, {-5, -5, 5, 0, 0, -1}, {5, -5, 5, 0, 0, -1}};
    device->set_fvf(fvf_xyz | fvf_normal);
    clear(0xFF000000);
    ASSERT_EQ(device->draw_primitive_up(pt_trianglestrip, 2, quad, sizeof(LitVertex)), ok);
    const uint32_t pixel = at(pixels(), size / 2, size / 2);
    // ambient: Ca (Ga + La); diffuse: Cd Ld (N . -dir); plus emissive.
    const float n_dot_l = k;
    const float global = 32.0f / 255.0f;
    // Red works out as 1.0 * (0.1255 + 0.1) + 0.72 * 0.577 + 0.05 = 0.691, or about 176 of 255.
    // The channels use different material and light values, so swapped channels or a missing term
    // would show.
    const float expected[3] = {1.0f * (global + 0.1f) + 0.8f * 0.9f * n_dot_l + 0.05f,
        0.5f * (global + 0.1f) + 0.6f * 0.7f * n_dot_l, 0.25f * (global + 0.1f) + 0.4f * 0.5f * n_dot_l + 0.1f};
    for (int c = 0; c < 3; ++c) {
        // The shifts are 24, 16 and 8 for red, green and blue, as the word is 0xRRGGBBAA.
        const float got = static_cast<float>((pixel >> (24 - c * 8)) & 0xFF) / 255.0f;
        // A channel may be off by one step of 8 bits, with a little room for float error. The cap
        // at 1 mirrors the colour saturating on the screen.
        EXPECT_NEAR(got, std::min(expected[c], 1.0f), 1.0f / 255.0f + 1e-4f) << "channel " << c;
    }
}

TEST_F(GlDeviceTest, EveryVertexLayoutDraws)
{
    // Each layout's vertices fill the screen in clip space (identity transforms) with a red
    // diffuse colour where the layout has one, and white where it has none.
    const uint32_t layouts[] = {0x42, 0x142, 0x242, 0x112, 0x212, 0x44, 0x144, 0x252, 0x280312, 0x100312};
    for (const uint32_t fvf : layouts) {
        const uint32_t stride = fvf_vertex_size(fvf);
        // Starts as zeros, so the parts of a layout that are not filled below, such as normals and
        // texture coordinates, hold zeros instead of leftovers.
        std::vector<uint8_t> data(stride * 4, 0);
        const bool rhw = (fvf & fvf_position_mask) == fvf_xyzrhw;
        const float corners[4][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
        for (int i = 0; i < 4; ++i) {
            float position[4] = {corners[i][0], corners[i][1], 0.5f, 1.0f};
            if (rhw) {
                // Layouts with rhw skip the transforms and need pixels: corner (-1, 1) becomes (0,
                // 0) and (1, -1) becomes (64, 64). The y term is turned around because screen rows
                // grow downward.
                position[0] = (corners[i][0] + 1.0f) * size / 2.0f;
                position[1] = (1.0f - corners[i][1]) * size / 2.0f;
            }
            uint8_t* v = data.data() + i * stride;
            std::memcpy(v, position, rhw ? 16 : 12);
            if (fvf & fvf_diffuse) {
                // The colour follows the position, 16 bytes with rhw and 12 without, and then the
                // normal of 12 bytes if there is one. A plain position with a normal puts it at
                // byte 24.
                const uint32_t offset = (rhw ? 16 : 12) + ((fvf & fvf_normal) != 0 ? 12 : 0);
                const uint32_t red = 0xFFFF0000;
                std::memcpy(v + offset, &red, 4);
            }
        }
        clear(0xFF000000);
        device->set_fvf(fvf);
        // The stride has to agree with the layout: if the device read the members at other
        // offsets, the quad would miss the middle of the screen or take a wrong colour.
        ASSERT_EQ(device->draw_primitive_up(pt_trianglestrip, 2, data.data(), stride), ok);
        const uint32_t expected = (fvf & fvf_diffuse) != 0 ? 0xFF0000FFu : 0xFFFFFFFFu;
        EXPECT_EQ(at(pixels(), size / 2, size / 2), expected) << std::hex << "fvf 0x" << fvf;
    }
}

TEST_F(GlDeviceTest, DrawsFromBuffersWithIndicesAndABaseVertex)
{
    VertexBuffer* vertices = nullptr;
    ASSERT_EQ(device->create_vertex_buffer(sizeof(ScreenVertex) * 6, usage_writeonly, fvf_xyzrhw | fvf_diffuse,
                  pool_managed, &vertices),
        ok);
    void* data = nullptr;
    vertices->lock(0, 0, &data, 0);
    // The first two vertices are fillers at the origin. The rectangle starts at index 2, which is
    // the base vertex given to the draw.
    const ScreenVertex v[6] = {{0, 0, 0, 1, 0}, {0, 0, 0, 1, 0}, {20, 20, 0.5f, 1, 0xFF0000FF},
        {40, 20, 0.5f, 1, 0xFF0000FF}, {20, 40, 0.5f, 1, 0xFF0000FF}, {40, 40, 0.5f, 1, 0xFF0000FF}};
    std::memcpy(data, v, sizeof v);
    vertices->unlock();
    IndexBuffer* indices = nullptr;
    // Twelve bytes hold the six 16-bit indices of two triangles.
    ASSERT_EQ(device->create_index_buffer(12, usage_writeonly, fmt_index16, pool_managed, &indices), ok);
    indices->lock(0, 0, &data, 0);
    const uint16_t list[6] = {0, 1, 2, 1, 3, 2};
    std::memcpy(data, list, sizeof list);
    indices->unlock();
    clear(0xFF000000);
    device->set_fvf(fvf_xyzrhw | fvf_diffuse);
    device->set_stream_source(0, vertices, 0, sizeof(ScreenVertex));
    device->set_indices(indices);
    // The base vertex 2 is added to each index, so index 0 means v[2] and index 3 means v[5]. Were
    // it ignored, the triangles would use the fillers, lie above row 20 and leave pixel (30, 30)
    // black.
    ASSERT_EQ(device->draw_indexed_primitive(pt_trianglelist, 2, 0, 4, 0, 2), ok);
    const auto image = pixels();
    EXPECT_EQ(at(image, 30, 30), 0x0000FFFFu);
    EXPECT_EQ(at(image, 10, 10), 0x000000FFu);
    // The device lets go of both buffers before the test releases its own references.
    device->set_stream_source(0, nullptr, 0, 0);
    device->set_indices(nullptr);
    vertices->release();
    indices->release();
}

TEST_F(GlDeviceTest, DrawsFromMemoryWithIndices)
{
    const ScreenVertex v[4] = {{20, 20, 0.5f, 1, 0xFF0000FF}, {40, 20, 0.5f, 1, 0xFF0000FF},
        {20, 40, 0.5f, 1, 0xFF0000FF}, {40, 40, 0.5f, 1, 0xFF0000FF}};
    const uint16_t list[6] = {0, 1, 2, 1, 3, 2};
    clear(0xFF000000);
    device->set_fvf(fvf_xyzrhw | fvf_diffuse);
    // Vertices and indices come straight from the arrays, with no buffer set on the device. The 4
    // is the number of vertices the indices may reach, the 2 the number of triangles.
    ASSERT_EQ(device->draw_indexed_primitive_up(pt_trianglelist, 0, 4, 2, list, fmt_index16, v, sizeof(ScreenVertex)),
        ok);
    const auto image = pixels();
    EXPECT_EQ(at(image, 30, 30), 0x0000FFFFu);
    EXPECT_EQ(at(image, 10, 10), 0x000000FFu);
}

TEST_F(GlDeviceTest, AlphaTestDiscardsBelowTheReference)
{
    device->set_render_state(rs_alphatestenable, 1);
    device->set_render_state(rs_alphafunc, cmp_greater);
    device->set_render_state(rs_alpharef, 0x80);
    // The alpha test looks at the stage's result, so the stage is told to pass on the vertex
    // alpha, the value that differs between the two rectangles.
    device->set_texture_stage_state(0, tss_alphaop, top_selectarg1);
    device->set_texture_stage_state(0, tss_alphaarg1, ta_diffuse);
    clear(0xFF000000);
    draw_screen_rect(0, 0, 32, 64, 0x80FFFFFF);   // equal: fails "greater"
    draw_screen_rect(32, 0, 64, 64, 0x81FFFFFF);  // passes
    const auto image = pixels();
    EXPECT_EQ(at(image, 10, 10), 0x000000FFu);
    // Reads fully opaque although the rectangle was drawn with alpha 0x81: the back buffer stores
    // no alpha.
    EXPECT_EQ(at(image, 50, 10), 0xFFFFFFFFu);
}

TEST_F(GlDeviceTest, StagesCombineTextureFactorAndDiffuse)
{
    device->set_render_state(rs_texturefactor, 0xFF808080);
    device->set_texture_stage_state(0, tss_colorop, top_modulate);
    device->set_texture_stage_state(0, tss_colorarg1, ta_tfactor);
    device->set_texture_stage_state(0, tss_colorarg2, ta_diffuse);
    clear(0xFF000000);
    draw_screen_rect(0, 0, 64, 64, 0xFF40FF00);
    const uint32_t pixel = at(pixels(), 5, 5);
    // Modulating multiplies the channels as fractions: red 0x40 * 0x80 / 255 = 32.1, or 0x20, and
    // green 0xFF * 0x80 / 255 = 0x80, each within one step. Blue is 0 in the vertex, so it must be
    // exactly 0.
    EXPECT_NEAR(static_cast<int>(pixel >> 24), 0x20, 1);
    EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xFF), 0x80, 1);
    EXPECT_EQ((pixel >> 8) & 0xFF, 0u);
}

TEST_F(GlDeviceTest, LinearFogBlendsTowardTheFogColour)
{
    device->set_render_state(rs_fogenable, 1);
    device->set_render_state(rs_fogcolor, 0xFF0000FF);
    device->set_render_state(rs_fogvertexmode, fog_linear);
    const float start = 0.0f;
    const float end = 10.0f;
    // Render states are 32-bit words, so the distance is passed as the bits of the float;
    // converting 10.0f to the integer 10 would give the device a different, tiny number.
    device->set_render_state(rs_fogstart, std::bit_cast<uint32_t>(start));
    device->set_render_state(rs_fogend, std::bit_cast<uint32_t>(end));
    const Matrix projection = perspective_lh(1.0f, 1.0f, 1.0f, 100.0f);
    device->set_transform(ts_projection, &projection);
    // At a distance of 5 the share of the surface's own colour is (10 - 5) / (10 - 0) = 0.5. Red
    // falls to about 128, while blue stays at 255, since both white and the fog have it in full.
    const ColorVertex quad[4] = {{-5, 5, 5, 0xFFFFFFFF}, {5, 5, 5, 0xFFFFFFFF}, {-5, -5, 5, 0xFFFFFFFF},
        {5, -5, 5, 0xFFFFFFFF}};
    device->set_fvf(fvf_xyz | fvf_diffuse);
    clear(0xFF000000);
    device->draw_primitive_up(pt_trianglestrip, 2, quad, sizeof(ColorVertex));
    const uint32_t pixel = at(pixels(), size / 2, size / 2);
    // Half way from start to end: half white, half blue.
    EXPECT_NEAR(static_cast<int>(pixel >> 24), 128, 2);
    EXPECT_NEAR(static_cast<int>((pixel >> 8) & 0xFF), 255, 1);
}

TEST_F(GlDeviceTest, RenderTargetTexturesKeepRowZeroAtTheTop)
{
    Texture* target = nullptr;
    ASSERT_EQ(device->create_texture(16, 16, 1, usage_rendertarget, fmt_a8r8g8b8, pool_default, &target), ok);
    Surface* surface = nullptr;
    target->surface_level(0, &surface);
    Surface* back = nullptr;
    // Kept so that the back buffer can be set again after the drawing; this takes a reference,
    // which is released at the end.
    device->get_render_target(0, &back);
    ASSERT_EQ(device->set_render_target(0, surface), ok);
    clear(0xFF000000);
    const ScreenVertex point = {3.0f, 1.0f, 0.5f, 1.0f, 0xFF00FF00};
    device->set_fvf(fvf_xyzrhw | fvf_diffuse);
    device->draw_primitive_up(pt_pointlist, 1, &point, sizeof point);
    const auto image = pixels(surface);
    EXPECT_EQ(at(image, 3, 1), 0x00FF00FFu);
    // Row 14 is the mirror image of row 1 in a target 16 rows high, so a target stored upside down
    // would have its green point here.
    EXPECT_EQ(at(image, 3, 14), 0x000000FFu);
    device->set_render_target(0, back);
    // Drawn with the texture, the top row of the target shows at the top of the screen.
    device->set_texture(0, target);
    device->set_texture_stage_state(0, tss_colorop, top_selectarg1);
    clear(0xFF000000);
    const ScreenTexVertex quad[4] = {{-0.5f, -0.5f, 0.5f, 1.0f, 0xFFFFFFFF, 0.0f, 0.0f},
        {15.5f, -0.5f, 0.5f, 1.0f, 0xFFFFFFFF, 1.0f, 0.0f}, {-0.5f, 15.5f, 0.5f, 1.0f, 0xFFFFFFFF, 0.0f, 1.0f},
        {15.5f, 15.5f, 0.5f, 1.0f, 0xFFFFFFFF, 1.0f, 1.0f}};
    device->set_fvf(fvf_xyzrhw | fvf_diffuse | fvf_tex1);
    device->draw_primitive_up(pt_trianglestrip, 2, quad, sizeof(ScreenTexVertex));
    // GL counts texture rows from the bottom and the device from the top. Drawing the target back
    // shows that the two turns cancel out and the point is still in row 1.
    EXPECT_EQ(at(pixels(), 3, 1), 0x00FF00FFu);
    device->set_texture(0, nullptr);
    back->release();
    surface->release();
    target->release();
}

TEST_F(GlDeviceTest, LossAndResetRecreateTheBackBuffer)
{
    EXPECT_EQ(device->test_cooperative_level(), ok);
    // From here the device reports its loss: present() fails with err_device_lost, and
    // test_cooperative_level() says that a reset is due.
    device->mark_lost();
    EXPECT_EQ(device->present(), err_device_lost);
    EXPECT_EQ(device->test_cooperative_level(), err_device_not_reset);
    VertexBuffer* dynamic = nullptr;
    // A buffer in pool_default blocks a reset for as long as it exists, so the first reset is
    // refused and the one after the release goes through.
    ASSERT_EQ(device->create_vertex_buffer(64, usage_dynamic | usage_writeonly, 0, pool_default, &dynamic), ok);
    PresentParameters params{};
    params.back_buffer_width = 32;
    params.back_buffer_height = 16;
    params.enable_auto_depth_stencil = 1;
    EXPECT_EQ(device->reset(&params), err_invalid_call);
    dynamic->release();
    ASSERT_EQ(device->reset(&params), ok);
    EXPECT_EQ(device->test_cooperative_level(), ok);
    device->set_render_state(rs_lighting, 0);
    device->clear(0, nullptr, clear_target, 0xFF00FF00, 1.0f, 0);
    EXPECT_EQ(device->present(), ok);
    std::vector<uint8_t> rgba;
    uint32_t w = 0;
    uint32_t h = 0;
    ASSERT_EQ(device->read_pixels(nullptr, rgba, &w, &h), ok);
    // The size comes from the reset's parameters and not from the window, which is still 64 by 64.
    EXPECT_EQ(w, 32u);
    EXPECT_EQ(h, 16u);
    // Byte 1 is the green of the first pixel, the colour cleared after the reset.
    EXPECT_EQ(rgba[1], 255);
}

TEST_F(GlDeviceTest, ResetToTheSameSizeBindsTheBackBufferAndItsDepthAgain)
{
    PresentParameters params = window_parameters(multisample_none);
    // First a reset without a depth surface, then one with it at the same size. The second has to
    // make and bind the depth surface anew even though the back buffer's size did not change.
    params.enable_auto_depth_stencil = 0;
    ASSERT_EQ(device->reset(&params), ok);
    Surface* depth = nullptr;
    EXPECT_EQ(device->get_depth_stencil_surface(&depth), err_not_found);
    params.enable_auto_depth_stencil = 1;
    ASSERT_EQ(device->reset(&params), ok);
    ASSERT_EQ(device->get_depth_stencil_surface(&depth), ok);
    EXPECT_EQ(depth->desc().width, size);
    depth->release();
    device->set_render_state(rs_lighting, 0);
    device->set_render_state(rs_cullmode, cull_none);
    clear(0xFF000000);
    // The nearer red is drawn first and the farther green over the same area. Red is left at the
    // end only if the depth surface is really bound and tested; without it the later green would
    // win.
    draw_screen_rect(8, 8, 56, 56, 0xFFFF0000, 0.2f);
    draw_screen_rect(8, 8, 56, 56, 0xFF00FF00, 0.8f);
    ASSERT_EQ(device->present(), ok);
    EXPECT_EQ(at(pixels(), size / 2, size / 2), 0xFF0000FFu);
}

TEST_F(GlDeviceTest, ProgramsAreMadeOncePerState)
{
    clear(0xFF000000);
    draw_screen_rect(0, 0, 8, 8, 0xFFFFFFFF);
    // The count is taken after a first draw, because programs are made when a draw needs them. Ten
    // more draws with the same states must leave it as it is.
    const size_t after_first = device->program_count();
    for (int i = 0; i < 10; ++i)
        draw_screen_rect(0, 0, 8, 8, 0xFFFFFFFF);
    EXPECT_EQ(device->program_count(), after_first);
    device->set_render_state(rs_alphatestenable, 1);
    device->set_render_state(rs_alphafunc, cmp_greater);
    draw_screen_rect(0, 0, 8, 8, 0xFFFFFFFF);
    // Turning the alpha test on changes the generated shader, so exactly one more program is
    // expected.
    EXPECT_EQ(device->program_count(), after_first + 1);
}

// Every program is made again from its text after a device reset: what was linked for that
// text is used again, so resets neither link again nor add programs.
TEST_F(GlDeviceTest, AShaderMadeAgainFromTheSameTextLinksNothingNew)
{
    const char* const vertex = "in vec4 a_position;\nvoid main() { gl_Position = vec4(a_position.xyz, 1.0); }\n";
    const char* const pixel = "void main() { o_color = pc[0]; }\n";
    const float quad[4][3] = {{-1, 1, 0.5f}, {1, 1, 0.5f}, {-1, -1, 0.5f}, {1, -1, 0.5f}};
    device->set_fvf(fvf_xyz);
    size_t programs[2] = {};
    // Two rounds create, draw with and release shaders of the same text. Both are released before
    // the second round starts, so what is used again has to be kept by the device and not by the
    // shader objects.
    for (size_t& count : programs) {
        VertexShader* vs = nullptr;
        PixelShader* ps = nullptr;
        ASSERT_EQ(device->create_vertex_shader(vertex, &vs), ok);
        ASSERT_EQ(device->create_pixel_shader(pixel, &ps), ok);
        device->set_vertex_shader(vs);
        device->set_pixel_shader(ps);
        ASSERT_EQ(device->draw_primitive_up(pt_trianglestrip, 2, quad, sizeof quad[0]), ok);
        count = device->program_count();
        // The device is told to drop both shaders before the references are given up.
        device->set_vertex_shader(nullptr);
        device->set_pixel_shader(nullptr);
        vs->release();
        ps->release();
    }
    EXPECT_EQ(programs[1], programs[0]);
}

// A program made again after a device reset finds its stages compiled; other text, and text
// that does not compile, are told apart.
TEST_F(GlDeviceTest, AShaderMadeAgainFromTheSameTextCompilesNothing)
{
    const char* const vertex = "in vec4 a_position;\nvoid main() { gl_Position = vec4(a_position.xyz, 1.0); }\n";
    const char* const other = "in vec4 a_position;\nvoid main() { gl_Position = vec4(a_position.xy, 0.0, 1.0); }\n";
    // Taken as a starting point, since the device may have compiled stages of its own before the
    // test.
    const size_t before = device->compiled_stage_count();
    for (int made = 0; made < 2; ++made) {
        VertexShader* vs = nullptr;
        ASSERT_EQ(device->create_vertex_shader(vertex, &vs), ok);
        vs->release();
        // One more than before in both rounds: the first compiles the text, the second finds it
        // although the shader was released in between.
        EXPECT_EQ(device->compiled_stage_count(), before + 1) << "made " << made + 1 << " times";
    }
    VertexShader* vs = nullptr;
    ASSERT_EQ(device->create_vertex_shader(other, &vs), ok);
    vs->release();
    // The other text differs by one expression and has to count as a new stage; finding the
    // earlier one here would give the wrong shader.
    EXPECT_EQ(device->compiled_stage_count(), before + 2);
    PixelShader* ps = nullptr;
    // The bad text is tried twice, so that having seen it once does not turn the second try into a
    // success. The pointer stays null both times.
    for (int made = 0; made < 2; ++made)
        EXPECT_EQ(device->create_pixel_shader("this is not a shader", &ps), err_invalid_call);
    EXPECT_EQ(ps, nullptr);
}

// A draw links a program again only for a state that one of its generated stages reads: a
// user's stage reads none of the fixed-function states it stands in for.
TEST_F(GlDeviceTest, AProgramIsLinkedAgainOnlyForAStateItsGeneratedStagesRead)
{
    VertexShader* vs = nullptr;
    PixelShader* ps = nullptr;
    create_constant_colour_shaders(&vs, &ps);
    struct Case {
        bool user_vertex, user_pixel;
        size_t linked_for_alpha_test, linked_for_lighting;
    };
    // The alpha test belongs to the pixel stage and lighting to the vertex stage. A user shader in
    // a stage makes its state irrelevant: with a user vertex shader alone, the alpha test links
    // one program and lighting none.
    const Case cases[] = {{true, true, 0, 0}, {true, false, 1, 0}, {false, true, 0, 1}, {false, false, 1, 1}};
    const float quad[4][3] = {{-1, 1, 0.5f}, {1, 1, 0.5f}, {-1, -1, 0.5f}, {1, -1, 0.5f}};
    device->set_fvf(fvf_xyz);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "user vertex " << c.user_vertex << ", user pixel " << c.user_pixel);
        device->set_vertex_shader(c.user_vertex ? vs : nullptr);
        device->set_pixel_shader(c.user_pixel ? ps : nullptr);
        // Sets one state, draws, and returns how many programs that draw added. The state goes
        // back to 0 before returning, so the next measurement starts from the same settings.
        const auto linked_for = [&](RenderState state, uint32_t value) {
            device->set_render_state(state, value);
            const size_t before = device->program_count();
            EXPECT_EQ(device->draw_primitive_up(pt_trianglestrip, 2, quad, sizeof quad[0]), ok);
            device->set_render_state(state, 0);
            return device->program_count() - before;
        };
        // Links the program for the plain states first. Without this draw, the first measurement
        // would also count that program.
        ASSERT_EQ(device->draw_primitive_up(pt_trianglestrip, 2, quad, sizeof quad[0]), ok);
        // Stays set while lighting is measured with the alpha test off again; in the row with a
        // generated pixel stage and a user vertex shader, that draw must link nothing because of
        // it.
        device->set_render_state(rs_alphafunc, cmp_greater);
        EXPECT_EQ(linked_for(rs_alphatestenable, 1), c.linked_for_alpha_test);
        EXPECT_EQ(linked_for(rs_lighting, 1), c.linked_for_lighting);
    }
    device->set_vertex_shader(nullptr);
    device->set_pixel_shader(nullptr);
    vs->release();
    ps->release();
}

TEST_F(GlDeviceTest, UserShadersDrawWithTheirConstants)
{
    VertexShader* vs = nullptr;
    PixelShader* ps = nullptr;
    create_constant_colour_shaders(&vs, &ps);
    // ps already holds a working shader, and the failed call must leave the pointer alone, as the
    // test goes on to draw with it.
    EXPECT_EQ(device->create_pixel_shader("this is not a shader", &ps), err_invalid_call);
    const float color[4] = {1.0f, 0.5f, 0.0f, 1.0f};
    const float scale[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // The registers match the shader text: the vertex shader reads vc[3] and the pixel shader
    // multiplies by pc[0], here ones that leave the colour unchanged.
    device->set_vertex_shader_constant_f(3, color, 1);
    device->set_pixel_shader_constant_f(0, scale, 1);
    device->set_vertex_shader(vs);
    device->set_pixel_shader(ps);
    const float quad[4][3] = {{-1, 1, 0.5f}, {1, 1, 0.5f}, {-1, -1, 0.5f}, {1, -1, 0.5f}};
    device->set_fvf(fvf_xyz);
    clear(0xFF000000);
    ASSERT_EQ(device->draw_primitive_up(pt_trianglestrip, 2, quad, sizeof quad[0]), ok);
    const uint32_t pixel = at(pixels(), 5, 5);
    EXPECT_EQ(pixel >> 24, 255u);
    // 0.5 * 255 is 127.5 and may round either way, so one step of difference is allowed.
    EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xFF), 128, 1);
    device->set_vertex_shader(nullptr);
    device->set_pixel_shader(nullptr);
    vs->release();
    ps->release();
}

// The triangle draw_edge() draws: its short edges lie between pixels (whose centres are on whole
// coordinates); its long edge runs from (edge_right, edge_top) to (edge_left, edge_bottom) across
// pixels.
constexpr float edge_left = -0.5f;
constexpr float edge_top = -0.5f;
// Past the last pixel centre at 63, so the long edge runs across the full width of the screen.
constexpr float edge_right = 64.0f;
constexpr float edge_bottom = 40.0f;

// Whether the centre of pixel (x, y) is within a pixel of the long edge.
bool near_edge(uint32_t x, uint32_t y)
{
    // The cross product of the edge and the way to the pixel, divided by the edge's length, is the
    // distance to it. For pixel (32, 20) that is (64.5 * 20.5 - 32 * 40.5) / 76.2 = 0.34, near the
    // edge; pixel (0, 0) is about 34 away.
    const float dx = edge_left - edge_right;
    const float dy = edge_bottom - edge_top;
    const float cross = dx * (edge_top - static_cast<float>(y)) - (edge_right - static_cast<float>(x)) * dy;
    return std::abs(cross) / std::hypot(dx, dy) <= 1.0f;
}

// The fixture's device with a back buffer of four samples; `hard` is the edge frame drawn
// single-sampled before the reset.
class GlMultisampleTest : public GlDeviceTest {
protected:
    void SetUp() override
    {
        GlDeviceTest::SetUp();
        // A failed assertion in the base SetUp returns from that function alone, so the device is
        // checked again before it is used.
        ASSERT_NE(device, nullptr);
        draw_edge();
        // Has to be read before the reset below, which replaces the back buffer with one of four
        // samples.
        hard = pixels();
        ASSERT_EQ(reset_to(multisample_4_samples), ok);
    }

    Result reset_to(uint32_t multisample)
    {
        PresentParameters params = window_parameters(multisample);
        // The result is kept and returned after the states are set, so a caller can also check a
        // reset that is refused. Lighting and culling are set again here because the draws that
        // follow rely on them.
        const Result result = device->reset(&params);
        device->set_render_state(rs_lighting, 0);
        device->set_render_state(rs_cullmode, cull_none);
        return result;
    }

    // A white triangle on black whose long edge crosses pixels at every fraction.
    void draw_edge()
    {
        clear(0xFF000000);
        const ScreenVertex triangle[3] = {{edge_left, edge_top, 0.5f, 1.0f, 0xFFFFFFFF},
            {edge_right, edge_top, 0.5f, 1.0f, 0xFFFFFFFF}, {edge_left, edge_bottom, 0.5f, 1.0f, 0xFFFFFFFF}};
        // Uses the fixture's screen-space layout, so the same three vertices give the reference
        // frame and the multisampled ones.
        device->set_fvf(fvf_xyzrhw | fvf_diffuse);
        ASSERT_EQ(device->draw_primitive_up(pt_trianglelist, 1, triangle, sizeof(ScreenVertex)), ok);
    }

    // Resolved, the edge has levels between black and white, and only the edge differs from the
    // single-sampled frame.
    void expect_smooth_edge(const std::vector<uint32_t>& image, const char* read) const
    {
        // at() takes its row length from the last pixels() call, so the image has to be as wide as
        // that one; the size check stops the comparison if the images differ in size.
        ASSERT_EQ(image.size(), hard.size()) << read;
        int between = 0;
        int changed_elsewhere = 0;
        for (uint32_t y = 0; y < size; ++y) {
            for (uint32_t x = 0; x < size; ++x) {
                const uint32_t red = at(image, x, y) >> 24;
                // The picture is white on black, so red alone tells how much of a pixel is
                // covered. Near the edge partly covered pixels are counted; elsewhere a pixel must
                // equal the single-sampled frame exactly.
                if (near_edge(x, y))
                    between += red > 0 && red < 255 ? 1 : 0;
                else
                    changed_elsewhere += at(image, x, y) != at(hard, x, y) ? 1 : 0;
            }
        }
        // The edge crosses 64 columns, and at least half that number of pixels must have a value
        // strictly between black and white. The single-sampled frame has none, so an unresolved
        // read fails.
        EXPECT_GE(between, 32) << read;
        EXPECT_EQ(changed_elsewhere, 0) << read;
    }

    // The surface as the screenshot reads it: copied into system memory.
    std::vector<uint32_t> render_target_data(Surface* surface)
    {
        Surface* memory = nullptr;
        // A surface in system memory of the same size; the device copies the target into it, and
        // the copy is what gets locked.
        EXPECT_EQ(device->create_offscreen_plain_surface(size, size, fmt_a8r8g8b8, pool_systemmem, &memory), ok);
        EXPECT_EQ(device->get_render_target_data(surface, memory), ok);
        LockedRect locked{};
        memory->lock_rect(&locked, nullptr, lock_readonly);
        std::vector<uint32_t> words(size * size);
        for (uint32_t y = 0; y < size; ++y) {
            const auto* row =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.bits) + y * locked.pitch);
            // Moves 0xAARRGGBB into the form pixels() returns, with the alpha replaced by FF:
            // 0x80336699 becomes 0x336699FF. That lets the same comparison serve the different
            // ways of reading.
            for (uint32_t x = 0; x < size; ++x)
                words[y * size + x] = (row[x] & 0x00FFFFFF) << 8 | 0xFF;
        }
        memory->unlock_rect();
        memory->release();
        return words;
    }

    // The surface copied by the device into a texture of one sample.
    std::vector<uint32_t> stretched(Surface* surface)
    {
        Texture* copy = nullptr;
        // The destination has one sample per pixel, so copying a four-sample surface into it has
        // to resolve the samples on the way.
        EXPECT_EQ(device->create_texture(size, size, 1, usage_rendertarget, fmt_x8r8g8b8, pool_default, &copy), ok);
        Surface* level = nullptr;
        copy->surface_level(0, &level);
        EXPECT_EQ(device->stretch_rect(surface, nullptr, level, nullptr, texf_none), ok);
        std::vector<uint32_t> words = pixels(level);
        level->release();
        copy->release();
        return words;
    }

    void expect_every_read_smooth(Surface* surface)
    {
        // Comes first and reads a surface of the full size, which sets the width that at() uses
        // for the images after it.
        expect_smooth_edge(pixels(surface), "read_pixels");
        expect_smooth_edge(render_target_data(surface), "get_render_target_data");
        expect_smooth_edge(stretched(surface), "stretch_rect");
    }

    std::vector<uint32_t> hard;
};

TEST_F(GlMultisampleTest, EveryReadOfTheBackBufferSeesTheResolvedEdge)
{
    Surface* back = nullptr;
    ASSERT_EQ(device->get_back_buffer(0, &back), ok);
    // Shows that the reset really gave four samples; otherwise the tests of the edge would be
    // about an ordinary back buffer.
    EXPECT_EQ(back->desc().multisample_type, static_cast<uint32_t>(multisample_4_samples));
    draw_edge();
    expect_every_read_smooth(back);
    // What the frame dump reads: the back buffer after present.
    ASSERT_EQ(device->present(), ok);
    expect_smooth_edge(pixels(), "after present");
    back->release();
}

TEST_F(GlMultisampleTest, MultisampledRenderTargetIsResolvedWhenRead)
{
    Surface* target = nullptr;
    ASSERT_EQ(device->create_render_target(size, size, fmt_a8r8g8b8, multisample_4_samples, 0, false, &target), ok);
    EXPECT_EQ(target->desc().multisample_type, static_cast<uint32_t>(multisample_4_samples));
    Surface* back = nullptr;
    device->get_render_target(0, &back);
    ASSERT_EQ(device->set_render_target(0, target), ok);
    draw_edge();
    // The back buffer is set again before the reads, so the target is read while it is no longer
    // the one being drawn to.
    device->set_render_target(0, back);
    expect_every_read_smooth(target);
    back->release();
    target->release();
}

TEST_F(GlMultisampleTest, ResetChangesTheMultisampleTypeBothWays)
{
    ASSERT_EQ(reset_to(multisample_none), ok);
    draw_edge();
    // Compared as a whole, the frame must be identical to the one drawn before the first reset, so
    // no trace of multisampling is left.
    EXPECT_EQ(pixels(), hard);
    ASSERT_EQ(reset_to(multisample_4_samples), ok);
    draw_edge();
    expect_smooth_edge(pixels(), "after the second reset");
    // A sample type that is not offered makes the reset itself fail, and the fixture can still
    // release the device afterwards.
    EXPECT_EQ(reset_to(0x20), err_invalid_call);
}

TEST_F(GlMultisampleTest, SampleStatesDecideWhatTheSamplesTake)
{
    // Black in the form pixels() returns, with the alpha at FF.
    const std::vector<uint32_t> black(size * size, 0x000000FF);
    struct Case {
        uint32_t state;
        uint32_t value;
        uint32_t default_value;
        // A reference, so the frames are not copied; black and hard both outlive the table.
        const std::vector<uint32_t>& expected;
    };
    // Without antialiasing every sample takes the pixel centre's value; a zero mask writes none.
    const Case cases[] = {{rs_multisampleantialias, 0, 1, hard}, {rs_multisamplemask, 0, 0xFFFFFFFF, black}};
    for (const Case& c : cases) {
        device->set_render_state(c.state, c.value);
        // In the second case the white triangle of the first is still in the buffer. The frame can
        // turn black only if the clear inside draw_edge() writes in spite of the zero mask while
        // the triangle does not.
        draw_edge();
        EXPECT_EQ(pixels(), c.expected) << "state " << c.state;
        // Puts the state back, so the next case changes one state alone and the last draw below
        // can show a smooth edge again.
        device->set_render_state(c.state, c.default_value);
    }
    draw_edge();
    expect_smooth_edge(pixels(), "with the states back");
}

TEST_F(GlMultisampleTest, MultisampledDepthKeepsTheNearerSurface)
{
    const auto quad = [](float z, uint32_t color, ScreenVertex* out) {
        // Both quads cover the same square from 8 to 56, so depth alone decides which colour the
        // middle of the screen shows.
        const ScreenVertex v[4] = {{8, 8, z, 1, color}, {56, 8, z, 1, color}, {8, 56, z, 1, color},
            {56, 56, z, 1, color}};
        std::memcpy(out, v, sizeof v);
    };
    ScreenVertex near_quad[4];
    ScreenVertex far_quad[4];
    quad(0.2f, 0xFFFF0000, near_quad);
    quad(0.8f, 0xFF00FF00, far_quad);
    device->set_fvf(fvf_xyzrhw | fvf_diffuse);
    // Both orders are drawn, so red cannot win just by being last.
    for (const bool near_first : {true, false}) {
        clear(0xFF000000);
        device->draw_primitive_up(pt_trianglestrip, 2, near_first ? near_quad : far_quad, sizeof(ScreenVertex));
        device->draw_primitive_up(pt_trianglestrip, 2, near_first ? far_quad : near_quad, sizeof(ScreenVertex));
        EXPECT_EQ(at(pixels(), size / 2, size / 2), 0xFF0000FFu) << "near first " << near_first;
    }
}

TEST_F(GlMultisampleTest, ATargetOfOneSampleIsDrawnBesideTheMultisampledDepthSurface)
{
    Texture* target = nullptr;
    ASSERT_EQ(device->create_texture(16, 16, 1, usage_rendertarget, fmt_a8r8g8b8, pool_default, &target), ok);
    Surface* surface = nullptr;
    target->surface_level(0, &surface);
    Surface* back = nullptr;
    device->get_render_target(0, &back);
    // The target has one sample, while the depth surface made by the reset has four. GL takes a
    // framebuffer whose attachments differ in sample count for incomplete, so the device has to
    // draw here without that depth surface.
    ASSERT_EQ(device->set_render_target(0, surface), ok);
    // Clears the colour alone, as the depth surface does not fit this target.
    device->clear(0, nullptr, clear_target, 0xFF0000FF, 1.0f, 0);
    const ScreenVertex point = {3.0f, 5.0f, 0.5f, 1.0f, 0xFF00FF00};
    device->set_fvf(fvf_xyzrhw | fvf_diffuse);
    ASSERT_EQ(device->draw_primitive_up(pt_pointlist, 1, &point, sizeof point), ok);
    const auto image = pixels(surface);
    EXPECT_EQ(at(image, 0, 0), 0x0000FFFFu);
    EXPECT_EQ(at(image, 3, 5), 0x00FF00FFu);
    device->set_render_target(0, back);
    back->release();
    surface->release();
    target->release();
}

TEST_F(GlMultisampleTest, RefusesSampleCountsTheGlCannotGive)
{
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // These types are refused whatever number of samples the GL offers.
    std::vector<uint32_t> refused = {multisample_nonmaskable, 17, 0x20};
    // One more than the GL's limit is tried only where it is still a regular count: a limit of 8
    // adds 9. At 16 the next number would be 17, which the list has already.
    if (most < 16)
        refused.push_back(static_cast<uint32_t>(most) + 1);
    for (const uint32_t type : refused) {
        Surface* surface = nullptr;
        // The colour and the depth surface are asked for with the same type, since both have to be
        // refused. Nothing is created, so there is nothing to release.
        EXPECT_EQ(device->create_render_target(size, size, fmt_a8r8g8b8, type, 0, false, &surface), err_not_available)
            << type;
        EXPECT_EQ(device->create_depth_stencil_surface(size, size, fmt_d24s8, type, 0, false, &surface),
            err_not_available)
            << type;
    }
    // A multisampled image takes copies of its own size only.
    Surface* target = nullptr;
    ASSERT_EQ(device->create_render_target(size, size, fmt_x8r8g8b8, multisample_2_samples, 0, false, &target), ok);
    Surface* source = nullptr;
    ASSERT_EQ(device->create_render_target(size / 2, size / 2, fmt_x8r8g8b8, multisample_none, 0, false, &source), ok);
    device->color_fill(target, nullptr, 0xFF000000);
    device->color_fill(source, nullptr, 0xFFFF0000);
    // The source is 32 by 32, so this rectangle takes it without scaling. A null rectangle means
    // the whole 64 by 64 target and would need the source doubled, which is refused for a
    // multisampled target.
    const Rect own_size = {0, 0, size / 2, size / 2};
    EXPECT_EQ(device->stretch_rect(source, nullptr, target, &own_size, texf_none), ok);
    EXPECT_EQ(device->stretch_rect(source, nullptr, target, nullptr, texf_linear), err_invalid_call);
    const auto image = pixels(target);
    // Pixel (31, 31) is the last one copied and (32, 32) the first beyond the rectangle, still
    // black from the fill. The refused copy must not have changed it.
    EXPECT_EQ(at(image, size / 2 - 1, size / 2 - 1), 0xFF0000FFu);
    EXPECT_EQ(at(image, size / 2, size / 2), 0x000000FFu);
    source->release();
    target->release();
}

TEST(GlSystemTest, OffersTheSampleCountsTheGlCanDraw)
{
    System* system = create_gl_system();
    ASSERT_NE(system, nullptr);
    struct Case {
        uint32_t format;
        uint32_t type;
        Result expected;
    };
    // Two and four samples are expected for the colour formats and the depth format. Refused are
    // the types the device does not take, and formats that are not drawn to: the compressed one
    // and the 8-bit one.
    const Case cases[] = {
        {fmt_x8r8g8b8, multisample_none, ok}, {fmt_x8r8g8b8, multisample_2_samples, ok},
        {fmt_x8r8g8b8, multisample_4_samples, ok}, {fmt_a8r8g8b8, multisample_4_samples, ok},
        {fmt_d24s8, multisample_4_samples, ok}, {fmt_x8r8g8b8, multisample_nonmaskable, err_not_available},
        {fmt_x8r8g8b8, 17, err_not_available}, {fmt_x8r8g8b8, 0x20, err_not_available},
        {fmt_dxt5, multisample_2_samples, err_not_available}, {fmt_l8, multisample_2_samples, err_not_available},
    };
    // Asked before any device: the system has no context of its own.
    for (const Case& c : cases) {
        uint32_t quality = 0;
        EXPECT_EQ(system->check_device_multisample_type(0, devtype_hal, c.format, true, c.type, &quality), c.expected)
            << std::hex << c.format << " " << c.type;
        // The quality count is checked for supported types only; it starts at 0 in each round, so
        // the 1 has to come from the call.
        if (c.expected == ok) {
            EXPECT_EQ(quality, 1u);
        }
    }
    SDL_Window* window = SDL_CreateWindow("system test", 0, 0, 32, 32, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr);
    PresentParameters params{};
    params.windowed = 1;
    params.enable_auto_depth_stencil = 1;
    params.multisample_type = multisample_2_samples;
    params.device_window = window;
    Device* device = nullptr;
    // The parameters leave the back buffer's size at zero, and the device still has to be made
    // with two samples.
    ASSERT_EQ(system->create_device(0, devtype_hal, create_hardware_vertexprocessing, &params, &device), ok);
    // Now asked of the device's context.
    EXPECT_EQ(system->check_device_multisample_type(0, devtype_hal, fmt_r5g6b5, true, multisample_4_samples, nullptr),
        ok);
    device->release();
    // The same window and parameters are tried again after the first device is gone, so the sample
    // type alone is the reason for the refusal. No device comes of it, and the window can be
    // destroyed directly.
    params.multisample_type = 0x20;
    EXPECT_EQ(system->create_device(0, devtype_hal, create_hardware_vertexprocessing, &params, &device),
        err_not_available);
    SDL_DestroyWindow(window);
    system->release();
}

TEST(GlSystemTest, ListsTheDisplayAndMakesADeviceOnAWindow)
{
    System* system = create_gl_system();
    ASSERT_NE(system, nullptr);
    ASSERT_GE(system->adapter_count(), 1u);
    DisplayMode desktop{};
    ASSERT_EQ(system->adapter_display_mode(0, &desktop), ok);
    EXPECT_GT(desktop.width, 0u);
    AdapterIdentifier identifier{};
    EXPECT_EQ(system->adapter_identifier(0, 0, &identifier), ok);
    EXPECT_EQ(system->check_device_format(0, devtype_hal, fmt_x8r8g8b8, 0, rtype_texture, fmt_dxt5), ok);
    // Formats are asked for by their use: here as a depth-stencil surface, above with no special
    // use as a texture.
    EXPECT_EQ(system->check_device_format(0, devtype_hal, fmt_x8r8g8b8, usage_depthstencil, rtype_surface, fmt_d24s8),
        ok);
    // The hardware type is the one the system offers, so a question about another device type is
    // refused even for an ordinary format.
    EXPECT_EQ(system->check_device_type(0, devtype_ref, fmt_x8r8g8b8, fmt_x8r8g8b8, true), err_not_available);
    SDL_Window* window = SDL_CreateWindow("system test", 0, 0, 32, 32, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr);
    PresentParameters params{};
    params.windowed = 1;
    params.enable_auto_depth_stencil = 1;
    params.device_window = window;
    Device* device = nullptr;
    ASSERT_EQ(system->create_device(0, devtype_hal, create_hardware_vertexprocessing, &params, &device), ok);
    Viewport viewport{};
    device->get_viewport(&viewport);
    EXPECT_EQ(viewport.width, 32u);  // a zero size takes the window's
    Caps caps{};
    device->get_device_caps(&caps);
    EXPECT_EQ(caps.vertex_shader_version, vs_version(2, 0));
    EXPECT_EQ(caps.max_active_lights, 8u);
    EXPECT_EQ(caps.raster_caps & prastercaps_wbuffer, 0u);
    device->release();
    SDL_DestroyWindow(window);
    system->release();
}

// Frames reach the game's window only as a copy of the back buffer, so its own framebuffer is
// made without the depth buffer a GL window gets by default.
TEST(GlSystemTest, TheGameWindowHasNoDepthBufferOfItsOwn)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // SDL's GL attributes are shared by the whole process, so those left by an earlier test are
    // put back to their defaults, which include a depth buffer.
    SDL_GL_ResetAttributes();
    ASSERT_TRUE(register_window_class("depth test", default_window_proc));
    // The window is made by the project's own create_window and not by SDL_CreateWindow, because
    // the attributes under test are chosen on that way.
    const WindowHandle window = create_window("depth test", "depth test", 0, 0, 32, 32, false);
    ASSERT_NE(window, nullptr);
    PresentParameters params{};
    params.windowed = 1;
    params.enable_auto_depth_stencil = 1;
    params.device_window = window;
    GlDevice* const device = GlDevice::create(window, &params);
    ASSERT_NE(device, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL_NONE is 0, so starting at -1 keeps a query that writes nothing from passing as a window
    // without depth.
    GLint depth = -1;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &depth);
    EXPECT_EQ(depth, GL_NONE);
    // The device goes before its window, the same order as in the fixture's TearDown.
    device->release();
    destroy_window(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace platform::gpu
