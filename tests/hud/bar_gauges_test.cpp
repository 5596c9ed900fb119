// Bar gauges and segment characters, drawn into a recorder: ramp colours, positions along the
// gauge, both tick and block styles, the gradient and the segment cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>

#include "hud/bar_gauges.h"
#include "hud/digit_display.h"
#include "render/host_services.h"
#include "support/hud_recorder.h"

namespace {

using test_support::hud_call;
using test_support::hud_op;
using test_support::HudRecorder;

// Checks the gauge ramps, the positions along a gauge, the drawn gauges and the segment characters
// by exact numbers. The drawing tests run against a recorder, which keeps each call with its
// coordinates, colour and text, so no graphics device is needed. A ramp has 21 entries, one per 5
// % from 0 to 100, and the counts of colours and lines expected further down follow from that
// step. Levels of 130 and -7 must give the last and first entries instead of indexing outside the
// table.
TEST(GaugeRampsTest, BothRampsHoldTheirTwentyOneColours)
{
    const uint32_t ramp0[gauge_ramp_steps] = {0x404040FF, 0x484848FF, 0x505050FF, 0x595959FF, 0x616161FF,
        0x696969FF, 0x727272FF, 0x7A7A7AFF, 0x838383FF, 0x8B8B8BFF, 0x939393FF, 0x9C9C9CFF, 0xA4A4A4FF,
        0xACACACFF, 0xB5B5B5FF, 0xBDBDBDFF, 0xC6C6C6FF, 0xCECECEFF, 0xD6D6D6FF, 0xDFDFDFFF, 0xE7E7E7FF};
    const uint32_t ramp1[gauge_ramp_steps] = {0xFFC01010, 0xFFC42610, 0xFFC93C10, 0xFFCE5310, 0xFFD36910,
        0xFFD88010, 0xFFDC9610, 0xFFE1AC10, 0xFFE6C310, 0xFFEBD910, 0xFFF0F010, 0xFFDCF010, 0xFFC8F010,
        0xFFB3F010, 0xFF9FF010, 0xFF8BF010, 0xFF76F010, 0xFF62F010, 0xFF4EF010, 0xFF39F010, 0xFF25F010};
    gauge_colours_init();
    for (int i = 0; i < gauge_ramp_steps; ++i) {
        EXPECT_EQ(gauge_ramps[0][i], ramp0[i]) << i;
        EXPECT_EQ(gauge_ramps[1][i], ramp1[i]) << i;
    }
    // Out-of-range levels stay on the ramp.
    EXPECT_EQ(gauge_ramp_colour(1, 130), ramp1[20]);
    EXPECT_EQ(gauge_ramp_colour(1, -7), ramp1[0]);
}

TEST(GaugePositionsTest, PositionsAlongBothAxes)
{
    struct Case {
        int q;
        int x;  // start 10, end 109
        int y;  // bottom 200, top 101
    };
    // The values fit start + (end - start - 1) * q / 100. For x at 37 % that is 98 * 37 / 100, cut
    // to 36, so 46; for y it is -100 * 37 / 100, so 163. At 100 % x therefore stops one short of
    // its end, and y goes one beyond its top.
    const Case cases[] = {{0, 10, 200}, {37, 46, 163}, {100, 108, 100}};
    for (const Case& c : cases) {
        EXPECT_EQ(gauge_x(10, 109, c.q), c.x) << c.q;
        EXPECT_EQ(gauge_y(200, 101, c.q), c.y) << c.q;
    }
    // Running right to left the bar grows toward smaller x.
    EXPECT_EQ(gauge_x(109, 10, 37), 72);
}

// Holds the global screen_width at 640 during each drawing test and restores it afterwards, so the
// results do not depend on what another test left there.
class GaugeDrawTest : public testing::Test {
protected:
    void SetUp() override
    {
        saved_width_ = screen_width;
        screen_width = 640;
    }
    void TearDown() override { screen_width = saved_width_; }

