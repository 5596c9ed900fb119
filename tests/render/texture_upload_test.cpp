#include <gtest/gtest.h>

#include <cstring>

#include "platform/image/image.h"
#include "render/texture_upload.h"
#include "render_fixture.h"

namespace render_test {
namespace {

struct UploadCase {
    const char* label;
    TextureObjectKind kind;
    uint32_t format;
    uint32_t width;
    uint32_t height;
    uint32_t depth;
    uint32_t levels;
};

// A decoded picture whose every byte tells where it is, so that a band copied to the wrong rows,
// slices or level shows.
DecodedTexture patterned_picture(const UploadCase& c)
{
    DecodedTexture decoded;
    decoded.kind = c.kind;
    decoded.pool = c.kind == TextureObjectKind::texture ? gpu::pool_managed : gpu::pool_default;
    platform::image::Image& picture = decoded.image;
    picture.format = c.format;
    picture.volume = c.kind == TextureObjectKind::volume;
    uint32_t seed = 1;
    for (uint32_t i = 0; i < c.levels; ++i) {
        const uint32_t w = std::max(c.width >> i, 1u);
        const uint32_t h = std::max(c.height >> i, 1u);
        const uint32_t d = std::max(c.depth >> i, 1u);
        platform::image::Level level{w, h, d,
            std::vector<uint8_t>(platform::image::level_size(c.format, w, h, d))};
        for (uint8_t& byte : level.bytes) {
            seed = seed * 1664525u + 1013904223u;
            byte = static_cast<uint8_t>(seed >> 24);
        }
        picture.levels.push_back(std::move(level));
    }
    return decoded;
}

// The bytes of a level as the object holds them, rows packed.
std::vector<uint8_t> object_level(gpu::Resource* object, uint32_t format, const platform::image::Level& level,
    uint32_t index)
{
    const uint32_t row = gpu::format_pitch(format, level.width);
    const uint32_t rows = gpu::format_rows(format, level.height);
    std::vector<uint8_t> out(size_t{row} * rows * level.depth);
    if (object->type() == gpu::rtype_volumetexture) {
        auto* volume = static_cast<gpu::VolumeTexture*>(object);
        gpu::LockedBox locked{};
        EXPECT_EQ(volume->lock_box(index, &locked, nullptr, gpu::lock_readonly), gpu::ok);
        for (uint32_t z = 0; z < level.depth; ++z) {
            for (uint32_t y = 0; y < rows; ++y) {
                std::memcpy(&out[(size_t{z} * rows + y) * row],
                    static_cast<const uint8_t*>(locked.bits) + size_t{z} * locked.slice_pitch + size_t{y} * locked.row_pitch,
                    row);
            }
        }
        volume->unlock_box(index);
        return out;
    }
    gpu::LockedRect locked{};
    if (object->type() == gpu::rtype_surface) {
        EXPECT_EQ(static_cast<gpu::Surface*>(object)->lock_rect(&locked, nullptr, gpu::lock_readonly), gpu::ok);
    } else {
        EXPECT_EQ(static_cast<gpu::Texture*>(object)->lock_rect(index, &locked, nullptr, gpu::lock_readonly), gpu::ok);
    }
    for (uint32_t y = 0; y < rows; ++y)
        std::memcpy(&out[size_t{y} * row], static_cast<const uint8_t*>(locked.bits) + size_t{y} * locked.pitch, row);
    if (object->type() == gpu::rtype_surface)
        static_cast<gpu::Surface*>(object)->unlock_rect();
    else
        static_cast<gpu::Texture*>(object)->unlock_rect(index);
    return out;
}

class TextureUploadTest : public RendererTest {};

// Pictures larger than a band: each takes several steps, is handed over only at the end, and then
// holds every level exactly as decoded.
TEST_F(TextureUploadTest, LargePicturesFillOverSeveralStepsAndArriveWhole)
{
    createRenderer();
    const UploadCase cases[] = {
        {"32-bit texture with its chain", TextureObjectKind::texture, gpu::fmt_a8r8g8b8, 512, 384, 1, 10},
        // 1030 rows: the last band ends on a block row that is only partly inside the level.
        {"block texture", TextureObjectKind::texture, gpu::fmt_dxt1, 1024, 1030, 1, 3},
        {"volume", TextureObjectKind::volume, gpu::fmt_a8r8g8b8, 64, 64, 48, 7},
        {"block volume", TextureObjectKind::volume, gpu::fmt_dxt2, 256, 256, 16, 3},
        {"surface", TextureObjectKind::surface, gpu::fmt_a8r8g8b8, 600, 500, 1, 1},
    };
    for (const UploadCase& c : cases) {
        SCOPED_TRACE(c.label);
        const DecodedTexture expected = patterned_picture(c);
        TextureUpload upload(patterned_picture(c));
        int steps = 1;
        while (!upload.step(*gfx->device)) {
            EXPECT_EQ(upload.take(), nullptr) << "handed over before it was filled";
            ++steps;
        }
        EXPECT_GT(steps, 2);
        ASSERT_EQ(upload.result(), gpu::ok);
        gpu::Resource* const object = upload.take();
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(upload.take(), nullptr) << "handed over twice";
        for (uint32_t i = 0; i < expected.image.levelCount(); ++i) {
            const platform::image::Level& level = expected.image.level(0, i);
            EXPECT_TRUE(object_level(object, c.format, level, i) == level.bytes) << "level " << i;
        }
        object->release();
    }
}

// Whatever stops an upload leaves no object behind: a refused creation, a failed decode, a
// restart that lets a half-filled object go (and fills a new one), and an upload given up.
TEST_F(TextureUploadTest, RefusalsRestartsAndAbandonedUploadsLeaveNoObject)
{
    createRenderer();
    const UploadCase large{"", TextureObjectKind::volume, gpu::fmt_a8r8g8b8, 64, 64, 64, 1};

    DecodedTexture missing;
    missing.result = gpu::err_not_found;
    TextureUpload notFound(std::move(missing));
    EXPECT_TRUE(notFound.step(*gfx->device));
    EXPECT_EQ(notFound.result(), gpu::err_not_found);
    EXPECT_EQ(notFound.take(), nullptr);

    // A default-pool volume holds the device's count of such objects while it is being filled.
    const uint32_t before = recorder()->default_pool_count();
    TextureUpload restarted(patterned_picture(large));
    EXPECT_FALSE(restarted.step(*gfx->device));
    EXPECT_EQ(recorder()->default_pool_count(), before + 1);
    restarted.restart();
    EXPECT_EQ(recorder()->default_pool_count(), before);
    while (!restarted.step(*gfx->device)) {
    }
    gpu::Resource* const object = restarted.take();
    ASSERT_NE(object, nullptr);
    const DecodedTexture expected = patterned_picture(large);
    EXPECT_TRUE(object_level(object, large.format, expected.image.level(0, 0), 0) == expected.image.level(0, 0).bytes);
    object->release();

    {
        TextureUpload abandoned(patterned_picture(large));
        EXPECT_FALSE(abandoned.step(*gfx->device));
    }
    EXPECT_EQ(recorder()->default_pool_count(), before);

    recorder()->refuse_texture_format(gpu::fmt_a8r8g8b8);
    TextureUpload refused(patterned_picture({"", TextureObjectKind::texture, gpu::fmt_a8r8g8b8, 8, 8, 1, 1}));
    EXPECT_TRUE(refused.step(*gfx->device));
    EXPECT_EQ(refused.result(), gpu::err_not_available);
    EXPECT_EQ(refused.take(), nullptr);
}

}  // namespace
}  // namespace render_test
