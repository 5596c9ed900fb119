// The outlines of the three displays and their page tabs, by the kind of vehicle the player is in.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/object_types.h"
#include "hud/display_frames.h"
#include "hud/hud_panels.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "support/hud_recorder.h"
#include "support/object_kit.h"
#include "support/screen_size.h"

namespace {

using test_support::hud_op;

constexpr int frames_test_slot = 2;
// The tabs share one picture and show their state by colour alone, so these two values are how the
// tests recognise the current page.
constexpr uint32_t frames_test_lit = 0xFFFFFF3F;
constexpr uint32_t frames_test_unlit = 0xFF3F3FFF;

enum class frames_kind { fighter, command_craft, atv };

class DisplayFramesTest : public testing::Test {
protected:
    // The order matters: the types and slots must exist before player_craft can point at a slot
    // and the slot at its type. The type is plain cargo, since the vehicle kind is set on the
    // craft's control by be().
    void SetUp() override
    {
        objects.types({test_support::object_type("NONE.3D", OBJTYPE_CARGO, 0)});
        objects.craft_slots();
        player_craft = &craft_slots[frames_test_slot];
        player_craft->flags = DYN_FLAG_LIVE;
        player_craft->objdef = &object_types[0];
    }

    void TearDown() override { player_craft = nullptr; }

    // Looks the control up from player_craft on each call, so that pointer must be set and must
    // have a control.
    craft_control& control() { return *craft_control_of(player_craft); }

    // Writes all three flags, so a test can change kind between cases without the previous one
    // staying on.
    void be(frames_kind kind)
    {
        control().is_fighter = kind == frames_kind::fighter;
        control().is_command_craft = kind == frames_kind::command_craft;
        control().is_atv = kind == frames_kind::atv;
    }

    // The flag names do not follow the display numbers: mfd_toggle_a shows the third display and
    // mfd_toggle_b the first.
    void show_all()
    {
        control().mfd_toggle_a = 1;
        control().mfd2_on = 1;
        control().mfd_toggle_b = 1;
    }

    // The top edges of the tabs drawn, in drawing order, and which was lit.
    std::vector<int> tab_tops() const
    {
        std::vector<int> tops;
        for (const test_support::hud_call& call : recorder.of(hud_op::bitmap))
            tops.push_back(call.at[1]);
        return tops;
    }

    std::vector<int> lit_tab_tops() const
    {
        std::vector<int> tops;
        // Same walk as tab_tops(), but keeps only the tabs in the lit colour, so the result has
        // one entry for each display with a current page.
        for (const test_support::hud_call& call : recorder.of(hud_op::bitmap)) {
            if (call.colour == frames_test_lit)
                tops.push_back(call.at[1]);
        }
        return tops;
    }

