// The explosion's flares and shockwave are added to the scene scaled by their own alpha, so their
// textures keep the glow's full colour in every pixel and fade by the alpha alone: a colour that
// faded with the alpha as well would be scaled twice and the blast would burn faint.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "support/game_process.h"
#include "support/temp_dir.h"

namespace {

// An uncompressed DDS: the magic and the header, then 0xAARRGGBB words, slice after slice.
constexpr size_t effect_texture_header_bytes = 128;

struct effect_texture_case {
    const char* file;
    uint32_t rgb;
};

TEST(EffectTextureWriter, BlastGlowsKeepTheirFullColourAndFadeByAlphaAlone)
{
    const std::filesystem::path textures = test_support::demo_data_dir() / "data" / "textures";
    if (!std::filesystem::exists(textures / "flare01.dds"))
        GTEST_SKIP() << "demo data not built";
    const effect_texture_case cases[] = {
        {"flare01.dds", 0xFFC060},
        {"flare02.dds", 0xFF8040},
        {"shockwave01.dds", 0xFFF0D0},
    };
    for (const effect_texture_case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bytes = test_support::read_file(textures / c.file);
        ASSERT_GT(bytes.size(), effect_texture_header_bytes);
        size_t faded = 0;
        size_t wrong = 0;
        for (size_t at = effect_texture_header_bytes; at + 4 <= bytes.size(); at += 4) {
            const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
            const uint32_t alpha = byte(3);
            if (alpha == 0)
                continue;
            faded += alpha < 0xFF ? 1 : 0;
            wrong += (byte(2) << 16 | byte(1) << 8 | byte(0)) != c.rgb ? 1 : 0;
        }
        EXPECT_GT(faded, 0u) << "the glow has no soft edge";
        EXPECT_EQ(wrong, 0u) << "pixels whose colour is not the glow's";
    }
}

}  // namespace
