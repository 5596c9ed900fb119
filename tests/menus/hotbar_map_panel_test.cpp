/*
 * Drives the tactical map's hotbar panel by feeding button ids straight to hotbar_click, then
 * reads the result back from the global map state. Nearly all of that state is plain globals, so
 * the fixture puts the common ones at a known start before a test and clears them afterwards,
 * while a test that touches others resets those itself. Most tests walk a table of before and
 * after values. One test goes the other way and asks hotbar_row_at which row lies under a pointer
 * position.
 */
#include <gtest/gtest.h>

#include "core/region_table.h"
#include "draw/camera_view.h"
#include "menus/hotbar.h"
#include "menus/hotbar_actions.h"
#include "mission/save_file_globals.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/comm_messages.h"
#include "ship/screens.h"
#include "support/screen_size.h"
#include "world/command_state.h"
#include "world/tacops_state.h"
#include "world/waypoint_sets.h"

namespace {

// The player in the command craft, looking at the tactical map.
class HotbarMapPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The slots are constructed before their controls are set up, and player_craft may point
        // at slot 0 only after that. TearDown drops the pointer first and frees the controls last.
        craft_slots_construct();
        craft_slots_init_controls();
        player_craft = &craft_slots[0];
        view_mode = view_mode_tactical_map;
        tacops_panel_page = 0;
        tacops_flags = 0;
        tacops_exit_request = 0;
        pause_count = 0;
    }
    void TearDown() override
    {
        view_mode = 0;
        player_craft = nullptr;
        map_region = nullptr;
        tacops_panel_page = 0;
        tacops_flags = 0;
        tacops_exit_request = 0;
        pause_count = 0;
        craft_slots_free_controls();
    }

    // Only the id is filled in; the remaining fields are zero or null. What a press does therefore
    // depends on the id and the globals, not on where the button is drawn.
    static void press(int id) { hotbar_click(hotbar_button{0, id, 0, 0, 0, 0, 0, nullptr}); }
};

TEST_F(HotbarMapPanel, ThePanelButtonsStepThePagesAndTheMapsSwitches)
{
    struct Case {
        const char* what;
        int id;
        int32_t page_before;
        int32_t flags_before;
        int32_t page_after;
        int32_t flags_after;
    };
    // The video button steps through three states held in bits 0x40 and 0x400: neither, 0x40
    // alone, then both, and back to neither. The grid button flips only 0x8. So 0x8 becomes 0x48
    // when video goes on with the grid showing, and 0x48 becomes 0x40 when the grid goes off with
    // video running.
    const Case cases[] = {
        {"menu opens the main page", 1, 0, 0, 1, 0},
        {"menu closes the main page", 1, 1, 0, 0, 0},
        {"menu from another page", 1, 3, 0, 1, 0},
        {"waypoints open", 14, 1, 0, 2, 0},
        {"waypoints close to the main page", 14, 2, 0, 1, 0},
        {"transporter opens", 15, 1, 0, 3, 0},
        {"strike opens", 16, 1, 0, 4, 0},
        {"video on", 2, 1, 0x8, 1, 0x48},
        {"video wide", 2, 1, 0x40, 1, 0x440},
        {"video off", 2, 1, 0x440, 1, 0},
        {"grid off", 3, 1, 0x48, 1, 0x40},
        {"grid on", 3, 1, 0, 1, 0x8},
    };
    for (const Case& c : cases) {
        // Both globals are written for each case, so no case depends on the one before it.
        tacops_panel_page = c.page_before;
        tacops_flags = c.flags_before;
        press(c.id);
        EXPECT_EQ(tacops_panel_page, c.page_after) << c.what;
        EXPECT_EQ(tacops_flags, c.flags_after) << c.what;
    }
}

TEST_F(HotbarMapPanel, TheHoldSetsThePauseOutrightOverTheMenusCount)
{
    struct Case {
        uint32_t before;
        uint32_t after;
    };
    // The button does not count up or down: a pause count of 3 drops straight to 0, not to 2, and
    // only a count of 0 becomes 1.
    for (const Case c : {Case{0, 1}, Case{1, 0}, Case{3, 0}}) {
        pause_count = c.before;
        press(4);
        EXPECT_EQ(pause_count, c.after) << c.before;
    }
}

TEST_F(HotbarMapPanel, ExitClimbsFromAnotherSurfaceToItsParentAndElseLeavesTheMap)
{
    region space{};
    region surface{};
    // A nonzero kind makes this region a surface; the value-initialized space region keeps kind 0
    // and has no parent to climb to.
    surface.surface_kind = 7;
    surface.parent = &space;
    struct Case {
        const char* what;
        region* shown;
        region* own;
        region* shown_after;
        uint8_t exits;
    };
    // Only the last case climbs: the map shows a surface while the player's craft is in space, so
    // the shown region becomes the parent and no exit is requested. In the other two the shown
    // region stays and the request is raised.
    const Case cases[] = {
        {"a space region", &space, nullptr, &space, 1},
        {"the player's own surface", &surface, &surface, &surface, 1},
        {"another surface", &surface, &space, &space, 0},
    };
    for (const Case& c : cases) {
        map_region = c.shown;
        player_craft->region = c.own;
        // Cleared each time, or the 1 left by the second case would hide that the third raises no
        // request.
        tacops_exit_request = 0;
        press(10);
        EXPECT_EQ(map_region, c.shown_after) << c.what;
        EXPECT_EQ(tacops_exit_request, c.exits) << c.what;
    }
    // Both regions live on this test's stack, and TearDown does not clear the slot's region
    // pointer.
    player_craft->region = nullptr;
}

