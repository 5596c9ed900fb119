// The demo data's lookup textures as the shader manager loads them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "render/shader_mgr.h"
#include "render/texture_entry.h"
#include "render_fixture.h"
#include "tools/data_writers/lookup_textures.h"

namespace render_test {
namespace {

// Writes the lookup textures into the test's temporary folder, starts the file layer there and
// then makes a renderer, so the shader manager loads them from files. The test checks that the
// cube, cloud and specular textures exist and reads the middle of each cube face back through a
// lock. The files must be written before the renderer starts.
class LookupTexturesTest : public DataRendererTest {
protected:
    void SetUp() override
    {
        DataRendererTest::SetUp();
        ASSERT_TRUE(write_lookup_textures(data.path() / "textures"));
        startFiles();
        // The manager is shared between tests, so a flag left set by an earlier one is cleared
        // before the renderer starts.
        ShaderMgr::instance()->loaded = false;
    }
};

// The texel of a face at (x, y) as 0xAARRGGBB.
uint32_t lookup_test_texel(gpu::CubeTexture& cube, uint32_t face, uint32_t x, uint32_t y)
{
    gpu::LockedRect locked{};
    EXPECT_EQ(cube.lock_rect(face, 0, &locked, nullptr, 0), gpu::ok);
    uint32_t texel = 0;
    // Rows lie `pitch` bytes apart, which need not equal width * 4.
    std::memcpy(&texel, static_cast<const uint8_t*>(locked.bits) + y * locked.pitch + x * 4, 4);
    cube.unlock_rect(face, 0);
    return texel;
}

TEST_F(LookupTexturesTest, TheManagerLoadsEveryLookupTextureOfTheDemoData)
{
    LogWatch log;
    startRenderer();
    ShaderMgr* const manager = ShaderMgr::instance();
    gpu::CubeTexture* const cube = manager->normalisationCube();
    for (const std::string& line : log.lines)
        EXPECT_EQ(line.find("Couldn't load"), std::string::npos) << line;
    ASSERT_NE(cube, nullptr);
    EXPECT_NE(manager->cloudMap, nullptr);
    EXPECT_NE(manager->specularMap, nullptr);
    const TextureEntry* const clouds = gfx->textureEntry(manager->cloudTexture);
    ASSERT_NE(clouds, nullptr);
    EXPECT_NE(clouds->object, nullptr);
    gpu::SurfaceDesc desc{};
    cube->level_desc(0, &desc);
    EXPECT_EQ(desc.width, 512u);
    // Face centres hold their axis: +x, -x, +y, -y, +z, -z, as (d + 1) / 2.
    const uint32_t centres[6] = {0xFFFF8080, 0xFF008080, 0xFF80FF80, 0xFF800080, 0xFF8080FF, 0xFF808000};
    for (uint32_t face = 0; face < 6; ++face) {
        // Beside the centre of 512 texels, a zero component maps to about 127.5, hence the
        // tolerance of 2.
        const uint32_t texel = lookup_test_texel(*cube, face, 256, 256);
        for (const int shift : {16, 8, 0})
            EXPECT_NEAR(static_cast<int>(texel >> shift & 0xFF), static_cast<int>(centres[face] >> shift & 0xFF), 2)
                << "face " << face << " channel " << shift;
    }
}

}  // namespace
}  // namespace render_test
