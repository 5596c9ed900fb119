/*
 * Checks the renderer's surface copies, texture fills and picture blits. The copy tests fill
 * managed surfaces with one byte value, call copySurface and compare the bytes left in the target.
 * The blit tests look instead at what the recording device was asked to do, which shows whether a
 * blit became a stretch_rect, a draw or nothing. The fixtures build on the shared renderer
 * fixtures and differ in whether the blit effect's file is supplied.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "render_fixture.h"
#include "support/effect_files.h"
#include "support/image_files.h"

namespace render_test {
namespace {

// Hands out filled surfaces and keeps their textures alive for the length of a test.
class CopyTest : public RendererTest {
protected:
    void TearDown() override
    {
        // The textures are released before the base fixture's teardown, since they were created on
        // the renderer's device.
        for (gpu::Texture* texture : made)
            texture->release();
        RendererTest::TearDown();
    }

    // A managed texture of one level whose surface is returned; its pixels are `fill`.
    gpu::Surface* surface(uint32_t w, uint32_t h, uint32_t format, uint8_t fill)
    {
        gpu::Texture* texture = nullptr;
        EXPECT_EQ(gfx->device->create_texture(w, h, 1, 0, format, gpu::pool_managed, &texture), gpu::ok);
        made.push_back(texture);
        gpu::LockedRect locked{};
        texture->lock_rect(0, &locked, nullptr, 0);
        // The fill covers the whole pitch of each row, padding included, so a comparison over all
        // bytes sees no stray values. A fill of 0x11 makes each 32-bit pixel 0x11111111.
        std::memset(locked.bits, fill, static_cast<size_t>(locked.pitch) * h);
        texture->unlock_rect(0);
        gpu::Surface* level = nullptr;
        texture->surface_level(0, &level);
        level->release();  // the texture keeps it
        return level;
    }

    // Returns a copy, so later writes to the surface do not show in it. The cast is unchecked and
    // needs a surface that really is a CpuSurface, as those from surface() are. The result is
    // pitch times height bytes long.
    static std::vector<uint8_t> bytes(gpu::Surface* s)
    {
        auto* memory = static_cast<gpu::CpuSurface*>(s);
        return {memory->bytes(), memory->bytes() + static_cast<size_t>(memory->pitch()) * s->desc().height};
    }

    // Holds one reference for each texture made; surface pointers handed out stay valid until
    // TearDown drops it.
    std::vector<gpu::Texture*> made;
};

TEST_F(CopyTest, NegativeSourceStartCopiesANarrowerStripShiftedRight)
{
    createRenderer();
    gpu::Surface* const source = surface(16, 1, gpu::fmt_a8r8g8b8, 0x11);
    gpu::Surface* const target = surface(16, 1, gpu::fmt_a8r8g8b8, 0x00);
    // Source x -3 and width 10 becomes source x 0, width 7, destination x 2 + 3.
    ASSERT_TRUE(gfx->copySurface(target, source, 2, 0, -3, 0, 10, 1, 0xff000000, true));
    const std::vector<uint8_t> row = bytes(target);
    // One byte per pixel is enough, as the fill gives all four bytes the same value. The strip
    // covers x 5 to 11: it starts at 2 + 3 and is 7 wide.
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(row[x * 4], x >= 5 && x < 12 ? 0x11 : 0x00) << x;
}

TEST_F(CopyTest, CopiesOutsideTheDestinationWriteNothing)
{
    createRenderer();
    gpu::Surface* const source = surface(8, 8, gpu::fmt_a8r8g8b8, 0x22);
    gpu::Surface* const target = surface(8, 8, gpu::fmt_a8r8g8b8, 0x00);
    struct Case {
        int dx, dy, sx, sy, w, h;
    };
    // In turn: just past the right edge, below the bottom, ending exactly at the left edge (-4 + 4
    // = 0), reading from past the source's right edge, and zero width. Each must be reported as
    // false.
    const Case cases[] = {{8, 0, 0, 0, 4, 4}, {0, 9, 0, 0, 4, 4}, {-4, 0, 0, 0, 4, 4}, {0, 0, 8, 0, 4, 4},
        {0, 0, 0, 0, 0, 4}};
    for (const Case& c : cases)
        EXPECT_FALSE(gfx->copySurface(target, source, c.dx, c.dy, c.sx, c.sy, c.w, c.h, 0x1, true)) << c.dx << c.dy;
    // The target is shared by all cases, so one look at the end covers every refused copy.
    const std::vector<uint8_t> after = bytes(target);
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(CopyTest, KeyedCopiesSkipKeyPixelsInEveryFormat)
{
    createRenderer();
    struct Case {
        uint32_t format;
        uint32_t size;
        uint32_t keyPixel;  // as stored
        uint32_t key;       // as given
    };
    // The key is given in eight-bit channels whatever the surface format. For 16 bits, 0x00ff00ff
    // becomes 0xf81f: five full bits of red, no green, five full bits of blue. The first case
    // differs from its key in the alpha byte alone and must still count as a match.
    const Case cases[] = {
        {gpu::fmt_a8r8g8b8, 4, 0x00ff00ff, 0xffff00ff},
        {gpu::fmt_x8r8g8b8, 4, 0x00ff00ff, 0x00ff00ff},
        {gpu::fmt_r5g6b5, 2, 0xf81f, 0x00ff00ff},
        {gpu::fmt_r8g8b8, 3, 0xff00ff, 0x00ff00ff},
    };
    for (const Case& c : cases) {
        // Three pixels wide, so a 24-bit row ends exactly at the surface's end.
        gpu::Surface* const source = surface(3, 2, c.format, 0x40);
        gpu::Surface* const target = surface(3, 2, c.format, 0x00);
        gpu::LockedRect locked{};
        source->lock_rect(&locked, nullptr, 0);
        // Puts the key in the last pixel of the second row. Copying the first c.size bytes of
        // keyPixel takes its low bytes on a little-endian machine, which suits the 2 and 3 byte
        // formats too.
        std::memcpy(static_cast<uint8_t*>(locked.bits) + locked.pitch + 2 * c.size, &c.keyPixel, c.size);
        source->unlock_rect();
        ASSERT_TRUE(gfx->copySurface(target, source, 0, 0, 0, 0, 3, 2, c.key, true)) << c.format;
        const std::vector<uint8_t> out = bytes(target);
        // The surface has two rows, so half of its bytes is the pitch.
        const uint32_t pitch = static_cast<uint32_t>(out.size()) / 2;
        EXPECT_EQ(out[0], 0x40) << c.format;
        EXPECT_EQ(out[pitch + c.size], 0x40) << c.format;
        EXPECT_EQ(out[pitch + 2 * c.size], 0x00) << c.format << ": the key pixel is left as it was";
    }
}

TEST_F(CopyTest, FillTextureWritesTheFormatsValue)
{
    createRenderer();
    struct Case {
        uint32_t colour;
        uint16_t texel;
    };
    // Five bits of red sit at the top, six of green in the middle and five of blue at the bottom;
    // alpha has no place in the texel.
    const Case cases[] = {{0xffff0000, 0xf800}, {0xffffffff, 0xffff}, {0xff0000ff, 0x001f}};
    const int texture = gfx->createTexture(4, 4, nullptr, gpu::fmt_r5g6b5, TEX_NO_MIPMAPS);
    ASSERT_GE(texture, 0);
    for (const Case& c : cases) {
        gfx->fillTexture(texture, c.colour);
        int format = 0;
        int pitch = 0;
        const auto* bits = static_cast<const uint8_t*>(gfx->lockTexture(texture, &format, &pitch));
        ASSERT_NE(bits, nullptr);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                uint16_t texel = 0;
                // Rows are stepped by the returned pitch, which may exceed the 8 bytes of four
                // texels. The copy avoids reading a uint16_t through a byte pointer.
                std::memcpy(&texel, bits + y * pitch + x * 2, 2);
                EXPECT_EQ(texel, c.texel) << std::hex << c.colour;
            }
        }
        gfx->unlockTexture(texture, 0);
    }
}

TEST_F(RendererTest, BlitsWithoutTheirEffectAreLoggedNotDrawn)
{
    createRenderer();
    const int texture = gfx->createTexture(4, 4, nullptr, gpu::fmt_a8r8g8b8, TEX_NO_MIPMAPS);
    // Created after the renderer and texture, so that only lines from the blits are counted: one
    // for blit and one for fillRect.
    LogWatch log;
    gfx->blit(texture, 0, 0, 0, 0, -1, -1, 0, 1.0f);
    gfx->fillRect(0, 0, 4, 4, 0xffffffff);
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(recorder()->draw_calls(), 0u);
    // Unknown textures do nothing at all.
    gfx->blit(-1, 0, 0, 0, 0, -1, -1, 0, 1.0f);
    gfx->blit(9999, 0, 0, 0, 0, -1, -1, 0, 1.0f);
    EXPECT_EQ(log.lines.size(), 2u);
}

// Pictures from files of the screen's size, one opaque and one with alpha, beside the blit effect.
class PictureBlitTest : public DataRendererTest {
protected:
    void SetUp() override
    {
        DataRendererTest::SetUp();
        // Both files get these same bytes, with alpha 255 throughout. What separates the opaque
        // picture from the alpha one is the format asked for at loading.
        const std::string picture = test_support::tga_file(1024, 768, std::vector<uint32_t>(1024 * 768, 0xff336699));
        startFiles({{"shaders/blit.fx", test_support::demo_effect_file("blit.fx")}, {"opaque.tga", picture},
            {"alpha.tga", picture}});
        startMenuRenderer();
    }
};

// Only a plain blit of a whole opaque picture onto a screen of its size copies it; anything
// else about the blit draws it.
TEST_F(PictureBlitTest, OnlyAWholeOpaquePictureIsCopiedInsteadOfDrawn)
{
    const int opaque = gfx->loadTexture("opaque.tga", gpu::fmt_x8r8g8b8, TEX_NO_MIPMAPS, 0, 0);
    const int alpha = gfx->loadTexture("alpha.tga", gpu::fmt_a8r8g8b8, TEX_NO_MIPMAPS, 0, 0);
    ASSERT_GE(opaque, 0);
    ASSERT_GE(alpha, 0);
    struct Case {
        const char* what;
        int texture;
        int x, sourceX, w;
        uint32_t keyColour;
        float scale;
        bool copied;
    };
    // A width of -1 takes the whole picture. Each later case changes one property of the first;
    // starting from x 1 also needs the width 1023, so that the part still ends at the picture's
    // edge.
    const Case cases[] = {
        {"the whole opaque picture", opaque, 0, 0, -1, 0, 1.0f, true},
        {"a picture with alpha", alpha, 0, 0, -1, 0, 1.0f, false},
        {"placed a pixel right", opaque, 1, 0, -1, 0, 1.0f, false},
        {"from a pixel right", opaque, 0, 1, 1023, 0, 1.0f, false},
        {"a part of it", opaque, 0, 0, 1000, 0, 1.0f, false},
        {"with a key colour", opaque, 0, 0, -1, 0x00ff00ff, 1.0f, false},
        {"scaled", opaque, 0, 0, -1, 0, 2.0f, false},
    };
    for (const Case& c : cases) {
        recorder()->clear_calls();
        // The draw count is compared as a difference, so it does not matter whether clear_calls
        // resets it.
        const uint32_t drawsBefore = recorder()->draw_calls();
        gfx->blit(c.texture, c.x, 0, c.sourceX, 0, c.w, -1, c.keyColour, c.scale);
        EXPECT_EQ(calls("stretch_rect").size(), c.copied ? 1u : 0u) << c.what;
        EXPECT_EQ(recorder()->draw_calls() - drawsBefore, c.copied ? 0u : 1u) << c.what;
    }
    recorder()->clear_calls();
    // These arguments match the blit that was copied, so the choice of alphaBlit alone causes the
    // draw.
    gfx->alphaBlit(opaque, 0, 0, 0, 0, -1, -1, 0);
    EXPECT_TRUE(calls("stretch_rect").empty()) << "an alpha blit draws";
}

}  // namespace
}  // namespace render_test