    // A set drops repeats, so its size tells how many different ramp entries the lines used,
    // however many lines share one.
    std::set<uint32_t> lineColours() const
    {
        std::set<uint32_t> colours;
        for (const hud_call& c : recorder.of(hud_op::line))
            colours.insert(c.colour);
        return colours;
    }

    HudRecorder recorder;

private:
    int saved_width_ = 0;
};

TEST_F(GaugeDrawTest, VerticalTicksStopAtThePercentAndTheValueSitsThere)
{
    gauge_vertical_draw(100, 200, 110, 101, 37, 37, 1, false);
    // Steps 0 to 35: eight ramp entries, the spine of the last step ending at 37 %.
    EXPECT_EQ(lineColours().size(), 8u);
    EXPECT_TRUE(recorder.hasLine(100, 200, 110, 200));
    EXPECT_TRUE(recorder.hasLine(100, 199, 110, 199));  // the double line at the zero end
    EXPECT_TRUE(recorder.hasLine(100, 165, 100, 163));
    // The number stands at the gauge's right edge, x 110, on the row of 37 %, y 163.
    const hud_call* value = recorder.text("37");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->at, (std::vector<int>{110, 163}));
    EXPECT_EQ(value->align, 1);
    EXPECT_EQ(value->font, 2);
}

TEST_F(GaugeDrawTest, PercentAboveHundredDrawsAsFull)
{
    gauge_vertical_draw(100, 200, 110, 101, 130, 130, 0, false);
    const std::vector<hud_call> full = recorder.calls;
    recorder.clear();
    // The printed value stays 130 in both calls, so only the clamping of the percent is compared.
    gauge_vertical_draw(100, 200, 110, 101, 100, 130, 0, false);
    ASSERT_EQ(recorder.calls.size(), full.size());
    EXPECT_TRUE(recorder.hasLine(100, 101, 110, 101));  // the double line at the full end
    // Steps at 0, 5 and so on up to 100 use all 21 entries.
    EXPECT_EQ(lineColours().size(), 21u);
}

TEST_F(GaugeDrawTest, BlockStepEndsInsideTheStep)
{
    // 5 rows per step: the step at 35 % stops at the row of 37 %.
    gauge_vertical_draw(100, 200, 110, 101, 37, 0, 1, true);
    const std::vector<hud_call> lines = recorder.of(hud_op::line);
    // Seven whole steps, 0 to 30 %, fill rows 200 to 166 with 5 lines each; the step at 35 % adds
    // rows 165, 164 and 163. That makes 38 lines.
    EXPECT_EQ(lines.size(), 7u * 5u + 3u);
    EXPECT_EQ(lines.back().at, (std::vector<int>{100, 163, 110, 163}));
}

TEST_F(GaugeDrawTest, RightToLeftBlockGaugeDrawsOnlyItsValue)
{
    hud_bar_gauge(300, 50, 200, 60, 80, 80, 1, true, true, nullptr, true);
    EXPECT_TRUE(recorder.of(hud_op::line).empty());
    const hud_call* value = recorder.text("80");
    ASSERT_NE(value, nullptr);
    // The text starts 4 pixels to the right of the bar's end and halfway between rows 50 and 60.
    EXPECT_EQ(value->at, (std::vector<int>{gauge_x(300, 200, 80) + 4, 55}));
}

TEST_F(GaugeDrawTest, HorizontalTicksAtZeroDrawTheDoubleStartLine)
{
    gauge_segments_draw(10, 50, 109, 60, 0, 0, 1, false, true, "LBL", false);
    // At zero only the step at 0 % is drawn, so the first entry of ramp 1 is the sole line colour.
    EXPECT_EQ(lineColours(), (std::set<uint32_t>{gauge_ramps[1][0]}));
    EXPECT_TRUE(recorder.hasLine(10, 50, 10, 60));
    EXPECT_TRUE(recorder.hasLine(9, 50, 9, 60));
    const hud_call* label = recorder.text("LBL");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->at, (std::vector<int>{14, 50}));
    EXPECT_EQ(label->font, 2);
}

