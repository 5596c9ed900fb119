/*
 * Checks text drawing from the sums behind it up to the calls it makes on a recording device. The
 * atlas size and glyph clipping are tested as plain functions; fonts go through a renderer, where
 * selecting one, measuring, drawing and flushing are separate steps. Glyphs collect in a batch
 * that reaches the device when it is full or flushed, so the tests watch both the recorded draws
 * and the pending triangles. Word wrapping runs on a renderer with fixed glyph sizes, and two
 * pixel shader tests close the file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/screen_font.h"
#include "render_fixture.h"

namespace render_test {
namespace {

TEST(FontAtlasTest, SizeFollowsThePointSizeAndTheDeviceLimit)
{
    struct Case {
        uint32_t pointSize;
        uint32_t maxWidth;
        uint32_t size;
        float scale;
    };
    // The size doubles past 20 and again past 40 points. Point size 50 would need 1024, but the
    // device stops at 512, so the atlas is halved and the scale becomes 512 / 1024 = 0.5.
    const Case cases[] = {
        {12, 4096, 256, 1.0f},
        {20, 4096, 256, 1.0f},
        {21, 4096, 512, 1.0f},
        {40, 4096, 512, 1.0f},
        {41, 4096, 1024, 1.0f},
        {50, 512, 512, 0.5f},
    };
    for (const Case& c : cases) {
        float scale = 0.0f;
        EXPECT_EQ(font_atlas_size(c.pointSize, c.maxWidth, &scale), c.size) << c.pointSize;
        EXPECT_EQ(scale, c.scale) << c.pointSize;
    }
}

TEST(GlyphClipTest, VisiblePartKeepsItsTextureInProportion)
{
    // A 10 x 20 glyph at (0, 0) over texture (0.1, 0.2)-(0.2, 0.4); the clip is (5, 5)-(100, 100)
    // unless a case gives another.
    struct Case {
        const char* name;
        float clip[4];
        bool visible;
        GlyphQuad expected;
    };
    const GlyphQuad glyph = {0, 0, 10, 20, 0.1f, 0.2f, 0.2f, 0.4f};
    // The texture is cut by the same share as the quad. A left edge at 5 removes half of the 10
    // pixels, so u0 becomes 0.1 + 0.1 * 5 / 10 = 0.15; a top at 10 removes half of the 20, so v0
    // becomes 0.2 + 0.2 * 10 / 20 = 0.3.
    const Case cases[] = {
        {"inside", {-5, -5, 100, 100}, true, glyph},
        {"cut by the left side", {5, -5, 100, 100}, true, {5, 0, 10, 20, 0.15f, 0.2f, 0.2f, 0.4f}},
        {"cut by both sides", {2, -5, 8, 100}, true, {2, 0, 8, 20, 0.12f, 0.2f, 0.18f, 0.4f}},
        {"over a corner", {5, 10, 100, 100}, true, {5, 10, 10, 20, 0.15f, 0.3f, 0.2f, 0.4f}},
        {"over the bottom-right corner", {-5, -5, 5, 15}, true, {0, 0, 5, 15, 0.1f, 0.2f, 0.15f, 0.35f}},
        {"wholly left", {11, -5, 100, 100}, false, {}},
        {"wholly below", {-5, 21, 100, 100}, false, {}},
    };
    for (const Case& c : cases) {
        // clip_glyph changes the quad it is given, so each case starts from a fresh copy.
        GlyphQuad quad = glyph;
        ASSERT_EQ(clip_glyph(quad, c.clip), c.visible) << c.name;
        // For a glyph that is clipped away only the result counts; what is left in the quad is not
        // checked.
        if (!c.visible)
            continue;
        const float got[8] = {quad.left, quad.top, quad.right, quad.bottom, quad.u0, quad.v0, quad.u1, quad.v1};
        const float want[8] = {c.expected.left, c.expected.top, c.expected.right, c.expected.bottom, c.expected.u0,
            c.expected.v0, c.expected.u1, c.expected.v1};
        for (int i = 0; i < 8; ++i)
            EXPECT_NEAR(got[i], want[i], 1e-5f) << c.name << " value " << i;
    }
}

class ScreenFontTest : public RendererTest {
protected:
    // Counts the draws in the recorder's present list, so it adds up over a test that does not
    // clear it.
    int drawCount() const { return static_cast<int>(calls("draw_indexed_primitive").size()); }
};

TEST_F(ScreenFontTest, DefaultFontIsMadeWhenFirstUsed)
{
    createRenderer();
    // Kept in a local because the same call gives a font once one has been selected.
    ScreenFont* const font = gfx->currentScreenFont();
    EXPECT_EQ(font, nullptr);  // nothing selected yet
    gfx->selectFont(0);
    EXPECT_TRUE(calls("create_texture").empty());  // the device's creation made no atlas
    // Asking for the current font is what builds it: selectFont alone made no texture, and
    // afterwards there is exactly one.
    ASSERT_NE(gfx->currentScreenFont(), nullptr);
    EXPECT_EQ(calls("create_texture").size(), 1u);
    EXPECT_EQ(gfx->currentScreenFont()->atlasWidth(), 256u);
    // A length of -1 measures the whole string.
    EXPECT_GT(gfx->textWidth("Deepfield", -1), 30);
    // Fonts made afterwards keep their own ids: the default font's was given with the device.
    EXPECT_EQ(gfx->createFontSized("Arial", 10, 0), 1);
}

TEST_F(ScreenFontTest, ExtentsCountRowsAndTheLongestLine)
{
    createRenderer();
    gfx->selectFont(0);
    // The height of a text is its rows times the row height plus one, so one is taken off to get
    // the row itself. Two rows must then give 2 * row + 1, not twice the height of one.
    const int row = gfx->textHeight("A", -1) - 1;
    EXPECT_GT(row, 10);
    EXPECT_EQ(gfx->textHeight("AB\nC", -1), 2 * row + 1);
    EXPECT_EQ(gfx->textWidth("WWW\nW", -1), gfx->textWidth("WWW", -1));
    // Control characters are neither measured nor counted against the length.
    EXPECT_EQ(gfx->textWidth("A\x01\tB", -1), gfx->textWidth("AB", -1));
    // The literal is split because a hex escape takes every hex digit after it, and B and C are
    // hex digits. The length of 2 covers A and B, as the control character between them is
    // skipped.
    EXPECT_EQ(gfx->textWidth("A\x01" "BC", 2), gfx->textWidth("AB", -1));
    // Upper code page characters have their own glyphs.
    EXPECT_GT(gfx->textWidth("\xe9", -1), 0);
}

TEST_F(ScreenFontTest, BatchesHoldFiftyGlyphs)
{
    createRenderer();
    gfx->beginScene();
    gfx->selectFont(0);
    // One glyph more than a batch holds, so that the fiftieth triggers a draw and the last stays
    // behind.
    const std::string text(51, 'x');
    gfx->drawText(text.c_str(), 0, 0, 0xffffffff, 0, 0, nullptr, 0xff000000);
    const std::vector<std::string> draws = calls("draw_indexed_primitive");
    ASSERT_EQ(draws.size(), 1u);
    // A triangle list with four vertices and two triangles for each glyph: 50 * 4 = 200 and 50 * 2
    // = 100.
    EXPECT_EQ(draws[0], "draw_indexed_primitive 4 0 0 200 0 100");
    EXPECT_EQ(gfx->currentScreenFont()->pendingTriangleCount(), 2);
    // Sends the unfinished batch, here the 51st glyph with its two triangles.
    gfx->flushText();
    EXPECT_EQ(drawCount(), 2);
    EXPECT_EQ(gfx->currentScreenFont()->pendingTriangleCount(), 0);
    gfx->endScene();
}

// A string drawn again in a later frame is drawn from its kept image, a quad for the glyphs of each
// batch, and its batches still end at the glyphs where they ended before.
TEST_F(ScreenFontTest, StringsDrawnAgainComeFromTheirKeptImage)
{
    createRenderer();
    const std::string text(51, 'x');
    // Leaves the scene open on purpose, so that the pending triangles can be looked at before
    // endScene.
    const auto drawFrame = [&] {
        gfx->beginScene();
        gfx->selectFont(0);
        gfx->drawText(text.c_str(), 0, 0, 0xffffffff, 0, 0, nullptr, 0xff000000);
        gfx->drawText("\tx", 0, 0, 0xffffffff, 0, 0, nullptr, 0xff000000);
    };
    drawFrame();
    // The first drawing goes glyph by glyph; the string counts as kept only in the next frame.
    EXPECT_FALSE(gfx->currentScreenFont()->drawsKept(text.c_str()));
    EXPECT_EQ(gfx->currentScreenFont()->pendingTriangleCount(), 4);  // the 51st glyph, and one more
    gfx->endScene();

    // Taken after endScene, so that the first frame's remaining glyphs are already counted and the
    // second frame's draws stand apart.
    const size_t before = calls("draw_indexed_primitive").size();
    drawFrame();
    EXPECT_TRUE(gfx->currentScreenFont()->drawsKept(text.c_str()));
    // Control characters keep a string from being kept.
    EXPECT_FALSE(gfx->currentScreenFont()->drawsKept("\tx"));
    const std::vector<std::string> draws = calls("draw_indexed_primitive");
    ASSERT_EQ(draws.size(), before + 1);
    EXPECT_EQ(draws.back(), "draw_indexed_primitive 4 0 0 4 0 2");  // fifty glyphs in one quad
    // The same count as in the first frame: one quad for the 51st glyph and one for the x after
    // the tab. The kept image must not change where a batch ends.
    EXPECT_EQ(gfx->currentScreenFont()->pendingTriangleCount(), 4);
    gfx->endScene();
}

TEST_F(ScreenFontTest, DrawingLeavesTheDeviceStatesAsTheyWere)
{
    createRenderer();
    gfx->beginScene();
    gfx->selectFont(0);
    // These are set on the device directly, past the renderer's cache. They survive only if the
    // text and line drawing put back what the device itself held.
    recorder()->set_render_state(gpu::rs_alphablendenable, 0);
    recorder()->set_render_state(gpu::rs_zenable, 1);
    recorder()->set_sampler_state(0, gpu::samp_minfilter, gpu::texf_linear);
    gfx->drawText("Hello", 0, 0, 0xffffffff, 0, 0, nullptr, 0xff000000);
    gfx->flushText();
    gfx->drawScreenLine(0, 0, 10, 10, 0xffffffff);
    EXPECT_EQ(recorder()->state().render[gpu::rs_alphablendenable], 0u);
    EXPECT_EQ(recorder()->state().render[gpu::rs_zenable], 1u);
    EXPECT_EQ(recorder()->state().sampler[0][gpu::samp_minfilter], gpu::texf_linear);
    gfx->endScene();
}

TEST_F(ScreenFontTest, EmptyTextDrawsNothingNotEvenItsBackground)
{
    createRenderer();
    gfx->beginScene();
    // The last argument is the background colour. The batch test passes 0xff000000 and gets no
    // quads beyond its glyphs, so another colour is needed here for a background to be possible at
    // all.
    gfx->drawText("", 10, 10, 0xffffffff, 0, 0, nullptr, 0xff102030);
    gfx->flushText();
    EXPECT_EQ(recorder()->draw_calls(), 0u);
    gfx->endScene();
}

TEST_F(ScreenFontTest, UnknownAndDeletedFontsFallBackToFontZero)
{
    createRenderer();
    const int big = gfx->createFontSized("Courier New", 24, 1);
    EXPECT_EQ(big, 1);
    gfx->selectFont(big);
    const int bigWidth = gfx->textWidth("mmmm", -1);
    gfx->selectFont(0);
    const int defaultWidth = gfx->textWidth("mmmm", -1);
    // Guards the checks below: if both fonts measured the same, falling back to font 0 could not
    // be told from keeping the other font.
    EXPECT_NE(bigWidth, defaultWidth);

    gfx->selectFont(77);
    EXPECT_EQ(gfx->textWidth("mmmm", -1), defaultWidth);
    gfx->selectFont(big);
    // The font is deleted while it is selected, and the next measurement has to cope with that by
    // using font 0.
    gfx->deleteFont(big);
    EXPECT_EQ(gfx->textWidth("mmmm", -1), defaultWidth);
    // Ids are not reused.
    EXPECT_EQ(gfx->createFontSized("Arial", 10, 0), 2);
}

TEST_F(ScreenFontTest, LogicalFontsUseTheirOwnFaceAndHeight)
{
    createRenderer();
    // The height of the record decides the row: 20 pixels, plus the one that textHeight adds,
    // gives 21.
    platform::font::LogicalFont record;
    record.height = 20;
    std::strncpy(record.faceName, "Tahoma Bold", sizeof record.faceName - 1);
    const int font = gfx->createFont("Courier New Bold", &record);
    gfx->selectFont(font);
    EXPECT_EQ(gfx->currentScreenFont()->atlasWidth(), 256u);  // made for point size 20
    EXPECT_EQ(gfx->textHeight("A", -1), 21);  // a cell of 20 pixels
}

TEST_F(ScreenFontTest, FontsLoseAndRegainTheirBuffersAcrossAReset)
{
    createRenderer();
    gfx->createFontSized("Arial", 16, 0);
    // Direct3D 9 refuses a reset while resources of the default pool are alive, so success here
    // means that the fonts gave theirs up. The draw afterwards shows that the buffers were made
    // again.
    ASSERT_TRUE(gfx->resetDevice(nullptr));
    gfx->beginScene();
    gfx->selectFont(1);
    gfx->drawText("After", 0, 0, 0xffffffff, 0, 0, nullptr, 0xff000000);
    gfx->flushText();
    EXPECT_EQ(drawCount(), 1);
    gfx->endScene();
}

// A renderer whose glyphs are 10 pixels wide and 12 high, for the word wrapping.
class WrapRecorder : public GfxD3D {
public:
    struct Line {
        std::string text;
        int y;
    };
    std::vector<Line> lines;
    void drawText(const char* text, int x, int y, uint32_t, int, int, const GfxClipRect*, uint32_t) override
    {
        lines.push_back({text, y});
    }
    int textWidth(const char* text, int) override { return 10 * static_cast<int>(std::strlen(text)); }
    // One more than the 12 pixels of a glyph, as with real fonts. It is also the distance between
    // two rows.
    int textHeight(const char*, int) override { return 13; }
};

TEST(TextWrapTest, WordsMoveToTheNextLineWithTheirSpacesKept)
{
    WrapRecorder gfx;
    // "ab cd" is 50 wide; the box holds 40: "ab " fits, "ab cd" does not.
    EXPECT_EQ(gfx.drawTextWrapped("ab cd", 0, 100, 40, 0, 0, 0, 0, nullptr, 0xff000000), 26);
    ASSERT_EQ(gfx.lines.size(), 2u);
    EXPECT_EQ(gfx.lines[0].text, "ab ");
    EXPECT_EQ(gfx.lines[0].y, 100);
    EXPECT_EQ(gfx.lines[1].text, "cd");
    EXPECT_EQ(gfx.lines[1].y, 113);

    // Tabs and newlines become spaces; a first word wider than the box leaves an empty line.
    gfx.lines.clear();
    // The first word is 80 wide and cannot fit into 40, so it moves down although nothing stands
    // before it. With its space it fills the second row, the x makes the third, and 3 * 13 = 39.
    EXPECT_EQ(gfx.drawTextWrapped("abcdefgh\tx", 0, 0, 40, 0, 0, 0, 0, nullptr, 0xff000000), 39);
    ASSERT_EQ(gfx.lines.size(), 3u);
    EXPECT_EQ(gfx.lines[0].text, "");
    EXPECT_EQ(gfx.lines[1].text, "abcdefgh ");
    EXPECT_EQ(gfx.lines[2].text, "x");
}

TEST_F(RendererTest, PixelShaderIdsCountUpAndFailuresUseNone)
{
    createRenderer();
    const int first = gfx->createPixelShader("void main() { o_color = vec4(1.0); }", -1);
    ASSERT_GE(first, 0);
    // A source that fails gives -1 and uses up no id, which is why the next shader gets first + 1.
    EXPECT_EQ(gfx->createPixelShader("", -1), -1);
    EXPECT_EQ(gfx->createPixelShader("void main() { o_color = vec4(0.0); }", -1), first + 1);

    recorder()->clear_calls();
    // An id that was not given out still succeeds, but it takes the current shader off the device.
    EXPECT_TRUE(gfx->setPixelShader(first + 500));
    EXPECT_TRUE(gfx->setPixelShader(first));
    const std::vector<std::string> sets = calls("set_pixel_shader");
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0], "set_pixel_shader null");
    EXPECT_NE(sets[1], "set_pixel_shader null");
}

TEST_F(RendererTest, PixelShaderSupportStartsAtVersionOne)
{
    createRenderer();
    // Support is worked out from the capabilities at each call, so writing to them is enough to
    // test both answers.
    gfx->caps.pixel_shader_version = gpu::ps_version(1, 1);
    EXPECT_TRUE(gfx->supportsPixelShaders());
    gfx->caps.pixel_shader_version = gpu::ps_version(0, 0);
    EXPECT_FALSE(gfx->supportsPixelShaders());
}

}  // namespace
}  // namespace render_test
