// The tactical map's command panel: which buttons can act, the edited craft a non-commander is
// held to, the rows each page shows and their live labels.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "computers/tacops_panel.h"
#include "core/command_switches.h"
#include "core/item_defs.h"
#include "core/region_table.h"
#include "menus/hotbar.h"
#include "mission/save_file_globals.h"
#include "objects/craft_slots.h"
#include "objects/player_views.h"
#include "ship/crew_classes.h"
#include "ship/person.h"
#include "support/crew_record_kit.h"
#include "support/hud_recorder.h"
#include "support/screen_size.h"
#include "world/command_state.h"
#include "world/tacops_state.h"
#include "world/waypoint_sets.h"

namespace {

// Differs from both the command craft's slot 0 and the choice of 7 the tests start from, so a
// result of 3 can only mean the pilot's own craft.
constexpr int tpanel_own_fighter_slot = 3;

// A commander aboard the deployed command craft, looking at a planet surface below the craft's
// space region.
class TacopsPanel : public ::testing::Test {
protected:
    // Sets up the case with the fewest limits: career 0, the command craft deployed and the local
    // map of a surface. Each test then takes away one condition at a time.
    void SetUp() override
    {
        craft_slots_construct();
        craft_slots_init_controls();
        craft_slots[0].deploy_state = 1;
        craft_slots[0].region = &space_;
        player_craft = &craft_slots[0];
        surface_.surface_kind = 7;
        surface_.parent = &space_;
        map_region = &surface_;
        // Comes before the mode and the list index are set, so that those two hold whatever the
        // initialisation resets.
        tacops_init();
        tacops_mode = tacops_local_map;
        tacops_list_index = 0;
        waypoint_sets_reset_all();
        kit_.record->career = 0;
    }
    // Tests leave globals pointing at their own locals, such as the item table and the flying
    // missile, so these are cleared here. The player's craft is let go before the slots' controls
    // are freed.
    void TearDown() override
    {
        waypoint_sets_reset_all();
        tacops_init();
        map_region = nullptr;
        player_craft = nullptr;
        player_missile = nullptr;
        cheats_enabled = 0;
        pause_count = 0;
        item_defs = nullptr;
        craft_slots_free_controls();
    }

    void make_pilot_in_fighter()
    {
        kit_.record->career = 1;
        player_craft = &craft_slots[tpanel_own_fighter_slot];
    }

    // Empties the set first, so it ends with the given count whatever an earlier case left in it.
    static void fill_waypoints(int set, int count)
    {
        waypoint_set_reset(set);
        for (int i = 0; i < count; ++i)
            waypoint_insert(set);
    }

    // Finds the row by its id in the main table, which ends with a row of the end kind. An id that
    // is not in the table stops at that end row, so a mistyped id shows up as a wrong label and
    // not as a read past the table.
    static std::string label(int id)
    {
        const hotbar_button* row = hotbar_main_table();
        while (row->kind != hotbar_kind_end && row->id != id)
            ++row;
        char text[64];
        tacops_panel_label(*row, text, sizeof text);
        return text;
    }

    // The same search as for the label, but it keeps the return value, which is the row's colour:
    // usable or unusable.
    static int colour(int id)
    {
        const hotbar_button* row = hotbar_main_table();
        while (row->kind != hotbar_kind_end && row->id != id)
            ++row;
        char text[64];
        return tacops_panel_label(*row, text, sizeof text);
    }