TEST_F(GaugeDrawTest, GradientShadesToThePercent)
{
    hud_bar_gauge(0, 10, 200, 20, 75, 75, 1, false, false, nullptr, true);
    const std::vector<hud_call> triangles = recorder.of(hud_op::shaded_triangle);
    // Two rectangles of two triangles each: 0 to 50 % and 50 to 75 %. On a gauge 200 wide they
    // meet at x 100 and end at x 150, with ramp entries 50 / 5 = 10 and 75 / 5 = 15 at those
    // places. Entry 10 is where ramp 1 turns from rising green to falling red, which a single
    // blend from end to end would miss.
    ASSERT_EQ(triangles.size(), 4u);
    EXPECT_EQ(triangles[0].at, (std::vector<int>{0, 10, 100, 10, 100, 20}));
    EXPECT_EQ(triangles[0].corner_colours[0], gauge_ramps[1][0]);
    EXPECT_EQ(triangles[0].corner_colours[1], gauge_ramps[1][10]);
    EXPECT_EQ(triangles[2].at, (std::vector<int>{100, 10, 150, 10, 150, 20}));
    EXPECT_EQ(triangles[2].corner_colours[1], gauge_ramps[1][15]);
    EXPECT_TRUE(recorder.texts().empty());
}

TEST(SegmentCharsTest, MasksOfTheCharacterTable)
{
    struct Case {
        char c;
        int mask;
    };
    // A mask of 0 means the character has no segments, as for D and lowercase letters. The byte
    // 0xC8 is negative where char is signed, so a lookup has to cope with it before indexing.
    const Case cases[] = {{'0', 0xF7}, {'1', 0x22}, {'7', 0x23}, {'A', 0x3F}, {'M', 0x3600}, {'N', 0xE00},
        {'T', 0x101}, {'D', 0}, {':', 0}, {'b', 0}, {'s', 0}, {' ', 0}, {'\xC8', 0}};
    for (const Case& c : cases)
        EXPECT_EQ(segment_mask(c.c), c.mask) << c.c;
    EXPECT_EQ(segment_mask('8'), segment_mask('B'));
    // S carries a bit that draws nothing: it looks like 5.
    EXPECT_EQ(segment_mask('S') & 0x7FFF & ~0x80, segment_mask('5'));
}

TEST(SegmentCharsTest, CellDrawsShadowThenAmber)
{
    HudRecorder recorder;
    segment_char_draw(20, 30, 8, 6, 1, '1');
    const std::vector<hud_call> triangles = recorder.of(hud_op::triangle);
    // Two bars of four triangles, shadow pass then lit pass.
    ASSERT_EQ(triangles.size(), 16u);
    // The mask of '1' is 0x22, two bits and so two bars. The shadow has to come first, or it would
    // cover the lit bars.
    EXPECT_TRUE(std::all_of(triangles.begin(), triangles.begin() + 8,
        [](const hud_call& c) { return c.colour == 0xFF000000u; }));
    EXPECT_TRUE(std::all_of(triangles.begin() + 8, triangles.end(),
        [](const hud_call& c) { return c.colour == 0xFFFFC000u; }));
    // The upper right bar's tip, one pixel down and right in the shadow.
    EXPECT_EQ(triangles[0].at[0], 29);
    EXPECT_EQ(triangles[0].at[1], 33);
    EXPECT_EQ(triangles[8].at[0], 28);
    EXPECT_EQ(triangles[8].at[1], 32);

    recorder.clear();
    segment_char_draw(20, 30, 8, 6, 1, 'b');
    // With an empty mask not even the shadow is drawn.
    EXPECT_TRUE(recorder.of(hud_op::triangle).empty());
    recorder.clear();
    segment_char_draw(20, 30, 8, 6, 1, '8');
    const std::vector<hud_call> eight = recorder.of(hud_op::triangle);
    recorder.clear();
    segment_char_draw(20, 30, 8, 6, 1, 'B');
    EXPECT_EQ(recorder.of(hud_op::triangle).size(), eight.size());
}

}  // namespace
