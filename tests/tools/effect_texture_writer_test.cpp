// Every effect texture the game preloads and every texture an explosion definition names is
// written by the data step; and the explosion's flares and shockwave are added to the scene scaled by their own alpha, so their
// textures keep the glow's full colour in every pixel and fade by the alpha alone: a colour that
// faded with the alpha as well would be scaled twice and the blast would burn faint.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "effects/explosions.h"
#include "render/loader_threads.h"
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
        {"explosion01.dds", 0xFFB050},
        {"explosion02.dds", 0xFF9040},
        {"explosion03.dds", 0xFFD080},
        {"explosion04.dds", 0xFF7030},
        {"explosion05.dds", 0xFFC070},
        {"explosion06.dds", 0xFFE0B0},
        {"shockwave02.dds", 0xFFE0B0},
        {"shockwave03.dds", 0xFFC080},
        {"shockwave04.dds", 0xD0E0FF},
        {"shockwave05.dds", 0xFFFFFF},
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

TEST(EffectTextureWriter, EveryPreloadedAndExplosionTextureIsWritten)
{
    const std::filesystem::path data = test_support::demo_data_dir() / "data";
    if (!std::filesystem::exists(data / "textures" / "flare01.dds"))
        GTEST_SKIP() << "demo data not built";
    for (const TextureRequest& request : preload_texture_list())
        EXPECT_TRUE(std::filesystem::exists(data / "textures" / request.name)) << request.name << " is preloaded";
    const std::vector<ExplosionDef> defs = read_explosion_defs(test_support::read_file(data / "specialfx.ini"));
    EXPECT_FALSE(defs.empty());
    for (const ExplosionDef& def : defs) {
        for (const ExplosionComponent& component : def.components)
            EXPECT_TRUE(std::filesystem::exists(data / "textures" / component.texture)) << component.texture << " of " << def.name;
    }
}

}  // namespace
