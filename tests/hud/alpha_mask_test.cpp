// Masking a map texture: the mask's first byte per pixel becomes the texel alpha once, a null
// mask makes the texture opaque again, rows follow the locked pitch, and a mask smaller than the
// texture is refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/diagnostics.h"
#include "draw/bitmap_cache.h"
#include "hud/alpha_mask.h"
#include "support/definition_files.h"
#include "support/object_kit.h"
#include "support/texture_gfx.h"

namespace {

constexpr int mask_test_width = 3;
constexpr int mask_test_height = 2;
// Wider than 3 texels of 4 bytes: rows do not follow each other tightly.
constexpr int mask_test_pitch = 20;

// A top-down 24-bit BMP whose blue bytes are the given levels (the mask reads the first byte of
// each pixel, blue).
std::string mask_bmp(int width, int height, const std::vector<uint8_t>& levels)
{
    const int stride = (width * 3 + 3) & ~3;
    std::string out = "BM";
    const auto put = [&out](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>(v >> (8 * i) & 0xFF);
    };
    put(54 + stride * height, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(static_cast<uint32_t>(width), 4);
    put(static_cast<uint32_t>(-height), 4);
    put(1, 2);
    put(24, 2);
    for (int i = 0; i < 6; ++i)
        put(0, 4);
    for (int y = 0; y < height; ++y) {
        std::string row(static_cast<size_t>(stride), '\0');
        for (int x = 0; x < width; ++x)
            row[static_cast<size_t>(x) * 3] = static_cast<char>(levels[static_cast<size_t>(y * width + x)]);
        out += row;
    }
    return out;
}

class MaskedTextureGfx : public test_support::TextureGfx {
public:
    MaskedTextureGfx() : texels(mask_test_pitch * mask_test_height, 0xEE)
    {
        for (int y = 0; y < mask_test_height; ++y)
            for (int x = 0; x < mask_test_width; ++x)
                texels[y * mask_test_pitch + x * 4 + 3] = 255;
    }

    void* lockTexture(int, int* format, int* pitch) override
    {
        *format = 21;
        *pitch = mask_test_pitch;
        return texels.data();
    }
    int unlockTexture(int, int) override { return 7; }
    int textureWidth(int) const override { return mask_test_width; }
    int textureHeight(int) const override { return mask_test_height; }

    int alpha(int x, int y) const { return texels[y * mask_test_pitch + x * 4 + 3]; }

    std::vector<uint8_t> texels;
};

class AlphaMaskTest : public testing::Test {
protected:
    void SetUp() override
    {
        files.raw("round.bmp", mask_bmp(3, 2, {0x10, 0x20, 0x30, 0x40, 0x50, 0x60}));
        files.raw("small.bmp", mask_bmp(2, 2, {1, 1, 1, 1}));
        ASSERT_TRUE(files.start());
        saved_ = renderer;
        renderer = &gfx;
    }

    void TearDown() override
    {
        renderer = saved_;
        bitmap_free_all();
    }

    test_support::DefinitionFiles files;
    MaskedTextureGfx gfx;

private:
    Gfx* saved_ = nullptr;
};

TEST_F(AlphaMaskTest, MasksOnceAndRestoresOpacity)
{
    EXPECT_EQ(texture_apply_alpha_mask(1, "round.bmp"), 7);
    EXPECT_EQ(gfx.alpha(0, 0), 0x10);
    EXPECT_EQ(gfx.alpha(2, 0), 0x30);
    EXPECT_EQ(gfx.alpha(0, 1), 0x40);
    EXPECT_EQ(gfx.alpha(2, 1), 0x60);
    // The padding between the rows is left alone.
    EXPECT_EQ(gfx.texels[mask_test_width * 4], 0xEE);

    // Already masked: a second mask changes nothing.
    gfx.texels[3] = 0x11;
    texture_apply_alpha_mask(1, "round.bmp");
    EXPECT_EQ(gfx.alpha(0, 0), 0x11);

    texture_apply_alpha_mask(1, nullptr);
    for (int y = 0; y < mask_test_height; ++y)
        for (int x = 0; x < mask_test_width; ++x)
            EXPECT_EQ(gfx.alpha(x, y), 255) << x << "," << y;
}

TEST_F(AlphaMaskTest, SmallerMaskIsRefusedWithALogLine)
{
    test_support::CapturedDebugLog log(1);
    texture_apply_alpha_mask(1, "small.bmp");
    EXPECT_EQ(gfx.alpha(0, 0), 255);
    EXPECT_EQ(gfx.alpha(2, 1), 255);
    EXPECT_NE(log.text().find("small.bmp"), std::string::npos);
}

}  // namespace
