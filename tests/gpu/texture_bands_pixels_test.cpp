// Textures filled a band of rows at a time on the OpenGL device and drawn: each band must land on
// its own rows of the GL texture, straight from the picture for a default-pool or managed one or
// through the CPU copy of a system-memory one; a lock then reads the picture either way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/gpu/device_types.h"
#include "render/gfx_d3d.h"
#include "render/texture_upload.h"
#include "support/gl_renderer.h"
#include "support/image_files.h"

namespace {

namespace gpu = platform::gpu;

constexpr int band_stripe_rows = 32;

struct StripeColour {
    uint32_t argb;
    uint16_t rgb565;
};

// Saturated colours, which a block format holds exactly.
constexpr StripeColour band_stripes[] = {
    {0xffff0000, 0xF800}, {0xff00ff00, 0x07E0}, {0xff0000ff, 0x001F}, {0xffffff00, 0xFFE0},
    {0xffff00ff, 0xF81F}, {0xff00ffff, 0x07FF}, {0xffffffff, 0xFFFF}, {0xff000000, 0x0000},
};

// A one-level picture of horizontal stripes, band_stripe_rows high, in the stripes' order.
DecodedTexture striped_picture(uint32_t format, uint32_t width, uint32_t height)
{
    DecodedTexture decoded;
    decoded.image.format = format;
    platform::image::Level level{width, height, 1, {}};
    const bool blocks = gpu::format_is_block_compressed(format);
    for (uint32_t y = 0; y < height; y += blocks ? 4 : 1) {
        const StripeColour& colour = band_stripes[(y / band_stripe_rows) % std::size(band_stripes)];
        for (uint32_t x = 0; x < width; x += blocks ? 4 : 1) {
            if (blocks) {
                const std::string block = test_support::dxt1_solid_block(colour.rgb565);
                level.bytes.insert(level.bytes.end(), block.begin(), block.end());
            } else {
                const auto* bytes = reinterpret_cast<const uint8_t*>(&colour.argb);
                level.bytes.insert(level.bytes.end(), bytes, bytes + 4);
            }
        }
    }
    decoded.image.levels.push_back(std::move(level));
    return decoded;
}

class TextureBandsTest : public test_support::GlRendererTest {};

TEST_F(TextureBandsTest, EveryBandLandsOnItsOwnRows)
{
    struct Case {
        const char* label;
        uint32_t format;
        uint32_t width;  // wide enough that the rows on the screen take several bands
        uint32_t pool;
    };
    const Case cases[] = {
        {"32-bit managed", gpu::fmt_a8r8g8b8, 1024, gpu::pool_managed},
        {"block managed", gpu::fmt_dxt1, 4096, gpu::pool_managed},
        {"32-bit system memory", gpu::fmt_a8r8g8b8, 1024, gpu::pool_systemmem},
        {"32-bit default pool", gpu::fmt_a8r8g8b8, 1024, gpu::pool_default},
        {"block default pool", gpu::fmt_dxt1, 4096, gpu::pool_default},
    };
    const std::vector<uint32_t>& supported = gfx->supportedTextureFormats();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (std::find(supported.begin(), supported.end(), c.format) == supported.end())
            continue;
        DecodedTexture picture = striped_picture(c.format, c.width, 256);
        picture.pool = c.pool;
        const std::vector<uint8_t> stripes = picture.image.levels[0].bytes;
        TextureUpload upload(std::move(picture));
        int steps = 1;
        while (!upload.step(*gfx->device))
            ++steps;
        EXPECT_GT(steps, 1);
        gpu::Resource* const object = upload.take();
        ASSERT_NE(object, nullptr);
        auto& filled = *static_cast<gpu::Texture*>(object);
        gpu::LockedRect locked{};
        ASSERT_EQ(filled.lock_rect(0, &locked, nullptr, gpu::lock_readonly), gpu::ok);
        EXPECT_EQ(std::memcmp(locked.bits, stripes.data(), stripes.size()), 0) << "a lock read other rows";
        filled.unlock_rect(0);
        // The table's entry draws the filled object.
        const int texture = gfx->createTexture(static_cast<int>(c.width), 256, nullptr, c.format, TEX_NO_MIPMAPS);
        ASSERT_GE(texture, 0);
        TextureEntry* const entry = gfx->textureEntry(texture);
        entry->object->release();
        entry->object = object;

        gfx->device->clear(0, nullptr, gpu::clear_target, 0xff808080, 1.0f, 0);
        gfx->blit(texture, 0, 0, 0, 0, screen_w, screen_h, 0, 1.0f);
        const std::vector<uint32_t> image = screen();
        for (int y = band_stripe_rows / 2; y < screen_h; y += band_stripe_rows)
            EXPECT_EQ(image[y * screen_w + 7], band_stripes[y / band_stripe_rows].argb) << "row " << y;
        gfx->releaseTexture(texture);
    }
}

}  // namespace
