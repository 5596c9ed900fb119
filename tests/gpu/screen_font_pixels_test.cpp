#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/font/font.h"
#include "render/gfx_d3d.h"
#include "render/screen_font.h"
#include "support/gl_renderer.h"

namespace {

namespace gpu = platform::gpu;

class ScreenFontPixelsTest : public test_support::GlRendererTest {
protected:
    static platform::font::LogicalFont bold_arial()
    {
        platform::font::LogicalFont font;
        font.height = -16;
        font.weight = platform::font::weight_bold;
        font.charSet = 1;  // the screen fonts ask for this set
        std::strncpy(font.faceName, "Arial", sizeof font.faceName - 1);
        return font;
    }

    // The text's coverage from the rasteriser, each character in its cell from (x, y) onwards.
    static std::vector<uint8_t> coverage(const platform::font::Font& font, const char* text, int x, int y)
    {
        std::vector<uint8_t> image(static_cast<size_t>(screen_w) * screen_h, 0);
        for (const char* p = text; *p != 0; ++p) {
            const auto c = static_cast<uint8_t>(*p);
            font.draw(c, x, y, image.data(), screen_w, screen_h, screen_w);
            x += font.measure(c).cx;
        }
        return image;
    }
};

// White text on black: every pixel shows its texel's coverage (kept to the atlas's four bits), so
// a texel doubled, dropped or shared with its neighbour changes some pixel. A clip rectangle keeps
// the columns from its left edge up to its right one, its texels in proportion. The first frame
// draws the glyphs one by one, the later ones the string's kept image.
TEST_F(ScreenFontPixelsTest, TextShowsEachTexelOfItsGlyphsOnItsOwnPixel)
{
    const platform::font::LogicalFont request = bold_arial();
    const std::unique_ptr<platform::font::Font> font = platform::font::Font::open(request);
    ASSERT_NE(font, nullptr);
    gfx->selectFont(gfx->createFont("Arial", &request));
    const char* const text = "Wq j%@|1";  // the space has a width but no ink
    constexpr GfxClipRect whole = {0, 0, screen_w, screen_h};
    struct Case {
        int x, y;
        GfxClipRect clip;
    };
    const Case cases[] = {
        {0, 0, whole},
        {17, 43, whole},
        {100, 150, whole},
        {40, 80, {47, 0, 83, screen_h}},  // through glyphs on both sides
    };
    for (const Case& c : cases) {
        gfx->beginScene();
        gfx->device->clear(0, nullptr, gpu::clear_target, 0xff000000, 1.0f, 0);
        EXPECT_EQ(gfx->currentScreenFont()->drawsKept(text), &c != &cases[0]);
        gfx->drawText(text, c.x, c.y, 0xffffffff, 0, 0, &c.clip, 0xff000000);
        gfx->endScene();
        const std::vector<uint32_t> image = screen();
        const std::vector<uint8_t> expected = coverage(*font, text, c.x, c.y);
        int inked = 0;
        for (int y = 0; y < screen_h; ++y) {
            for (int x = 0; x < screen_w; ++x) {
                const bool inside = x >= c.clip.left && x < c.clip.right && y >= c.clip.top && y < c.clip.bottom;
                const uint32_t level = inside ? expected[y * screen_w + x] >> 4 : 0;
                inked += level != 0 ? 1 : 0;
                ASSERT_EQ(image[y * screen_w + x] >> 16 & 0xff, level * 17)
                    << "text at " << c.x << "," << c.y << ", pixel " << x << "," << y;
            }
        }
        EXPECT_GT(inked, 50);
    }
}

}  // namespace