TEST_F(HotbarMapPanel, OnlyTheOpenPanelsRowsAreUnderThePointer)
{
    struct Case {
        const char* what;
        int32_t page;
        int x;
        int y;
        int id;
    };
    // At 640 x 480 the layout units are pixels.
    test_support::ScreenSizeScope screen{640, 480};
    // The same point gives different rows on different pages: (300, 470) is row 21 on page 2, row
    // 28 on page 4 and nothing on page 1.
    const Case cases[] = {
        {"closed: the menu button", 0, 30, 470, 1},
        {"closed: no grid button", 0, 30, 444, 0},
        {"open: the grid button", 1, 30, 444, 3},
        {"main page: waypoints", 1, 100, 470, 11},
        {"waypoint page: add", 2, 300, 470, 21},
        {"strike page: no add", 4, 300, 470, 28},
        {"transporter page: evacuate", 3, 400, 470, 33},
        {"main page: nothing on the waypoint line", 1, 300, 470, 0},
    };
    for (const Case& c : cases) {
        tacops_panel_page = c.page;
        const hotbar_button* const row = hotbar_row_at(hotbar_main_table(), c.x, c.y);
        // A null row means nothing is under the pointer, and is written as id 0 in the table.
        EXPECT_EQ(row != nullptr ? row->id : 0, c.id) << c.what;
    }
}

TEST_F(HotbarMapPanel, ButtonsThatCanBeUnusableActOnlyWhenUsable)
{
    // The steps build on each other: the waypoints added first are the ones the later delete works
    // on, and each refusal is checked by changing one condition from a state in which the button
    // works.
    region surface{};
    surface.surface_kind = 7;
    map_region = &surface;
    craft_slots[0].region = &surface;
    craft_slots[0].deploy_state = 1;
    tacops_list_index = 0;
    tacops_mode = tacops_local_map;
    waypoint_set_reset(0);
    press(21);
    EXPECT_EQ(waypoint_count(0), 1) << "add on an editable set";
    // One waypoint is already there, so eight more presses would make nine if the set did not stop
    // at 8.
    for (int i = 0; i < 8; ++i)
        press(21);
    EXPECT_EQ(waypoint_count(0), 8) << "a full set takes no more";
    press(23);
    EXPECT_EQ(tacops_pick_state, tacops_pick_move_waypoint);
    // The move button leaves a pick pending; it is cleared by hand because no map click follows to
    // finish it.
    tacops_pick_state = 0;
    tacops_mode = tacops_planet_map;
    press(22);
    EXPECT_EQ(waypoint_count(0), 8) << "the planet map deletes nothing";
    tacops_mode = tacops_local_map;
    press(22);
    EXPECT_EQ(waypoint_count(0), 7);
    tacops_selected_line = 2;
    press(27);
    EXPECT_EQ(tacops_ots_state, 1);
    EXPECT_EQ(tacops_pick_state, tacops_pick_strike);
    tacops_pick_state = 0;
    // The selected line and the map mode stay as they were for the strike that worked, so the
    // deploy state alone accounts for the refusal. The strike state must go back to 0 first, since
    // the earlier press left it at 1.
    craft_slots[0].deploy_state = 0;
    tacops_ots_state = 0;
    press(27);
    EXPECT_EQ(tacops_ots_state, 0) << "no strike without the command craft in play";
    // TearDown does not reset these, and the slot must not keep a pointer to the local surface.
    waypoint_set_reset(0);
    tacops_selected_line = -1;
    tacops_ots_state = 0;
    tacops_mode = 0;
    craft_slots[0].region = nullptr;
}

TEST_F(HotbarMapPanel, APanelClickHoldsTheMapMouseUntilTheRelease)
{
    // Zeroed first so that the 1 can only come from the press.
    menu_redraw = 0;
    press(3);
    EXPECT_EQ(menu_redraw, 1);
    menu_redraw = 0;
}

TEST_F(HotbarMapPanel, TheComputerButtonsOpenTheirScreensOverTheMap)
{
    struct Case {
        int id;
        int screen;
    };
    // Each pair is a button id and the screen it opens. Both screen globals are cleared per case,
    // so the return screen of 20 has to be written anew by each press.
    for (const Case c : {Case{6, 17}, Case{7, 8}, Case{8, 18}, Case{9, 19}}) {
        active_screen = 0;
        return_screen = 0;
        press(c.id);
        EXPECT_EQ(active_screen, c.screen) << c.id;
        EXPECT_EQ(return_screen, 20) << c.id;
    }
    comm_messages_flush();
    active_screen = 0;
    return_screen = 0;
}

}  // namespace