    test_support::CrewRecordKit kit_;
    region space_{};
    region surface_{};
};

TEST_F(TacopsPanel, ANonCommanderIsHeldToHisOwnCraftsWaypointsAtEveryCall)
{
    struct Case {
        const char* what;
        bool pilot;
        uint8_t deploy_state;
        int32_t before;
        int32_t after;
    };
    // The choice of 7 stands only for a commander whose command craft is deployed. With that craft
    // stowed he falls back to slot 0, the craft he is aboard, and a pilot to his fighter's slot 3.
    const Case cases[] = {
        {"active commander keeps his choice", false, 1, 7, 7},
        {"commander with the command craft stowed", false, 0, 7, 0},
        {"pilot in a fighter", true, 1, 7, tpanel_own_fighter_slot},
    };
    for (const Case& c : cases) {
        // Puts the commander back aboard slot 0, since a pilot case changes both the career and
        // the craft.
        kit_.record->career = 0;
        player_craft = &craft_slots[0];
        if (c.pilot)
            make_pilot_in_fighter();
        craft_slots[0].deploy_state = c.deploy_state;
        for (int row : {1, 21, 33}) {
            tacops_list_index = c.before;
            // Called for its side effect: asking about a row also corrects the edited craft, so
            // the answer is ignored. The index is set back to 7 before each row to show that any
            // of the three calls does it.
            tacops_button_enabled(row);
            EXPECT_EQ(tacops_list_index, c.after) << c.what << ", row " << row;
        }
    }
}

TEST_F(TacopsPanel, WaypointButtonsFollowTheSetsCountAndItsCurrentAction)
{
    struct Case {
        const char* what;
        int count;
        int32_t mode;
        std::vector<std::pair<int, bool>> rows;
    };
    // Row 21 is the one that works on an empty set, and it goes off when the set holds 8. With a
    // single proceed waypoint row 24 alone stays off. The planet map turns the rows off even
    // though the set has three waypoints.
    const Case cases[] = {
        {"no waypoints", 0, tacops_local_map, {{20, false}, {21, true}, {22, false}, {23, false}, {24, false}, {25, false}}},
        {"one proceed waypoint", 1, tacops_local_map, {{20, true}, {21, true}, {22, true}, {23, true}, {24, false}, {25, true}}},
        {"a full set", 8, tacops_local_map, {{21, false}, {22, true}}},
        {"the planet map edits nothing", 3, tacops_planet_map, {{20, false}, {21, false}, {22, false}, {23, false}}},
    };
    for (const Case& c : cases) {
        tacops_mode = c.mode;
        // Set 0 belongs to list index 0, which is chosen again before each question because the
        // call may change it.
        fill_waypoints(0, c.count);
        for (const auto& [row, usable] : c.rows) {
            tacops_list_index = 0;
            EXPECT_EQ(tacops_button_enabled(row), usable) << c.what << ", row " << row;
        }
    }
}

TEST_F(TacopsPanel, CareerSurfaceAndStrikeRowsAskTheirConditions)
{
    struct Case {
        const char* what;
        int career;
        bool on_surface;
        int32_t line;
        int32_t ots_state;
        bool missile_flying;
        std::vector<std::pair<int, bool>> rows;
    };
    // Each case after the first changes one condition of the commander's. Row 27 needs a strike
    // weapon but works while still acquiring; row 28 also needs state 2. A missile in flight stops
    // both. The last case has a pilot in space with no weapon, and its rows must work even so.
    const Case cases[] = {
        {"commander", 0, true, 2, 2, false, {{5, true}, {9, true}, {13, true}, {17, true}, {26, true}, {27, true}, {28, true}}},
        {"pilot", 1, true, 2, 2, false, {{5, false}, {7, false}, {13, false}, {17, false}, {26, false}, {27, false}}},
        {"in space", 0, false, 2, 2, false, {{26, false}, {27, false}, {28, false}}},
        {"no strike weapon", 0, true, -1, 2, false, {{26, true}, {27, false}, {28, false}}},
        {"still acquiring", 0, true, 2, 1, false, {{27, true}, {28, false}}},
        {"a missile in flight", 0, true, 2, 2, true, {{27, false}, {28, false}}},
        {"always usable", 1, false, -1, 0, false, {{1, true}, {2, true}, {4, true}, {6, true}, {10, true}, {30, true}}},
    };
    dynamic flying;
    for (const Case& c : cases) {
        kit_.record->career = static_cast<int16_t>(c.career);
        // The space region has no surface kind, which is what turns off rows 26 to 28.
        map_region = c.on_surface ? &surface_ : &space_;
        tacops_selected_line = c.line;
        tacops_ots_state = c.ots_state;
        player_missile = c.missile_flying ? &flying : nullptr;
        for (const auto& [row, usable] : c.rows)
            EXPECT_EQ(tacops_button_enabled(row), usable) << c.what << ", row " << row;
    }
}

TEST_F(TacopsPanel, TheTransporterNeedsSomethingStagedOrCheatsAndAReachableMap)
{
    std::array<ItemDef, item_def_count> items{};
    items[12].component_display = 37;
    // The global now points at a local array; TearDown clears it.
    item_defs = items.data();
    struct Case {
        const char* what;
        bool staged;
        bool cheats;
        int32_t mode;
        bool set;
        bool usable_29;
        bool usable_32;
    };
    // Row 29 needs an item staged or cheats; row 32 needs a chosen point as well. The planet map
    // turns both off, whatever else holds.
    const Case cases[] = {
        {"nothing staged", false, false, tacops_local_map, true, false, false},
        {"an item staged", true, false, tacops_local_map, true, true, true},
        {"no point chosen", true, false, tacops_local_map, false, true, false},
        {"cheats stage nothing", false, true, tacops_local_map, true, true, true},
        {"the planet map even with cheats", true, true, tacops_planet_map, true, false, false},
    };
    for (const Case& c : cases) {
        kit_.record->transporterItems[12] = c.staged ? 1 : 0;
        cheats_enabled = c.cheats ? 1 : 0;
        tacops_mode = c.mode;
        tacops_transport_set = c.set ? 1 : 0;
        EXPECT_EQ(tacops_button_enabled(29), c.usable_29) << c.what;
        EXPECT_EQ(tacops_button_enabled(32), c.usable_32) << c.what;
    }
}

TEST_F(TacopsPanel, TheTransporterPageCountsTheRoomAndTheStage)
{
    std::array<ItemDef, item_def_count> items{};
    items[12].component_display = 37;
    item_defs = items.data();
    EXPECT_EQ(label(30), "0");
    EXPECT_EQ(label(31), "0 / 1500");
    // Only the first of these three engineers is counted. The second differs from him in the last
    // argument and the third in the assignment, so the label must check both.
    kit_.place<SYSTEM_ENGINEER_CLASS>(20, 20, ASSIGN_TRANSPORTER, 5);
    kit_.place<SYSTEM_ENGINEER_CLASS>(21, 21, ASSIGN_TRANSPORTER, 6);
    kit_.place<SYSTEM_ENGINEER_CLASS>(22, 22, 744, 5);
    kit_.record->transporterItems[12] = 1;
    EXPECT_EQ(label(30), "1");
    // One item staged at a component display of 37 makes 1 x 37 = 37.
    EXPECT_EQ(label(31), "37 / 1500");
    kit_.record->career = 1;
    // Only the career changed, so the dashes hide a count and a load that are still there.
    EXPECT_EQ(label(30), "---");
    EXPECT_EQ(label(31), "---");
}

TEST_F(TacopsPanel, LiveLabelsReadTheStateTheyShow)
{
    struct Case {
        const char* what;
        int id;
        int32_t list_index;
        int32_t ots_state;
        int32_t timer;
        const char* shown;
    };
    // The time is cut to hundredths, not rounded: 12345 ms is 12 seconds and 345 / 10 = 34, shown
    // as 012.34. The last row sets no weapon itself and relies on the selected line as SetUp's
    // tacops_init left it.
    const Case cases[] = {
        {"countdown", 28, 0, 1, 12345, "012.34"},
        {"countdown under a second", 28, 0, 1, 990, "000.99"},
        {"command craft has no mission", 18, 0, 0, 0, "NONE"},
        {"command craft has no crew row", 19, 0, 0, 0, ""},
        {"unassigned fighter defends", 18, 2, 0, 0, "HUD_DEF"},
        {"no waypoint", 20, 0, 0, 0, "NONE"},
        {"craft code", 17, 17, 0, 0, "SC1"},
        {"no strike weapon", 26, 0, 0, 0, "NONE"},
    };
    // Marks the fighter as unassigned for the case with list index 2: the record counts fighters
    // from 0, one behind the list.
    kit_.record->fighters[1].mission = 0x7FFF;
    for (const Case& c : cases) {
        tacops_list_index = c.list_index;
        tacops_ots_state = c.ots_state;
        tacops_ots_timer = c.timer;
        EXPECT_EQ(label(c.id), c.shown) << c.what;
    }
}

TEST_F(TacopsPanel, TheLaunchRowIsDimmedWhileAMissileFlies)
{
    // A weapon line and state 2 together make the row show its launch label in place of the
    // countdown.
    tacops_selected_line = 2;
    tacops_ots_state = 2;
    EXPECT_EQ(label(28), "TACOPS_LAUNCH");
    EXPECT_EQ(colour(28), tacops_panel_usable);
    dynamic flying;
    player_missile = &flying;
    // The missile pointer is the only change since the last check, so the dimming comes from it
    // alone.
    EXPECT_EQ(colour(28), tacops_panel_unusable);
}

TEST_F(TacopsPanel, EachPageShowsItsOwnRowsBesideTheColumn)
{
    struct Case {
        int32_t page;
        std::vector<int> shown;
    };
    const std::vector<int> column = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Takes the rows by value and puts the ten column rows in front, so each case lists only what
    // is special to its page.
    auto with_column = [&](std::vector<int> rows) {
        rows.insert(rows.begin(), column.begin(), column.end());
        return rows;
    };
    const Case cases[] = {
        {0, {1}},
        {1, with_column({11, 12, 13})},
        {2, with_column({14, 17, 18, 19, 20, 21, 22, 23, 24, 25})},
        {3, with_column({15, 29, 30, 31, 32, 33})},
        {4, with_column({16, 26, 27, 28})},
    };
    for (const Case& c : cases) {
        tacops_panel_page = c.page;
        std::vector<int> shown;
        for (const hotbar_button* row = hotbar_main_table(); row->kind != hotbar_kind_end; ++row) {
            // The table also holds rows of other ids, which are passed over. The shown ids are
            // compared in table order, so moving a row within the table can fail this test too.
            if (row->id >= 1 && row->id <= 33 && tacops_panel_row_shown(*row))
                shown.push_back(row->id);
        }
        EXPECT_EQ(shown, c.shown) << "page " << c.page;
    }
}

TEST_F(TacopsPanel, TheClosedPanelDrawsOnlyTheMenuButton)
{
    test_support::ScreenSizeScope screen{640, 480};
    test_support::HudRecorder recorder;
    tacops_panel_page = 0;
    tacops_draw_panel();
    EXPECT_EQ(recorder.texts(), std::vector<std::string>{"MENU"});
    EXPECT_EQ(recorder.of(test_support::hud_op::line).size(), 4u);
    const test_support::hud_call* const menu = recorder.text("MENU");
    ASSERT_NE(menu, nullptr);
    // The text's place in pixels on a 640 by 480 screen: 473 is 7 above the screen's height of
    // 480.
    EXPECT_EQ(menu->at[0], 31);
    EXPECT_EQ(menu->at[1], 473);
}

}  // namespace
