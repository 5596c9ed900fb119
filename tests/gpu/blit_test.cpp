/*
 * Draws through the real renderer on an OpenGL device and compares single screen pixels with
 * expected colours. A test fills a texture from a colour table, clears the screen to blue, draws,
 * and reads the whole screen back into one array. The clear comes before the draw, so an untouched
 * pixel can be told from a drawn one. The later tests load a picture of the screen's own size and
 * check that it obeys the same rules as a small blit.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/file_layer.h"
#include "render/d3d_enumeration.h"
#include "render/engine_log.h"
#include "render/gfx_d3d.h"
#include "render/shader_mgr.h"
#include "render/shader_program.h"
#include "support/gl_renderer.h"
#include "support/image_files.h"

namespace {

namespace gpu = platform::gpu;

constexpr uint32_t background = 0xff0000ff;  // blue

// A renderer on the OpenGL device with the demo blit effect in its data.
class BlitTest : public test_support::GlRendererTest {
protected:
    // A texture of w x h A8R8G8B8 pixels from a table of colours, row by row.
    int makeTexture(int w, int h, const std::vector<uint32_t>& colours)
    {
        const int texture = gfx->createTexture(w, h, nullptr, gpu::fmt_a8r8g8b8, TEX_NO_MIPMAPS);
        EXPECT_GE(texture, 0);
        int format = 0;
        int pitch = 0;
        auto* bits = static_cast<uint8_t*>(gfx->lockTexture(texture, &format, &pitch));
        EXPECT_NE(bits, nullptr);
        // The check above only records a failure and carries on, so the function has to leave
        // before it writes through a null pointer.
        if (bits == nullptr)
            return texture;
        // Copied row by row because the locked texture's rows may be further apart than w * 4
        // bytes, while the colour table has no gaps.
        for (int y = 0; y < h; ++y)
            std::memcpy(bits + y * pitch, colours.data() + y * w, static_cast<size_t>(w) * 4);
        gfx->unlockTexture(texture, 0);
        return texture;
    }

    void clearScreen() { gfx->device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, background, 1.0f, 0); }

    // The image is stored row by row, so (11, 20) is element 20 * screen_w + 11.
    static uint32_t at(const std::vector<uint32_t>& image, int x, int y) { return image[y * screen_w + x]; }
};

constexpr uint32_t red = 0xffff0000;
constexpr uint32_t green = 0xff00ff00;
constexpr uint32_t white = 0xffffffff;
constexpr uint32_t key = 0xffff00ff;  // magenta

TEST_F(BlitTest, BlitsArePixelExactAndHonourTheKey)
{
    // 2 x 2: red, green / white, key.
    const int texture = makeTexture(2, 2, {red, green, white, key});
    clearScreen();
    // A width and height of -1 take the whole texture, and a key of 0 means no colour is left out.
    gfx->blit(texture, 10, 20, 0, 0, -1, -1, 0, 1.0f);
    // The key is given without its alpha byte, as 0xff00ff.
    gfx->blit(texture, 30, 20, 0, 0, -1, -1, key & 0xffffff, 1.0f);
    gfx->blit(texture, 50, 20, 1, 0, 1, 2, 0, 1.0f);  // the right column only
    // Doubling makes the 2 x 2 texture cover x 70 to 73 and y 20 to 23, so x 74 and y 24 must
    // still be blue.
    gfx->blit(texture, 70, 20, 0, 0, -1, -1, 0, 2.0f);
    const std::vector<uint32_t> image = screen();

    struct Case {
        int x, y;
        uint32_t colour;
    };
    const Case cases[] = {
        {10, 20, red}, {11, 20, green}, {10, 21, white}, {11, 21, key},  // unkeyed
        {9, 20, background}, {12, 20, background}, {10, 19, background}, {10, 22, background},
        {30, 20, red}, {31, 21, background},                              // the key lets the screen through
        {50, 20, green}, {50, 21, key}, {51, 20, background},             // a part of the texture
        {74, 20, background}, {70, 24, background},                       // twice the size, filtered
    };
    for (const Case& c : cases)
        EXPECT_EQ(at(image, c.x, c.y), c.colour) << c.x << "," << c.y;
    EXPECT_NE(at(image, 73, 23), background);
    const uint32_t scaled = at(image, 70, 20);
    // Filtering mixes neighbouring texels, so the corner is not tested for pure red, only for more
    // red than green.
    EXPECT_GT(scaled >> 16 & 0xff, scaled >> 8 & 0xff);
    uint32_t filter = 0;
    gfx->device->get_sampler_state(0, gpu::samp_minfilter, &filter);
    EXPECT_EQ(filter, gpu::texf_linear);
}

TEST_F(BlitTest, RectanglesFillTheirPixels)
{
    clearScreen();
    gfx->fillRect(5, 6, 9, 8, red);
    const std::vector<uint32_t> image = screen();
    // Four columns by two rows; the rectangle's edges fall on pixel centres, where the device
    // may round the rows either way.
    int redPixels = 0;
    for (int y = 3; y < 11; ++y) {
        for (int x = 3; x < 11; ++x) {
            if (at(image, x, y) != red)
                continue;
            ++redPixels;
            // Rows 6 to 8 are let through, so both 6-7 and 7-8 fit. The total of 8 checked below
            // rules out all three rows, which would make 12.
            EXPECT_TRUE(x >= 5 && x < 9 && y >= 6 && y <= 8) << x << "," << y;
        }
    }
    EXPECT_EQ(redPixels, 8);
}

TEST_F(BlitTest, AFrameShowsTextInTheDefaultFontAndAPicture)
{
    // Left half red, right half green. Drawn at (100, 100) it ends at (115, 107), so x 116 is the
    // first column beyond it.
    std::vector<uint32_t> picture(16 * 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x)
            picture[y * 16 + x] = x < 8 ? red : green;
    }
    const int texture = makeTexture(16, 8, picture);
    gfx->beginScene();
    clearScreen();
    gfx->blit(texture, 100, 100, 0, 0, -1, -1, 0, 1.0f);
    gfx->selectFont(0);
    const int textW = gfx->textWidth("Deepfield", -1);
    const int textH = gfx->textHeight("Deepfield", -1);
    gfx->drawText("Deepfield", 128, 40, white, 2, 0, nullptr, 0xff000000);  // centred on x 128
    gfx->endScene();
    const std::vector<uint32_t> image = screen();

    EXPECT_EQ(at(image, 100, 100), red);
    EXPECT_EQ(at(image, 115, 107), green);
    EXPECT_EQ(at(image, 116, 107), background);
    // The text's ink lies in its centred box and nowhere else.
    int inkLeft = screen_w;
    int inkRight = -1;
    int inkPixels = 0;
    // Stops at row 89, above the picture at row 100, so the picture's pixels are not taken for
    // ink.
    for (int y = 0; y < 90; ++y) {
        for (int x = 0; x < screen_w; ++x) {
            const uint32_t c = at(image, x, y);
            // Whatever differs from the blue counts as ink, including edge pixels blended with it.
            if (c == background)
                continue;
            ++inkPixels;
            EXPECT_GE(y, 40) << x << "," << y;
            EXPECT_LT(y, 40 + textH) << x << "," << y;
            inkLeft = std::min(inkLeft, x);
            inkRight = std::max(inkRight, x);
        }
    }
    EXPECT_GT(inkPixels, 60);
    // With a text 80 wide the box runs from x 88 to 168. The ink must begin between 87 and 91 and
    // end by 168, which shows that the text is centred and not merely inside the box.
    EXPECT_GE(inkLeft, 128 - textW / 2 - 1);
    EXPECT_LE(inkRight, 128 - textW / 2 + textW);
    EXPECT_LE(inkLeft, 128 - textW / 2 + 3);
}

TEST_F(BlitTest, CopiesFromTheScreenAndBetweenTextures)
{
    const int source = makeTexture(2, 2, {red, green, white, key});
    const int copy = makeTexture(4, 4, std::vector<uint32_t>(16, 0xff000000));
    // Puts the whole source at (1, 1) of the copy, so red lands there, the key colour at (2, 2),
    // and (0, 0) stays black.
    gfx->copyTexture(copy, source, 1, 1, 0, 0, -1, -1, 0);
    clearScreen();
    gfx->blit(source, 0, 0, 0, 0, -1, -1, 0, 1.0f);
    const int grab = makeTexture(4, 4, std::vector<uint32_t>(16, 0xff000000));
    // Takes 3 x 3 pixels of a screen that holds a 2 x 2 picture. Texel (2, 2) therefore gets the
    // blue background, and (3, 3) is not written and stays black.
    gfx->copyScreenToTexture(grab, 0, 0, 0, 0, 3, 3);
    // Wipes the first drawing, so what is read back can only come from the two copies.
    clearScreen();
    gfx->blit(copy, 0, 0, 0, 0, -1, -1, 0, 1.0f);
    gfx->blit(grab, 10, 0, 0, 0, -1, -1, 0, 1.0f);
    const std::vector<uint32_t> image = screen();
    EXPECT_EQ(at(image, 0, 0), 0xff000000);
    EXPECT_EQ(at(image, 1, 1), red);
    EXPECT_EQ(at(image, 2, 2), key);
    EXPECT_EQ(at(image, 10, 0), red);
    EXPECT_EQ(at(image, 11, 1), key);
    EXPECT_EQ(at(image, 12, 2), background);
    EXPECT_EQ(at(image, 13, 3), 0xff000000);
}

TEST_F(BlitTest, AMissingBlitEffectIsLoggedAndDrawsNothing)
{
    const int texture = makeTexture(2, 2, {red, green, white, key});
    // Takes the effect away after the texture is made, so the draws below find none.
    ShaderMgr::instance()->unloadEffects();
    std::vector<std::string> lines;
    // The log takes a plain function and a context pointer. The lambda captures nothing and gets
    // the list through that pointer, so the log must be detached before the list goes out of
    // scope.
    engine_log.attach([](void* context, const char* line) {
        static_cast<std::vector<std::string>*>(context)->emplace_back(line);
    }, &lines);
    clearScreen();
    gfx->blit(texture, 10, 10, 0, 0, -1, -1, 0, 1.0f);
    gfx->fillRect(0, 0, 5, 5, red);
    engine_log.detach();
    // The blit and the rectangle account for one line each.
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(at(screen(), 10, 10), background);
}

// A picture file of the screen's size, as the menus show theirs.
class ScreenPictureTest : public BlitTest {
protected:
    void SetUp() override
    {
        std::vector<uint32_t> pixels(static_cast<size_t>(screen_w) * screen_h);
        // Gives neighbouring pixels very different colours, so a picture shifted by one pixel
        // would not match. Pixel 0 is black and pixel 1 is 0x9e3779b1 >> 8 = 0x9e3779; the alpha
        // is forced to 0xff.
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = 0xff000000 | static_cast<uint32_t>(i * 2654435761u >> 8);
        // The file has to be in the data before the picture is loaded below.
        data.write("screen.tga", test_support::tga_file(screen_w, screen_h, pixels));
        BlitTest::SetUp();
        picture = gfx->loadTexture("screen.tga", gpu::fmt_x8r8g8b8, TEX_NO_MIPMAPS, 0, 0);
        ASSERT_GE(picture, 0);
    }

    std::vector<uint32_t> blitted(uint32_t keyColour)
    {
        // Each picture starts from a fresh blue screen, so pixels left by the previous blit cannot
        // pass for new ones.
        clearScreen();
        gfx->blit(picture, 0, 0, 0, 0, -1, -1, keyColour, 1.0f);
        return screen();
    }

    int picture = -1;
};

// Such a blit writes the texels as they are, alpha included; a key colour the picture lacks
// gives the same pixels through the blit's drawing.
TEST_F(ScreenPictureTest, AWholeScreenPictureShowsAsItsDrawnBlit)
{
    const std::vector<uint32_t> drawn = blitted(0x00000001);
    const std::vector<uint32_t> whole = blitted(0);
    EXPECT_EQ(whole, drawn);
    // Two equal images could both be wrong; these two pixels tie them to the colours in the file.
    EXPECT_EQ(whole[0], 0xff000000);
    EXPECT_EQ(whole[1], 0xff9e3779);
}

// States under which a drawn blit does not write every pixel as the texture has it: the whole
// picture honours them as a draw does.
TEST_F(ScreenPictureTest, AWholeScreenPictureHonoursStatesThatHoldPixelsBack)
{
    struct Case {
        const char* what;
        uint32_t state;
        uint32_t value;
        uint32_t rgb;  // of the second pixel afterwards, whose texel is 0x9e3779
    };
    // Opaque alpha 0xff is not less than 0x80, so the blue stays. Writing red only takes 9e from
    // the texel and keeps 00 and ff from the screen. Subtraction stops at 0 in each channel; blue
    // ends there too, not at 0xff - 0x79 = 0x86, so the screen's colour carries no weight.
    const Case cases[] = {
        {"an alpha test that opaque pixels fail", gpu::rs_alphatestenable, 1, background & 0xffffff},
        {"colour writes of red only", gpu::rs_colorwriteenable, 1, 0x9e00ff},
        {"the texel subtracted from the screen", gpu::rs_blendop, gpu::blendop_revsubtract, 0x000000},
    };
    for (const Case& c : cases) {
        // Function and reference are set in every case but take effect only while the alpha test
        // is enabled, which the first case does.
        gfx->device->set_render_state(gpu::rs_alphafunc, gpu::cmp_less);
        gfx->device->set_render_state(gpu::rs_alpharef, 0x80);
        gfx->device->set_render_state(c.state, c.value);
        EXPECT_EQ(blitted(0)[1] & 0xffffff, c.rgb) << c.what;
        // All three states are put back after each case, so the next one changes just its own.
        gfx->device->set_render_state(gpu::rs_alphatestenable, 0);
        gfx->device->set_render_state(gpu::rs_colorwriteenable, 0xF);
        gfx->device->set_render_state(gpu::rs_blendop, gpu::blendop_add);
    }
}

}  // namespace
