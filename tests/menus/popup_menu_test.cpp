/*
 * Opens popup menus from bar-separated texts and checks how they are parsed, laid out, drawn and
 * operated. MenuFrames::open turns a text into a Menu of items, frames fed with a pointer position
 * and button state drive it, and MenuFrames::choices returns the entry numbers that were reported.
 * Open menus form a chain from open_menus to front_menu and hold one pause between them. This
 * state is global, so a test that opens several unrelated menus closes each before the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/popup_menu.h"
#include "support/menu_frames.h"
#include "world/command_state.h"

using test_support::MenuFrames;

namespace {

struct ParsedRow {
    int kind;
    const char* text;
    int number;
    int marks;  // 1 submenu, 2 checked, 4 checkbox
};

// Packs the three flags into one number, so a ticked check box gives 2 + 4 = 6.
int popup_test_marks(const MenuItem& item)
{
    return (item.submenu != 0 ? 1 : 0) | (item.checked != 0 ? 2 : 0) | (item.checkbox != 0 ? 4 : 0);
}

int popup_test_mid_x(const MenuItem& item)
{
    return (item.x1 + item.x2) / 2;
}

int popup_test_mid_y(const MenuItem& item)
{
    return (item.y1 + item.y2) / 2;
}

class PopupMenu : public ::testing::Test {
protected:
    // The screen is 640 wide, which puts the middle that decides the cascade side at 320.
    MenuFrames frames{640, 480};

    // Clicks the row (a release, then a fresh press on it).
    void choose(const MenuItem& item) { frames.click(popup_test_mid_x(item), popup_test_mid_y(item)); }
};

TEST_F(PopupMenu, MenuTextsParseIntoTitleSeparatorsAndNumberedEntries)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<ParsedRow> rows;
    };
    // The ~ makes the entry a check box and the * ticks it. The text is cut at the ~, so the space
    // before it stays.
    const std::string checked = "T|Disable Collision Detect ~*";
    // Numbers count text entries alone: Create is 3 and Switch To, past a separator, is 4.
    // Literals are split after some \x escapes because a following letter such as b or E would be
    // read as another hex digit. A colour prefix is three characters, and when no text follows
    // them they are kept as ordinary text.
    const Case cases[] = {
        {"diagnostic menu",
         "Diagnostic Menu|-|Modify Self @|Modify Target @|Create @|-|Switch To @|-|Kill Alter Ego|Destroy Alter Ego Asset",
         {{menu_item_title, "DIAGNOSTIC MENU", 0, 0}, {menu_item_separator, "", 0, 0},
          {menu_item_text, "MODIFY SELF ", 1, 1}, {menu_item_text, "MODIFY TARGET ", 2, 1},
          {menu_item_text, "CREATE ", 3, 1}, {menu_item_separator, "", 0, 0}, {menu_item_text, "SWITCH TO ", 4, 1},
          {menu_item_separator, "", 0, 0}, {menu_item_text, "KILL ALTER EGO", 5, 0},
          {menu_item_text, "DESTROY ALTER EGO ASSET", 6, 0}}},
        {"a leading separator leaves the title to the next field",
         "-|Title|A",
         {{menu_item_separator, "", 0, 0}, {menu_item_title, "TITLE", 0, 0}, {menu_item_text, "A", 1, 0}}},
        {"0xDD splits once no bar is left", "T|a\xDD" "b",
         {{menu_item_title, "T", 0, 0}, {menu_item_text, "A", 1, 0}, {menu_item_text, "B", 2, 0}}},
        {"0xDD stays while a bar follows", "T\xDDX|b",
         {{menu_item_title, "T\xDDX", 0, 0}, {menu_item_text, "B", 1, 0}}},
        {"check box ticked", checked,
         {{menu_item_title, "T", 0, 0}, {menu_item_text, "DISABLE COLLISION DETECT ", 1, 6}}},
        {"check box clear", "T|Off ~", {{menu_item_title, "T", 0, 0}, {menu_item_text, "OFF ", 1, 4}}},
        {"everything after the first mark goes", "T|Go @ now*",
         {{menu_item_title, "T", 0, 0}, {menu_item_text, "GO ", 1, 1}}},
        {"colour prefix", "T|\x1b" "c\x05" "Enemy",
         {{menu_item_title, "T", 0, 0}, {menu_item_text, "ENEMY", 1, 0}}},
        {"colour prefix too short stays text", "T|\x1b" "cE",
         {{menu_item_title, "T", 0, 0}, {menu_item_text, "\x1b" "CE", 1, 0}}},
    };
    for (const Case& c : cases) {
        Menu* const menu = MenuFrames::open(c.text.c_str(), 100, 300);
        // An assertion, because the loop below indexes the items by the expected row count.
        ASSERT_EQ(menu->count, static_cast<int>(c.rows.size())) << c.name;
        for (size_t i = 0; i < c.rows.size(); ++i) {
            const MenuItem& item = menu->items[i];
            EXPECT_EQ(item.kind, c.rows[i].kind) << c.name << " row " << i;
            EXPECT_EQ(item.text, c.rows[i].text) << c.name << " row " << i;
            EXPECT_EQ(item.number, c.rows[i].number) << c.name << " row " << i;
            EXPECT_EQ(popup_test_marks(item), c.rows[i].marks) << c.name << " row " << i;
        }
        menu_close_all();
    }
}

TEST_F(PopupMenu, ColourPrefixIsKeptAndRawTextsKeepTheirMarks)
{
    Menu* const menu = MenuFrames::open("T|\x1b" "c\x05" "Enemy|Plain", 100, 300);
    EXPECT_EQ(menu->items[1].colour, 5);
    EXPECT_EQ(menu->items[2].colour, menu_item_default_colour);

    // The last argument takes the text raw: marks stay in it and set no flags, though it is still
    // put in upper case.
    const MenuItem* const raw = menu_add_item(menu, menu_item_text, "Modify Self @ ~*", 9, true);
    EXPECT_EQ(raw->text, "MODIFY SELF @ ~*");
    EXPECT_EQ(popup_test_marks(*raw), 0);
}

TEST_F(PopupMenu, TabsSplitAnEntryIntoColumnsCutAtTheirOwnMarks)
{
    Menu* const menu = MenuFrames::open("T|FC1\tReady@|Long name\tX", 100, 300);
    const MenuItem& first = menu->items[1];
    ASSERT_EQ(first.column_count(), 2);
    EXPECT_EQ(first.columns[0], "FC1");
    EXPECT_EQ(first.columns[1], "READY");
    // The mark in the second column is cut from that column but sets the flag for the whole entry.
    EXPECT_EQ(first.submenu, 1);
    // Each column starts past the widest text of the one before it (6 pixels a character, 8 apart).
    constexpr int px = test_support::HudRecorder::text_pixels;
    // The widest texts are "LONG NAME" with 9 characters and "READY" with 5, so the offsets are 6,
    // then 6 + 54 + 8 = 68, then 68 + 30 + 8 = 106.
    EXPECT_EQ(menu->column_offsets, (std::vector<int32_t>{6, 6 + 9 * px + 8, 6 + 9 * px + 8 + 5 * px + 8}));
}

TEST_F(PopupMenu, ANameWithMenuSyntaxStaysOneEntry)
{
    std::string text = "Crew|";
    // Each character with a meaning in menu texts becomes a space. The four after Smith therefore
    // give the four trailing spaces expected below, and the bar inside the name no longer splits
    // the entry.
    menu_append_name(text, "Jo|hn @Smith*~\t\xDD");
    text += "|Next";
    Menu* const menu = MenuFrames::open(text.c_str(), 100, 300);
    ASSERT_EQ(menu->count, 3);
    EXPECT_EQ(menu->items[1].text, "JO HN  SMITH    ");
    EXPECT_EQ(popup_test_marks(menu->items[1]), 0);
    EXPECT_EQ(menu->items[2].number, 2);
}

TEST_F(PopupMenu, TheLastDiagnosticEntryReportsSix)
{
    Menu* const menu = MenuFrames::open(
        "Diagnostic Menu|-|Modify Self @|Modify Target @|Create @|-|Switch To @|-|Kill Alter Ego|Destroy Alter Ego Asset",
        100, 300);
    // Row 9 is the tenth row. The title and three separators take no number, which leaves 10 - 4 =
    // 6.
    choose(menu->items[9]);
    EXPECT_EQ(MenuFrames::choices(), std::vector<int>{6});
}

TEST_F(PopupMenu, ThePressThatOpensAMenuNeverChoosesAndAChoiceNeedsARelease)
{
    // The button is down when the menu opens, and stays down over an entry.
    frames.frame(100, 300, true);
    Menu* const menu = MenuFrames::open("T|A|B|C", 100, 300);
    const MenuItem& b = menu->items[2];
    frames.frame(popup_test_mid_x(b), popup_test_mid_y(b), true);
    // A second held frame over the entry still does not count, since the button has not been up
    // since the menu opened.
    frames.frame(popup_test_mid_x(b), popup_test_mid_y(b), true);
    EXPECT_TRUE(MenuFrames::choices().empty());
    // Released elsewhere in the menu, then pressed on B: chosen on the press.
    frames.frame(popup_test_mid_x(b), popup_test_mid_y(menu->items[0]), false);
    frames.frame(popup_test_mid_x(b), popup_test_mid_y(b), true);
    EXPECT_EQ(MenuFrames::choices(), std::vector<int>{2});
    // Holding on afterwards chooses nothing more.
    frames.frame(popup_test_mid_x(b), popup_test_mid_y(b), true);
    EXPECT_EQ(MenuFrames::choices(), std::vector<int>{2});
}

TEST_F(PopupMenu, AChainPausesOnceAndAPressOutsideClosesIt)
{
    // The count is compared with its value before opening, so the test does not depend on what it
    // was.
    const uint32_t before = pause_count;
    Menu* const root = MenuFrames::open("T|Open|B", 100, 300);
    EXPECT_EQ(pause_count, before + 1);
    choose(root->items[1]);
    ASSERT_NE(root->child, nullptr);
    EXPECT_EQ(front_menu, root->child);
    // The sub menu joins the chain without a pause of its own, so closing the chain gives back
    // exactly one.
    EXPECT_EQ(pause_count, before + 1);

    // With the button up, a pointer outside leaves the chain open. It takes the press in the next
    // frame to close it.
    frames.frame(630, 5, false);
    EXPECT_NE(open_menus, nullptr);
    frames.frame(630, 5, true);
    EXPECT_EQ(open_menus, nullptr);
    EXPECT_EQ(front_menu, nullptr);
    EXPECT_EQ(pause_count, before);
}

TEST_F(PopupMenu, APressOnACollapsedAncestorClosesItsSubMenus)
{
    // Gives the sub menu an "Open" entry too, so a third level can be opened. The text is static
    // and is set back at the end for the tests that follow.
    MenuFrames::sub_menu_text = "Sub|Open|Two";
    Menu* const root = MenuFrames::open("T|Open|B", 100, 300);
    choose(root->items[1]);
    Menu* const middle = root->child;
    ASSERT_NE(middle, nullptr);
    choose(middle->items[1]);
    ASSERT_NE(middle->child, nullptr);
    // Moving the pointer away from the chain with the button up collapses both ancestors of the
    // front menu.
    frames.frame(5, 5, false);
    EXPECT_EQ(root->collapsed, 1);
    EXPECT_EQ(middle->collapsed, 1);

    // Aims at the centre of the box that the collapsed root occupies, given by cx1 to cy2 and not
    // by its full size.
    frames.frame((root->cx1 + root->cx2) / 2, (root->cy1 + root->cy2) / 2, true);
    EXPECT_EQ(open_menus, root);
    EXPECT_EQ(root->child, nullptr);
    EXPECT_EQ(root->collapsed, 0);
    EXPECT_EQ(front_menu, root);
    EXPECT_EQ(pause_count, 1u);
    MenuFrames::sub_menu_text = "Sub|One|Two";
}

TEST_F(PopupMenu, SortedEntriesReportTheirNumbers)
{
    // The last argument sorts the entries with their digits taken as numbers, since plain text
    // order would put FC-10 before FC-2.
    Menu* const menu = MenuFrames::open("Craft|FC-10|FC-2|FC-1", 100, 300, true);
    ASSERT_EQ(menu->count, 4);
    EXPECT_EQ(menu->items[1].text, "FC-1");
    EXPECT_EQ(menu->items[2].text, "FC-2");
    EXPECT_EQ(menu->items[3].text, "FC-10");
    choose(menu->items[1]);
    choose(menu->items[3]);
    // Sorting moves the rows but keeps their numbers: FC-1 was written third and reports 3, FC-10
    // was written first and reports 1.
    EXPECT_EQ(MenuFrames::choices(), (std::vector<int>{3, 1}));
}

TEST_F(PopupMenu, AMenuLeftOfTheMiddleCascadesRightAndKeepsItsAnchorAtTheLowerLeft)
{
    Menu* const menu = MenuFrames::open("T|A|B", 100, 300);
    EXPECT_EQ(menu_cascade_right, 1);
    // The menu starts one pixel beside the anchor: 100 + 1 on the left half, and 500 - 1 for the
    // right edge on the other half.
    EXPECT_EQ(menu->x1, 101);
    EXPECT_EQ(menu->y2, 300);
    menu_close_all();

    Menu* const left = MenuFrames::open("T|A|B", 500, 300);
    EXPECT_EQ(menu_cascade_right, 0);
    EXPECT_EQ(left->x2, 499);
    EXPECT_EQ(left->y2, 300);
}

// A target list's rows carry their contact's colour; other rows keep the menus' own colours.
TEST_F(PopupMenu, AnEntryWithAColourOfItsOwnIsDrawnInIt)
{
    struct Case {
        const char* name;
        std::string text;
        // A row with tabs is drawn as several texts, and its colour has to reach each of them.
        std::vector<const char*> shown;
        uint32_t colour;
    };
    const Case cases[] = {
        {"title", "Targets|Plain", {"TARGETS"}, 15},
        {"plain entry", "Targets|Plain", {"PLAIN"}, 10},
        {"coloured entry", "Targets|\x1b" "c\x4f" "Enemy", {"ENEMY"}, 0x4F},
        {"coloured table row", "Targets|\x1b" "c\x0e" "Vega\tRAI\tFC-2", {"VEGA", "RAI", "FC-2"}, 0x0E},
    };
    for (const Case& c : cases) {
        Menu* const menu = MenuFrames::open(c.text.c_str(), 100, 300);
        // Drops what was drawn before, so the lookups below find this menu's texts and not those
        // of an earlier case.
        frames.canvas.clear();
        menu_draw(menu);
        for (const char* shown : c.shown) {
            const test_support::hud_call* const text = frames.canvas.text(shown);
            ASSERT_NE(text, nullptr) << c.name << ": " << shown;
            EXPECT_EQ(text->colour, c.colour) << c.name << ": " << shown;
        }
        menu_close_all();
    }
}

}  // namespace
