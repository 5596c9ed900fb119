/*
 * Opens fonts by Windows face name, size and weight, and checks which file is chosen, how its
 * cells measure and what it draws. Requests are built by one helper and passed to Font::open, and
 * each test checks the result for null before using it. The expected file names and pixel sizes
 * hold only where the Liberation and DejaVu fonts are installed. Drawing goes into plain 8-bit
 * images that the tests allocate and inspect themselves.
 */
#include "platform/font/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace platform::font {
namespace {

LogicalFont request(const char* face, int32_t height, int32_t weight = 0, int32_t width = 0)
{
    LogicalFont font;
    // The copy stops one byte short of the array, so a long name cannot overwrite the last byte,
    // where the terminator belongs.
    std::strncpy(font.faceName, face, sizeof font.faceName - 1);
    font.height = height;
    font.weight = weight;
    font.width = width;
    return font;
}

std::string base_name(const char* path)
{
    const std::string text = path;
    // Without a slash, find_last_of gives npos, and adding 1 wraps it to 0, so the whole text is
    // returned.
    return text.substr(text.find_last_of('/') + 1);
}

TEST(FontTest, WindowsFaceNamesLandOnMetricCompatibleFonts)
{
    struct Case {
        const char* face;
        int32_t weight;
        const char* file;
    };
    // Bold can be asked for by weight or by a face name ending in Bold, and both ways must reach
    // the same file.
    const Case cases[] = {
        {"Arial", 0, "LiberationSans-Regular.ttf"},
        {"Arial", weight_bold, "LiberationSans-Bold.ttf"},
        {"Courier New", weight_bold, "LiberationMono-Bold.ttf"},
        {"Courier New Bold", 0, "LiberationMono-Bold.ttf"},
        {"Tahoma", weight_bold, "DejaVuSans-Bold.ttf"},
        {"Tahoma Bold", 0, "DejaVuSans-Bold.ttf"},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<Font> font = Font::open(request(c.face, -16, c.weight));
        ASSERT_NE(font, nullptr) << c.face;
        EXPECT_EQ(base_name(font->file()), c.file) << c.face << " weight " << c.weight;
    }
}

// Start-up loads the font list on a thread of its own; an open meanwhile waits for it.
TEST(FontTest, AnOpenWhileTheFontListLoadsFindsTheFace)
{
    Font::prefetch_config();
    const std::unique_ptr<Font> font = Font::open(request("Arial", -16, weight_bold));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(base_name(font->file()), "LiberationSans-Bold.ttf");
}

TEST(FontTest, PositiveHeightIsTheCellAndNegativeTheEm)
{
    const std::unique_ptr<Font> cell = Font::open(request("Arial", 20));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->cellHeight(), 20);
    EXPECT_EQ(cell->measure('A').cy, 20);

    // Liberation Sans keeps Arial's cell of 1.149 em: an em of 16 pixels gives a cell of 18.
    const std::unique_ptr<Font> em = Font::open(request("Arial", -16));
    ASSERT_NE(em, nullptr);
    EXPECT_EQ(em->cellHeight(), 18);
    EXPECT_GT(em->ascent(), em->cellHeight() / 2);
}

TEST(FontTest, AdvancesFollowTheFaceAndTheAskedWidth)
{
    const std::unique_ptr<Font> mono = Font::open(request("Courier New", -20));
    ASSERT_NE(mono, nullptr);
    // In a fixed-width face the narrowest and widest letters advance equally. At an em of 20
    // pixels, 0.6 em is 12.
    EXPECT_EQ(mono->measure('i').cx, mono->measure('W').cx);
    EXPECT_EQ(mono->measure('i').cx, 12);  // 0.6 em

    const std::unique_ptr<Font> sans = Font::open(request("Arial", -20));
    ASSERT_NE(sans, nullptr);
    EXPECT_LT(sans->measure('i').cx, sans->measure('W').cx);

    // An asked width of 4 squeezes the characters sideways only, so the cell height must match the
    // font opened without a width.
    const std::unique_ptr<Font> narrow = Font::open(request("Arial", 18, 0, 4));
    const std::unique_ptr<Font> natural = Font::open(request("Arial", 18));
    ASSERT_NE(narrow, nullptr);
    ASSERT_NE(natural, nullptr);
    EXPECT_LT(narrow->measure('m').cx, natural->measure('m').cx);
    EXPECT_EQ(narrow->cellHeight(), natural->cellHeight());
}

TEST(FontTest, UpperCodePageCharactersHaveTheirGlyphs)
{
    const std::unique_ptr<Font> font = Font::open(request("Arial", -16));
    ASSERT_NE(font, nullptr);
    // The euro sign (0x80) and e acute (0xE9) are drawn with ink; the space is not.
    for (const uint8_t c : {uint8_t{0x80}, uint8_t{0xE9}, uint8_t{'A'}}) {
        std::vector<uint8_t> image(32 * 32, 0);
        font->draw(c, 4, 4, image.data(), 32, 32, 32);
        // A value above 128 asks for a solid stroke somewhere in the glyph, not just faint edge
        // pixels.
        EXPECT_GT(*std::max_element(image.begin(), image.end()), 128) << int(c);
    }
    std::vector<uint8_t> blank(32 * 32, 0);
    font->draw(' ', 4, 4, blank.data(), 32, 32, 32);
    EXPECT_EQ(*std::max_element(blank.begin(), blank.end()), 0);
}

TEST(FontTest, DrawingStaysInsideTheCellAndTheImage)
{
    const std::unique_ptr<Font> font = Font::open(request("Arial", -24, weight_bold));
    ASSERT_NE(font, nullptr);
    const int w = 40;
    const int h = 40;
    const Extent cell = font->measure('W');
    // Guard bytes around a small image catch any write outside it.
    std::vector<uint8_t> memory(w * h + 2 * 64, 0xAB);
    // The image starts after 64 guard bytes, with 1600 bytes of pixels and 64 more guard bytes
    // behind it. Clearing only the middle leaves the 0xAB pattern on both sides.
    uint8_t* image = memory.data() + 64;
    std::fill(image, image + w * h, 0);
    font->draw('W', 30, 30, image, w, h, w);  // cut by the right and bottom edges
    // A negative origin is the risky one: without clipping, the first rows would be written before
    // the image, into the front guard.
    font->draw('W', -5, -5, image, w, h, w);  // cut by the left and top edges
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(memory[i], 0xAB);
        EXPECT_EQ(memory[64 + w * h + i], 0xAB);
    }
    // Nothing lands between the two cells.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The cell drawn at -5 loses its first 5 columns and rows, so it covers only x below
            // cx - 5 and y below cy - 5. The other cell starts at 30 and runs to the edges.
            const bool inFirst = x < cell.cx - 5 && y < cell.cy - 5;
            const bool inSecond = x >= 30 && y >= 30;
            if (!inFirst && !inSecond) {
                EXPECT_EQ(image[y * w + x], 0) << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace platform::font
