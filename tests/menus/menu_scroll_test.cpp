/*
 * Drives a menu too long for the screen through its scroll bar: arrow boxes, held presses, the
 * track and the thumb. Each press is two frames at the same spot, first with the button up and
 * then down, because a press is the change between them. Expected positions come from the menu's
 * own layout fields, so the tests check proportions more than fixed pixels. The last test repeats
 * the sweep on screens only a few pixels high.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/frame_clock.h"
#include "menus/popup_menu.h"
#include "support/menu_frames.h"

using test_support::MenuFrames;

namespace {

constexpr int scroll_test_entries = 150;
// A row is height * 12 / 480 + 1 pixels, so 480 gives 12 + 1 = 13.
constexpr int scroll_test_row = 13;  // at 640 x 480

// The title and the separator come first and become the two header rows; E1 is therefore item 2.
std::string scroll_test_text(int entries)
{
    std::string text = "List|-";
    for (int i = 1; i <= entries; ++i)
        text += "|E" + std::to_string(i);
    return text;
}

class MenuScroll : public ::testing::Test {
protected:
    MenuFrames frames{640, 480};
    Menu* menu = nullptr;

    void SetUp() override { menu = MenuFrames::open(scroll_test_text(scroll_test_entries).c_str(), 100, 470); }

    int bar_x() const { return (menu->bar_x1 + menu->bar_x2) / 2; }
    // Whole rows only: the division drops any part of a row.
    int rows_scrolled() const { return menu->scroll_offset / scroll_test_row; }
    // The button stays down in every frame, so after the first one the elapsed frame_ms drives the
    // steps.
    void hold_down_box(int frames_held)
    {
        for (int i = 0; i < frames_held; ++i)
            frames.frame(bar_x(), (menu->down_y1 + menu->down_y2) / 2, true);
    }
};

TEST_F(MenuScroll, ALongMenuScrollsUnderAFixedHeaderWithAProportionalThumb)
{
    ASSERT_EQ(menu->scrolling, 1);
    // 479 / 13 leaves 36 whole rows; less the two header rows, 34 remain for the list.
    EXPECT_EQ(menu->max_rows, 36);  // the rows that fit in 479 pixels
    EXPECT_EQ(menu->header_rows, 2);
    EXPECT_EQ(menu->scroll_rows, scroll_test_entries);
    EXPECT_EQ(menu->visible_rows, 34);
    const int track = menu->down_y1 - menu->up_y2;
    // The thumb takes the share of the track that the visible rows take of the list, 34 of 150.
    EXPECT_EQ(menu->thumb_y2 - menu->thumb_y1, track * 34 / scroll_test_entries);
    EXPECT_EQ(menu->thumb_y1, menu->up_y2);

    const int title_y = menu->items[0].y1;
    const int first_y = menu->items[2].y1;
    frames.frame(bar_x(), menu->down_y2 - 1, false);
    frames.frame(bar_x(), menu->down_y2 - 1, true);
    EXPECT_EQ(rows_scrolled(), 1);
    EXPECT_EQ(menu->items[0].y1, title_y);
    EXPECT_EQ(menu->items[2].y1, first_y - scroll_test_row);
    EXPECT_GT(menu->thumb_y1, menu->up_y2);
}

TEST_F(MenuScroll, AHeldArrowStepsAtThePressAfter500MsThenEvery50Ms)
{
    // At 10 ms a frame, 49 more frames make 490 ms and must not step; the 50th reaches 500. After
    // that four frames make 40 ms, and the fifth completes the 50.
    frame_ms = 10;
    frames.frame(bar_x(), menu->down_y1 + 1, false);
    hold_down_box(1);
    EXPECT_EQ(rows_scrolled(), 1);
    hold_down_box(49);
    EXPECT_EQ(rows_scrolled(), 1);
    hold_down_box(1);
    EXPECT_EQ(rows_scrolled(), 2);
    hold_down_box(4);
    EXPECT_EQ(rows_scrolled(), 2);
    hold_down_box(1);
    EXPECT_EQ(rows_scrolled(), 3);
    // Let go and back up: the first step comes at once again.
    frames.frame(bar_x(), menu->up_y1 + 1, false);
    frames.frame(bar_x(), menu->up_y1 + 1, true);
    EXPECT_EQ(rows_scrolled(), 2);
}

TEST_F(MenuScroll, TheLastOfMoreThan99EntriesCanBeScrolledToAndChosen)
{
    for (int i = 0; i < 10; ++i) {
        // Just above the down box lies the track below the thumb, where a press moves by more than
        // a row. Ten presses must cover 150 - 34 = 116 rows, and any left over must stop at the
        // end.
        frames.frame(bar_x(), menu->down_y1 - 1, false);
        frames.frame(bar_x(), menu->down_y1 - 1, true);
    }
    EXPECT_EQ(rows_scrolled(), scroll_test_entries - 34);
    const MenuItem& last = menu->items[static_cast<size_t>(menu->count - 1)];
    EXPECT_EQ(last.text, "E150");
    EXPECT_LE(last.y2, menu->y2);
    EXPECT_EQ(menu->thumb_y2, menu->down_y1);
    frames.click((last.x1 + last.x2) / 2 - 10, (last.y1 + last.y2) / 2);
    EXPECT_EQ(MenuFrames::choices(), std::vector<int>{scroll_test_entries});
}

TEST_F(MenuScroll, DraggingTheThumbMovesTheListByItsShareOfTheTrack)
{
    // The thumb can travel only the track less its own length, and that distance stands for all
    // 116 hidden rows. Half of it scrolls about 58.
    const int free_track = (menu->down_y1 - menu->up_y2) - (menu->thumb_y2 - menu->thumb_y1);
    const int y = (menu->thumb_y1 + menu->thumb_y2) / 2;
    frames.frame(bar_x(), y, false);
    frames.frame(bar_x(), y, true);
    frames.frame(bar_x(), y + free_track / 2, true);
    EXPECT_EQ(rows_scrolled(), (free_track / 2) * (scroll_test_entries - 34) / free_track);
    // Pulling past the end of the track must stop at the last row.
    frames.frame(bar_x(), menu->down_y2, true);
    EXPECT_EQ(rows_scrolled(), scroll_test_entries - 34);
}

TEST(MenuScrollTiny, AScreenTooSmallForARowShowsOneAndNeverDividesByZero)
{
    for (const int height : {2, 4, 20, 40}) {
        MenuFrames frames(640, height);
        Menu* const menu = MenuFrames::open("T|-|A|B|C|D", 100, height / 2);
        // The sweep presses every row; a sub-menu from the first would collapse the list and the
        // next press beside it would close and free it, so here a choice only keeps it open.
        menu->handler = [](Menu* chosen, int) { return chosen; };
        EXPECT_GE(menu->max_rows, 1) << height;
        for (int y = menu->y1; y <= menu->y2; ++y) {
            // Without a scroll bar its coordinates mean nothing, so the sweep then goes down the
            // middle of the menu.
            const int x = menu->scrolling != 0 ? (menu->bar_x1 + menu->bar_x2) / 2 : (menu->x1 + menu->x2) / 2;
            frames.frame(x, y, false);
            frames.frame(x, y, true);
            // Moving 30 pixels with the button held turns the press into a drag, even past the
            // bottom of these screens.
            frames.frame(x, y + 30, true);
        }
        EXPECT_GE(menu->scroll_offset, 0) << height;
        // Heights 2, 4 and 20 give rows of 1 pixel, 40 gives 2.
        const int row = height * 12 / 480 + 1;
        EXPECT_LE(menu->scroll_offset, std::max(0, menu->scroll_rows - menu->visible_rows) * row) << height;
        menu_close_all();
    }
}

}  // namespace
