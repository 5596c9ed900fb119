/*
 * Runs menu frames against a recording canvas and checks what the driver, the hint line and the
 * contact picking leave behind. Most tests place the pointer by running a frame, set the hot bar
 * or contact globals by hand, call one function and read the drawn texts or the changed globals.
 * The order matters: the frame that moves the pointer also touches the hint state, so timer and
 * hint row are set after it. The last test works on the check marks of a menu's items and needs no
 * pointer.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "core/frame_clock.h"
#include "menus/hotbar.h"
#include "menus/menu_hints.h"
#include "menus/menu_service.h"
#include "menus/popup_menu.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "support/menu_frames.h"
#include "world/command_state.h"
#include "world/contact_list.h"

using test_support::hud_op;
using test_support::MenuFrames;

namespace {

constexpr int driver_test_align_right = 0x106;
constexpr int driver_test_align_left = 0x102;

class MenuDriver : public ::testing::Test {
protected:
    // The contact count starts at 0, an empty but valid list, because add_contact uses the count
    // as its index.
    void SetUp() override
    {
        contact_count = 0;
        hotbar_info_text[0] = '\0';
        hotbar_hint_row = nullptr;
        // The pointer starts where no test puts it, so the first point_at always moves it.
        hotbar_last_mouse_x = hotbar_last_mouse_y = -1;
        hotbar_tooltip_timer = 0;
    }
    // The craft and contacts the tests point at are partly locals, so the list is emptied and the
    // player craft is unhooked before the next test.
    void TearDown() override
    {
        contact_count = 0;
        hotbar_hint_row = nullptr;
        hotbar_info_text[0] = '\0';
        player_craft = nullptr;
    }

    // The pointer at (x, y) for the hint line, as the driver leaves it.
    void point_at(int x, int y)
    {
        // The frame runs with the button up, so it presses nothing. The canvas is cleared
        // afterwards so that only what the test draws itself is counted.
        frames.frame(x, y, false);
        frames.canvas.clear();
    }

    // Appends at contact_count, which must not be negative here: a test that sets it to -1 has to
    // reset it first. Positions are narrowed to 16 bits.
    void add_contact(dynamic* object, int x, int y, uint16_t colour = 4)
    {
        contact_record& contact = contact_list[contact_count++];
        contact.object = object;
        contact.screen_x = static_cast<int16_t>(x);
        contact.screen_y = static_cast<int16_t>(y);
        contact.colour = colour;
    }

    MenuFrames frames{640, 480};
    hotbar_button row{hotbar_kind_plain, 41, 0, 238, 30, 12, 0, "SHIELDS"};
    // A row of the target panel kind makes the hint list the contacts under the pointer, where a
    // plain row shows its own text.
    hotbar_button target_panel{hotbar_kind_target_panel, 200, 0, 0, 0, 0, 0, "TARGET"};
};

TEST_F(MenuDriver, TheDriverClearsZoomBackAndShowsTheInformationPanelOnce)
{
    menu_zoom_back = 1;
    Menu* const panel = new Menu;
    menu_add_item(panel, menu_item_title, "Fighter 3");
    menu_layout_vertical(panel, 100, 100, 479);
    // The panel is handed over through this pointer and is good for a single frame: the driver
    // draws it and sets the pointer to null, so the second frame draws nothing.
    one_frame_menu = panel;
    frames.frame(50, 50, false);
    EXPECT_EQ(menu_zoom_back, 0);
    EXPECT_EQ(one_frame_menu, nullptr);
    EXPECT_NE(frames.canvas.text("FIGHTER 3"), nullptr);
    frames.canvas.clear();
    frames.frame(50, 50, false);
    EXPECT_EQ(frames.canvas.text("FIGHTER 3"), nullptr);
    // Unlike an opened menu, the panel must not hold the game.
    EXPECT_EQ(pause_count, 0u);
}

TEST_F(MenuDriver, AContactCountsAsUnderThePointerWithinTwoPixels)
{
    point_at(100, 100);
    struct Case {
        int x;
        int y;
        bool under;
    };
    // The limit applies to each axis by itself: (98, 102) is two off on both and still counts,
    // while (97, 100) is three off on one and does not.
    const Case cases[] = {{98, 102, true}, {102, 98, true}, {97, 100, false}, {100, 103, false}, {100, 100, true}};
    for (const Case& c : cases) {
        contact_count = 0;
        add_contact(nullptr, c.x, c.y);
        EXPECT_EQ(contact_under_pointer(-1), c.under ? 0 : -1) << c.x << "," << c.y;
    }
    // A list waiting for its rebuild has no contacts to offer, and its count must not be taken as
    // a size.
    contact_count = -1;
    EXPECT_EQ(contact_under_pointer(-1), -1);
}

TEST_F(MenuDriver, AnInformationTextIsDrawnAloneAndTheRowHintWaits)
{
    point_at(100, 100);
    hotbar_tooltip_timer = 0;  // the pointer has rested, so the row hint is due
    std::strcpy(hotbar_info_text, "NO POWER");
    hotbar_info_x = 300;
    hotbar_info_y = 200;
    // The upper 16 bits are the background and the lower ones the text colour: 0x40000 gives
    // background 4 and colour 0.
    hotbar_info_colour = 0x40000;
    hotbar_hint_row = &row;
    menu_hint_draw();
    ASSERT_EQ(frames.canvas.texts(), std::vector<std::string>{"NO POWER"});
    const test_support::hud_call& shown = *frames.canvas.text("NO POWER");
    EXPECT_EQ(shown.align, driver_test_align_right);
    EXPECT_EQ(shown.colour, 0u);
    EXPECT_EQ(shown.background, 4u);
    EXPECT_EQ(hotbar_info_text[0], '\0');
    // The information text is used up by being drawn, but the row hint stays pending and appears
    // on the next call.
    EXPECT_EQ(hotbar_hint_row, &row);

    frames.canvas.clear();
    menu_hint_draw();
    EXPECT_EQ(frames.canvas.texts(), std::vector<std::string>{"SHIELDS"});
    EXPECT_EQ(hotbar_hint_row, nullptr);
}

TEST_F(MenuDriver, TheRowHintRunsTowardsTheMiddleOfTheScreen)
{
    struct Case {
        int x;
        int align;
    };
    // The middle of the 640 pixel screen is 320, which still counts as the left half; 321 is the
    // first position to turn the text round.
    const Case cases[] = {{100, driver_test_align_left}, {320, driver_test_align_left}, {321, driver_test_align_right}};
    for (const Case& c : cases) {
        point_at(c.x, 200);
        hotbar_tooltip_timer = 0;
        hotbar_hint_row = &row;
        menu_hint_draw();
        const test_support::hud_call* const hint = frames.canvas.text("SHIELDS");
        ASSERT_NE(hint, nullptr) << c.x;
        EXPECT_EQ(hint->align, c.align) << c.x;
        EXPECT_EQ(hint->background, 15u) << c.x;
    }
    // The row is set just as above, so the timer alone holds the hint back.
    point_at(100, 200);
    hotbar_tooltip_timer = 20;
    hotbar_hint_row = &row;
    menu_hint_draw();
    EXPECT_TRUE(frames.canvas.texts().empty()) << "no tool-tip before the rest time";
}

TEST_F(MenuDriver, ContactsUnderThePointerAreListedUpwardsWithTheTrackedOneMarked)
{
    craft_slots_construct();
    craft_slots[1].slot = 1;
    player_craft = &craft_slots[1];
    std::array<dynamic, 3> stacked;
    for (dynamic& d : stacked)
        d.slot = -1;
    static_cast<craft_control&>(craft_slots[1]).target = &stacked[1];
    point_at(200, 200);
    for (dynamic& d : stacked)
        add_contact(&d, 201, 199, 9);
    hotbar_hint_row = &target_panel;
    blink_on = 0;
    menu_hint_draw();
    const std::vector<test_support::hud_call> texts = frames.canvas.of(hud_op::text);
    // Three contacts and one marker make four texts. Rows climb by 12 pixels from the pointer,
    // 200, 188, 176, and the marker shares the 188 of the tracked contact and is drawn just before
    // it.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].at[1], 200);
    EXPECT_EQ(texts[1].at[1], 188);
    EXPECT_EQ(texts[1].text, ">");
    EXPECT_EQ(texts[2].at[1], 188);
    EXPECT_EQ(texts[3].at[1], 176);
    EXPECT_EQ(texts[0].background, 9u);
    EXPECT_EQ(texts[0].colour, 0u);
    EXPECT_EQ(hotbar_hint_row, nullptr);
}

TEST_F(MenuDriver, RepeatedPicksStepBackwardsThroughAStack)
{
    craft_slots_construct();
    craft_slots[1].slot = 1;
    player_craft = &craft_slots[1];
    craft_control& control = craft_slots[1];
    std::array<dynamic, 3> stacked;
    for (dynamic& d : stacked)
        d.slot = -1;
    point_at(200, 200);
    for (dynamic& d : stacked)
        add_contact(&d, 200, 200);
    control.target = &stacked[0];
    // From target 0 the pick wraps to the last contact, then goes down: 2, 1, 0. Three picks
    // therefore visit the whole stack and end at the start.
    const dynamic* expected[] = {&stacked[2], &stacked[1], &stacked[0]};
    for (const dynamic* next : expected) {
        ASSERT_TRUE(target_cycle_under_pointer());
        EXPECT_EQ(control.target, next);
    }
    contact_count = 0;
    EXPECT_FALSE(target_cycle_under_pointer());
}

TEST_F(MenuDriver, CheckMarksFlipOnlyOnCheckBoxes)
{
    // In the menu text a tilde makes a check box and a star after it ticks the box. The items are
    // 0 for the title, 1 plain, 2 box, 3 ticked, 4 sub-menu.
    Menu* const menu = MenuFrames::open("T|Plain|Box ~|Ticked ~*|Sub @", 100, 300);
    menu->current = 1;
    menu_toggle_current_check(menu);
    EXPECT_EQ(menu->items[1].checked, 0);
    menu->current = 2;
    menu_toggle_current_check(menu);
    EXPECT_EQ(menu->items[2].checked, 1);
    menu_set_all_checks(menu, false);
    EXPECT_EQ(menu->items[2].checked, 0);
    EXPECT_EQ(menu->items[3].checked, 0);
    // Setting all marks must pass over the plain entry and the sub-menu entry, as toggling does.
    menu_set_all_checks(menu, true);
    EXPECT_EQ(menu->items[1].checked, 0);
    EXPECT_EQ(menu->items[3].checked, 1);
    EXPECT_EQ(menu->items[4].checked, 0);
}

}  // namespace