    // At 640 by 480 the layout is not scaled, so the expected numbers are layout coordinates.
    test_support::ScreenSizeScope screen{640, 480};
    test_support::ObjectKit objects;
    test_support::HudRecorder recorder;
};

// Each outline is a closed path of 16 lines; the strip's end depends on the vehicle.
TEST_F(DisplayFramesTest, EachOutlineEndsItsTabStripWhereTheVehicleKindPutsIt)
{
    struct Case {
        frames_kind kind;
        void (*draw)(int, int, int, int);
        int strip_end[4];  // the line from the strip's last corner into its end
    };
    // The strips grow with their tabs, which are 14 apart. The second display's strip ends at 475
    // instead of 461 for a command craft, one tab more; the first display's at 466 instead of 438,
    // two more. The third display's starts 12 lower for an ATV, which has no tab at 351.
    const Case cases[] = {
        {frames_kind::fighter, mfd3_frame_draw, {200, 351, 201, 350}},
        {frames_kind::atv, mfd3_frame_draw, {200, 363, 201, 362}},
        {frames_kind::command_craft, mfd2_frame_draw, {198, 475, 199, 474}},
        {frames_kind::fighter, mfd2_frame_draw, {198, 461, 199, 460}},
        {frames_kind::command_craft, mfd1_frame_draw, {441, 466, 440, 465}},
        {frames_kind::atv, mfd1_frame_draw, {441, 438, 440, 437}},
    };
    for (const Case& c : cases) {
        recorder.clear();
        be(c.kind);
        // 255, 169 and 42 are FF, A9 and 2A in the pen colour checked below. The 99 leaves no
        // trace there: alpha is FF.
        c.draw(255, 169, 42, 99);
        const std::vector<test_support::hud_call> lines = recorder.of(hud_op::line);
        // Stops the test on a wrong count, so front() and back() are not called on an empty list.
        ASSERT_EQ(lines.size(), 16u);
        EXPECT_TRUE(recorder.hasLine(c.strip_end[0], c.strip_end[1], c.strip_end[2], c.strip_end[3]))
            << static_cast<int>(c.kind) << " " << c.strip_end[0];
        // Closed: the last line ends where the first begins.
        EXPECT_EQ(lines.back().at[2], lines.front().at[0]);
        EXPECT_EQ(lines.back().at[3], lines.front().at[1]);
        for (const test_support::hud_call& line : lines)
            EXPECT_EQ(line.pen.argb, 0xFFFFA92Au);
    }
}

TEST_F(DisplayFramesTest, TheMainDrawsFrameIsPickedByItsFocusValue)
{
    be(frames_kind::fighter);
    struct Case {
        int focus_value;
        int first_line[4];
    };
    // Focus values 1 and 2 begin at x 198 and 441, the columns where the strips of the second and
    // first displays end above; 0 is left for the third.
    for (const Case c : {Case{0, {219, 345, 220, 344}}, Case{1, {198, 345, 197, 344}}, Case{2, {441, 345, 442, 344}}}) {
        recorder.clear();
        // The pen colour comes from the packed last argument here, not from the zeros in front.
        display_frame_draw(0, 0, 0, 0, c.focus_value, 0xFFA06A1A);
        ASSERT_EQ(recorder.of(hud_op::line).size(), 16u) << c.focus_value;
        EXPECT_EQ(recorder.of(hud_op::line)[0].at, (std::vector<int>{c.first_line[0], c.first_line[1], c.first_line[2], c.first_line[3]}));
        EXPECT_EQ(recorder.of(hud_op::line)[0].pen.argb, 0xFFA06A1Au);
    }
}

TEST_F(DisplayFramesTest, TabsFollowTheVehicleKindAndLightTheCurrentPage)
{
    struct Case {
        frames_kind kind;
        std::vector<int> tops;
    };
    // Tabs are drawn for the third display first, then the second, then the first, which is why
    // the tops jump back to 366 or 352 near the end of a row.
    const Case cases[] = {
        {frames_kind::fighter, {351, 363, 377, 391, 418, 432, 446, 366, 380, 394, 408, 422}},
        {frames_kind::atv, {363, 377, 391, 418, 432, 446, 366, 380, 394, 408, 422}},
        {frames_kind::command_craft,
            {351, 363, 377, 391, 418, 432, 446, 460, 352, 366, 380, 394, 408, 422, 436, 450}},
    };
    for (const Case& c : cases) {
        recorder.clear();
        be(c.kind);
        show_all();
        control().target_display_mode = 3;
        control().mfd2_page = 1;
        control().mfd1_page = 6;
        display_tabs_draw();
        EXPECT_EQ(tab_tops(), c.tops) << static_cast<int>(c.kind);
        // The command craft's strip starts at 352 and holds page 6 at 352 + 6 * 14 = 436. The
        // shorter strip of the other vehicles leaves pages out, so there the same page sits at
        // 408.
        const int first_display_page_6 = c.kind == frames_kind::command_craft ? 436 : 408;
        EXPECT_EQ(lit_tab_tops(), (std::vector<int>{391, 432, first_display_page_6})) << static_cast<int>(c.kind);
        for (const test_support::hud_call& tab : recorder.of(hud_op::bitmap)) {
            EXPECT_TRUE(tab.colour == frames_test_lit || tab.colour == frames_test_unlit);
            EXPECT_EQ(tab.mode, 3);
        }
    }
}

TEST_F(DisplayFramesTest, AHiddenDisplayGetsNoTabs)
{
    be(frames_kind::fighter);
    show_all();
    // Only the third display stays on, so its four tabs are all that is drawn.
    control().mfd2_on = 0;
    control().mfd_toggle_b = 0;
    display_tabs_draw();
    EXPECT_EQ(tab_tops(), (std::vector<int>{351, 363, 377, 391}));
    // The tabs' texels: the third display's page 2 cell, placed in its strip.
    const test_support::hud_call first = recorder.of(hud_op::bitmap)[0];
    // The box is left, top, right and bottom: 19 wide and 10 high, starting one pixel inside the
    // strip's edge at 200.
    EXPECT_EQ(first.at, (std::vector<int>{201, 351, 220, 361}));
    EXPECT_EQ(first.source, (std::vector<float>{136, 148, 98, 125}));
}

}  // namespace
