/*
 * Checks how text calls reach the renderer: the alignment codes and colours they turn into, the
 * shadow under palette text, fonts made on first use, and the flag that turns text off. Results
 * are read from the gfx.texts and gfx.fonts recordings. Font handles live in a table that outlasts
 * a test, so the teardown releases them before the base fixture goes down.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/diagnostics.h"
#include "core/palette.h"
#include "draw/g2d_text.h"
#include "fake_gfx.h"

namespace draw_test {
namespace {

class TextTest : public DrawTest {
protected:
    void TearDown() override
    {
        std::fill(std::begin(diagnostic_flags), std::end(diagnostic_flags), 0);
        g2d_release();
        DrawTest::TearDown();
    }
};

TEST_F(TextTest, AlignWordsBecomeTheRenderersCodes)
{
    const struct {
        int align;
        int h;
        // The low two bits of align give the vertical code with 1 and 2 exchanged, and bits 4 and
        // 8 give horizontal 1 and 2. So 9 = 8 + 1 becomes h 2, v 2.
        int v;
    } cases[] = {{0, 0, 0}, {1, 0, 2}, {2, 0, 1}, {4, 1, 0}, {6, 1, 1}, {8, 2, 0}, {9, 2, 2}, {10, 2, 1}};
    for (const auto& c : cases) {
        gfx.texts.clear();
        draw_text_font("X", 100, 50, c.align, 2, 0x0000FF, 0, false, false);
        ASSERT_EQ(gfx.texts.size(), 1u) << c.align;
        EXPECT_EQ(gfx.texts[0].hAlign, c.h) << c.align;
        EXPECT_EQ(gfx.texts[0].vAlign, c.v) << c.align;
        EXPECT_EQ(gfx.texts[0].colour, 0xFFFF0000u) << "red in the low byte becomes ARGB red";
        EXPECT_EQ(gfx.texts[0].back, 0xFF000000u) << "no background without 0x100";
    }
}

TEST_F(TextTest, PaletteTextWithABlackBackgroundHasAShadow)
{
    draw_text_palette("HULL", 10, 20, 0, 1, 0x000007, true);
    ASSERT_EQ(gfx.texts.size(), 2u);
    // The shadow is recorded first, one pixel right and down, so that the text lands on top of it.
    EXPECT_EQ(gfx.texts[0].x, 11);
    EXPECT_EQ(gfx.texts[0].y, 21);
    EXPECT_EQ(gfx.texts[0].colour, 0xFF000000u);
    EXPECT_TRUE(gfx.texts[0].clipped);
    const palette_entry& e = base_palette[7];
    // Each palette component is multiplied by 4 before it is packed below an opaque alpha.
    EXPECT_EQ(gfx.texts[1].colour, 0xFF000000u | uint32_t(e.red * 4) << 16 | uint32_t(e.green * 4) << 8 | e.blue * 4);
    EXPECT_EQ(gfx.texts[1].back, 0xFF000000u);

    gfx.texts.clear();
    draw_text_palette("HULL", 10, 20, text_align_background, 1, 0x000007, false);
    ASSERT_EQ(gfx.texts.size(), 2u);
    EXPECT_EQ(gfx.texts[1].back, 0x00010101u) << "background index 0 is near-black";
}

TEST_F(TextTest, FontsAreMadeOnFirstUseFromTheirRecords)
{
    screen_height = 768;
    draw_text_font("A", 0, 0, 0, 0, 0, 0, false, false);
    draw_text_font("B", 0, 0, 0, 0, 0, 0, false, false);
    ASSERT_EQ(gfx.fonts.size(), 1u);
    EXPECT_EQ(gfx.fonts[0].face, "Courier New Bold");
    EXPECT_EQ(gfx.fonts[0].logicalFace, "Tahoma Bold");
    EXPECT_EQ(gfx.fonts[0].height, 16);
    EXPECT_EQ(gfx.texts[1].font, font_handles[0].handle);

    EXPECT_EQ(text_width_font(5, "ABC"), 24);
    // The exact value is 12.8, and the fraction is cut off.
    EXPECT_EQ(gfx.fonts.back().height, 12) << "8 x 768 / 480";
    text_width_font(6, "A");
    EXPECT_EQ(gfx.fonts.back().face, "Courier New");
    EXPECT_EQ(gfx.fonts.back().flags, 1u);

    g2d_release();
    // Fonts 0, 5 and 6 were made above. Their handles return to -1, which lets the next use make
    // them again.
    EXPECT_EQ(gfx.deletedFonts.size(), 3u);
    EXPECT_EQ(font_handles[5].handle, -1);
    screen_height = 1024;
    text_width_font(5, "A");
    // A height worked out anew would be 8 x 1024 / 480, or 17, so 12 shows that the stored height
    // outlives the release.
    EXPECT_EQ(gfx.fonts.back().height, 12) << "font 5 keeps the height of its first use";
    screen_height = 768;
}

TEST_F(TextTest, DisabledFontDisplayDrawsNothing)
{
    diagnostic_flags[diag_disable_font_display] = 1;
    draw_text_font("A", 0, 0, 0, 0, 0, 0, false, true);
    EXPECT_EQ(draw_text_box("A long text", 0, 0, 100, 100, 0, 2, 0, 0, false), 0);
    EXPECT_TRUE(gfx.texts.empty());
    diagnostic_flags[diag_disable_font_display] = 0;
    EXPECT_GT(draw_text_box("A long text", 0, 0, 100, 100, 0, 2, 0, 0, false), 0);
    EXPECT_FALSE(gfx.texts.empty());
}

}  // namespace
}  // namespace draw_test
