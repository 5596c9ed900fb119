/*
 * Drives the popup lists with scripted mouse moves and checks the index they return. The fixture
 * gives the menu corners a fixed size, from which rowY() and columnX() work out where a row or
 * column must be on screen. ui_listbox() takes an array of texts and spreads it over columns,
 * while ui_listbox_vector() scrolls between two arrow rows and can open nested lists. The script
 * has to be set before the call, because the call returns only with its result.
 */
#include <string>
#include <vector>

#include "frontend/popup_lists.h"
#include "ui_fixture.h"

namespace frontend_test {
namespace {

// Corners 8 pixels high and texts 14 high: rows of 16 start 8 below the list's top.
class PopupListTest : public UiTest {
protected:
    static constexpr int corner = 8;
    static constexpr int row = 16;
    static constexpr int width = 100;

    PopupListTest()
    {
        // The row positions depend on these global sizes, so they are set before a list opens and
        // emptied again afterwards.
        for (ui_bitmap& b : menu_corner_bitmaps)
            b = {corner, corner, 1, 0};
    }
    ~PopupListTest() override
    {
        for (ui_bitmap& b : menu_corner_bitmaps)
            b = {};
    }

    // Rests on the point, clicks and lets go.
    void clickAt(int x, int y) { window.script({{100, x, y, 0}, {40, x, y, 1}, {1, x, y, 0}}); }
    // Aims 3 pixels into the row, clear of its edge.
    static int rowY(int top, int r) { return top + corner + r * row + 3; }
    // Columns are one pixel further apart than their width.
    static int columnX(int left, int c) { return left + c * (width + 1) + 5; }
};

TEST_F(PopupListTest, TallListSpreadsOverColumnsAndIsHitByColumnAndRow)
{
    std::vector<std::string> names;
    for (int i = 0; i < 60; ++i)
        names.push_back("text " + std::to_string(i));
    std::vector<const char*> texts;
    for (const std::string& n : names)
        texts.push_back(n.c_str());
    // (768 - 100 - 4 x 8) / 16 = 39 rows to a column: text 45 is row 6 of the second column.
    clickAt(columnX(200, 1), rowY(100, 6));
    // Index 45 is 39 + 6. Text 59 is then row 20 of the second column, at x 311 and y 428, with
    // the text set 10 pixels in.
    EXPECT_EQ(ui_listbox(texts.data(), 60, 100, 200, 0, width), 45);
    const Text* const last = gfx.lastText("text 59");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->x, 200 + width + 1 + 10);
    EXPECT_EQ(last->y, 100 + corner + 20 * row);
}

TEST_F(PopupListTest, EmptyTextsAreSkippedAndIndexesKept)
{
    const char* const texts[] = {"alpha", "", nullptr, "delta", "echo"};
    clickAt(columnX(300, 0), rowY(100, 1));
    // Only alpha, delta and echo take up rows, so row 1 is delta. The result is its index in the
    // array, 3, not its row.
    EXPECT_EQ(ui_listbox(texts, 5, 100, 300, 0, width), 3);
    EXPECT_EQ(gfx.lastText(""), nullptr);
}

TEST_F(PopupListTest, ListNearTheBottomKeepsOneRowToAColumn)
{
    const char* const texts[] = {"one", "two", "three"};
    // 768 - 760 - 32 is negative, so no row would fit. The list must still give one row to each
    // column, which puts "three" in the third.
    clickAt(columnX(300, 2), rowY(760, 0));
    EXPECT_EQ(ui_listbox(texts, 3, 760, 300, 0, width), 2);
}

TEST_F(PopupListTest, AnchoredLeftOpensBesideX)
{
    const char* const texts[] = {"one", "two"};
    // The list opens to the left of x 900, with its left edge at 900 - 102 = 798.
    clickAt(900 - (width + 2) + 5, rowY(100, 1));
    EXPECT_EQ(ui_listbox(texts, 2, 100, 900, 1, width), 1);
}

TEST_F(PopupListTest, LeavingTheListReturnsMinusOne)
{
    const char* const texts[] = {"one", "two"};
    // The mouse must first rest inside the list; moving out then closes it without a click.
    window.script({{100, columnX(300, 0), rowY(100, 0), 0}, {1, 10, 10, 0}});
    EXPECT_EQ(ui_listbox(texts, 2, 100, 300, 0, width), -1);
}

TEST_F(PopupListTest, NothingToListReturnsMinusOne)
{
    const char* const texts[] = {"", nullptr};
    EXPECT_EQ(ui_listbox(texts, 2, 100, 300, 0, width), -1);
    std::vector<ui_list_entry> none;
    EXPECT_EQ(ui_listbox_vector(none, 5, 100, 300, 0, width), -1);
    std::vector<ui_list_entry> blank;
    // An entry with a null text counts as nothing to list, just like an empty vector.
    blank.emplace_back(nullptr);
    EXPECT_EQ(ui_listbox_vector(blank, 5, 100, 300, 0, width), -1);
}

TEST_F(PopupListTest, RestingOnTheDownArrowScrollsToTheLastPage)
{
    std::vector<ui_list_entry> entries;
    for (int i = 0; i < 20; ++i)
        entries.emplace_back(("entry " + std::to_string(i)).c_str());
    // Five entries between the arrow rows; the down arrow is row 6.
    const int x = columnX(300, 0);
    // Row 0 is the up arrow and rows 1 to 5 hold entries. Once scrolled to the end they show 15 to
    // 19, so a click on row 5 gives 19.
    window.script({{2000, x, rowY(100, 6), 0}, {100, x, rowY(100, 5), 0}, {40, x, rowY(100, 5), 1},
        {1, x, rowY(100, 5), 0}});
    EXPECT_EQ(ui_listbox_vector(entries, 5, 100, 300, 0, width), 19);
}

TEST_F(PopupListTest, NestedChoiceIsKeptInTheEntry)
{
    std::vector<ui_list_entry> entries;
    entries.emplace_back("plain");
    entries.emplace_back("parent");
    entries[1].has_children = 1;
    entries[1].children.emplace_back("child a");
    entries[1].children.emplace_back("child b");
    // The nested list opens at the parent's row, 10 pixels right of the outer list.
    const int parent_y = rowY(100, 2);
    const int nested_top = 100 + corner + 2 * row;
    const int child_x = 300 + width + 10 + 5;
    // Resting on the parent opens the nested list, whose row 2 is "child b" for the same reason.
    window.script({{2, columnX(300, 0), parent_y, 0}, {100, child_x, rowY(nested_top, 2), 0},
        {40, child_x, rowY(nested_top, 2), 1}, {1, child_x, rowY(nested_top, 2), 0}});
    // The return value is the parent's index; the child's own index is left in chosen.
    EXPECT_EQ(ui_listbox_vector(entries, 5, 100, 300, 0, width), 1);
    EXPECT_EQ(entries[1].chosen, 1);
}

}  // namespace
}  // namespace frontend_test
