// The tactical map panel's menus: the filter's check boxes, the strike profile, the craft choice,
// the waypoint choice by steps and the waypoint action by cycles.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/asset_manager.h"
#include "core/text_table.h"
#include "menus/map_menus.h"
#include "menus/popup_menu.h"
#include "mission/save_file_globals.h"
#include "support/asset_classes.h"
#include "support/crew_record_kit.h"
#include "support/screen_size.h"
#include "world/command_state.h"
#include "world/contact_list.h"
#include "world/tacops_state.h"
#include "world/waypoint_actions.h"
#include "world/waypoint_sets.h"

namespace {

const std::filesystem::path map_menus_source_root = DEEPFIELD_SOURCE_DIR;

// A carrier with two fighters, one shuttle and two ground vehicles.
constexpr const char* map_menus_carrier =
    "CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
    "    CRAFTS { fighter, alliance, DART.3D, 0, 2 }\n"
    "    CRAFTS { shuttle, alliance, MULE.3D, 0, 1 }\n"
    "    CRAFTS { gv, alliance, ROVER.3D, 0, 2 }\n}\n"
    "CLASS\n{\n    ASSET { fighter, alliance, DART, DART.3D, 0 }\n}\n"
    "CLASS\n{\n    ASSET { shuttle, alliance, MULE, MULE.3D, 0 }\n}\n"
    "CLASS\n{\n    ASSET { gv, alliance, ROVER, ROVER.3D, 0 }\n}\n";

// The menus under test work on globals, so the reset in SetUp covers whatever ran earlier and the
// one in TearDown keeps this test's values from the next. The screen scope and the crew record kit
// are members: they exist before SetUp runs and are undone after TearDown.
class MapMenus : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test counts entries without
        // its language file. TearDown still runs.
        ASSERT_EQ(text_table_load_file((map_menus_source_root / "data/tree/data/LANGUAGE.LNG").c_str()), 0);
        tacops_init();
        tacops_flags = tacops_flags_start;
        tacops_filter = tacops_filter_start;
        waypoint_sets_reset_all();
        waypoint_action_lists_init();
    }
    void TearDown() override
    {
        menu_close_all();
        pause_count = 0;
        waypoint_sets_reset_all();
        tacops_init();
        // A count of -1 marks the contact list as due for a rebuild. It is the same value the
        // filter test looks for after a choice.
        contact_count = -1;
        asset_manager.parse("");
        text_table_free();
    }

    // Makes the n-th entry current, as the pointer does, and chooses it.
    static Menu* choose(MenuHandler handler, Menu* menu, int n)
    {
        // Ordinals start at 1 and count selectable items only, so behind a title entry 1 sits at
        // index 1. When n is past the last entry, current stays where it was and the handler still
        // receives n. The tests for an eleventh profile and for an action past the list depend on
        // that.
        int seen = 0;
        for (int i = 0; i < menu->count; ++i) {
            if (menu->items[static_cast<size_t>(i)].selectable() && ++seen == n)
                menu->current = i;
        }
        return handler(menu, n);
    }

    // Collects the selectable texts in menu order, so element 0 of the result belongs to ordinal 1
    // in choose.
    static std::vector<std::string> entries(const Menu* menu)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < menu->count; ++i) {
            const MenuItem& item = menu->items[static_cast<size_t>(i)];
            if (item.selectable())
                texts.push_back(item.text);
        }
        return texts;
    }

    // Finds its entry by the same 1-based count as choose. An ordinal past the end gives false,
    // the same answer as an empty check box.
    static bool checked(const Menu* menu, int n)
    {
        int seen = 0;
        for (int i = 0; i < menu->count; ++i) {
            const MenuItem& item = menu->items[static_cast<size_t>(i)];
            if (item.selectable() && ++seen == n)
                return item.checked != 0;
        }
        return false;
    }

    test_support::ScreenSizeScope screen_{640, 480};
    test_support::CrewRecordKit kit_;
};

}  // namespace

TEST_F(MapMenus, TheFilterTogglesItsBitsAndRebuildsTheContactsOnlyForTheListsEntries)
{
    Menu* const menu = menu_map_filter(nullptr, 0);
    ASSERT_NE(menu, nullptr);
    // The ordinals in the cases below hold only for this exact list, so a changed count stops the
    // test before a wrong entry is chosen.
    ASSERT_EQ(entries(menu).size(), 31u);
    struct Case {
        const char* what;
        int entry;
        int32_t* variable;
        int32_t bit;
        bool rebuilds;
    };
    const Case cases[] = {
        {"hide labels", 21, &tacops_flags, 0x1, true},
        {"space objects", 1, &tacops_filter, 0x1000, true},
        {"crew", 20, &tacops_filter, 0x400000, true},
        {"hide waypoint heights", 29, &tacops_flags, 0x100, true},
        {"hide waypoint ranges", 30, &tacops_flags, 0x200, false},
    };
    // Each entry is chosen twice. The first choice must flip the one bit and the check mark, the
    // second must put both back, so every case starts from the state the one before it found.
    for (const Case& c : cases) {
        const int32_t before = *c.variable;
        const bool was_checked = checked(menu, c.entry);
        // Any count other than -1 would do: 5 stands for a filled list, so a rebuild request shows
        // as -1 and an untouched list as 5.
        contact_count = 5;
        EXPECT_EQ(choose(menu_map_filter, menu, c.entry), menu) << c.what;
        EXPECT_EQ(*c.variable, before ^ c.bit) << c.what;
        // This proves only that the mark changed. Which way round it stands for a hide entry is
        // checked after the loop.
        EXPECT_NE(checked(menu, c.entry), was_checked) << c.what;
        EXPECT_EQ(contact_count, c.rebuilds ? -1 : 5) << c.what;
        choose(menu_map_filter, menu, c.entry);
        EXPECT_EQ(*c.variable, before) << c.what << " again";
        EXPECT_EQ(checked(menu, c.entry), was_checked) << c.what << " again";
    }
    EXPECT_TRUE(checked(menu, 21) == ((tacops_flags & 0x1) == 0)) << "a hide entry is checked while its bit is clear";
    const int32_t flags = tacops_flags;
    const int32_t filter = tacops_filter;
    // Entry 31 ends the menu: the handler returns null instead of the menu, nothing is left open,
    // and neither variable changes.
    EXPECT_EQ(choose(menu_map_filter, menu, 31), nullptr);
    EXPECT_EQ(open_menus, nullptr);
    EXPECT_EQ(tacops_flags, flags);
    EXPECT_EQ(tacops_filter, filter);
}

TEST_F(MapMenus, TheStrikeProfileStartsOnTheMissionAndWritesTheChoice)
{
    // The list index is one above the fighter's place in the record: 2 selects fighters[1].
    tacops_list_index = 2;
    kit_.record->fighters[1].mission = 0x7FFF;
    Menu* menu = menu_strike_profile(nullptr, 0);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(*menu->selection_memory, 1) << "an unassigned fighter starts on the first entry";
    EXPECT_EQ(entries(menu).size(), 10u);
    // Entries count from 1 and missions from 0, so entry 4 stores mission 3, and reopening the
    // menu turns 3 back into a remembered entry 4.
    EXPECT_EQ(choose(menu_strike_profile, menu, 4), nullptr);
    EXPECT_EQ(kit_.record->fighters[1].mission, 3);
    menu = menu_strike_profile(nullptr, 0);
    EXPECT_EQ(*menu->selection_memory, 4);
    // Ten profiles exist, so ordinal 11 must leave the mission alone and hand the same menu back.
    EXPECT_EQ(choose(menu_strike_profile, menu, 11), menu) << "no eleventh profile";
    EXPECT_EQ(kit_.record->fighters[1].mission, 3);
}

TEST_F(MapMenus, TheCraftChoiceListsTheCarriersCraftWithTheirSlots)
{
    test_support::command_first_asset_class(*kit_.record, map_menus_carrier);
    // Index 0 is the carrier and each kind has a block of 16 indices, so fighters begin at 1,
    // shuttles at 17 and ground vehicles at 33. The menu closes the gaps: CC, two fighters, then
    // SC-1 as entry 4.
    tacops_list_index = 17;
    Menu* const menu = menu_select_map_craft(nullptr, 0);
    ASSERT_NE(menu, nullptr);
    const std::vector<std::string> shown = entries(menu);
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[0], "CC");
    // rfind with position 0 tests for a prefix, which leaves the text inside the brackets open.
    EXPECT_EQ(shown[1].rfind("FC-1 (", 0), 0u) << shown[1];
    EXPECT_EQ(shown[3].rfind("SC-1 (", 0), 0u) << shown[3];
    EXPECT_EQ(shown[5].rfind("OC-2 (", 0), 0u) << shown[5];
    EXPECT_EQ(*menu->selection_memory, 4) << "the shuttle being edited";
    EXPECT_EQ(choose(menu_select_map_craft, menu, 5), nullptr);
    // Entry 5 is the first ground vehicle, so the choice must give its index, 33, and not its
    // place in the menu.
    EXPECT_EQ(tacops_list_index, 33);
}

TEST_F(MapMenus, TheWaypointChoiceStepsToTheChosenWaypoint)
{
    tacops_list_index = 4;
    // Five waypoints give entries 1 to 5, which stand for waypoints 0 to 4.
    for (int i = 0; i < 5; ++i)
        waypoint_insert(4);
    struct Case {
        int entry;
        int current;
    };
    for (const Case c : {Case{1, 0}, Case{3, 2}, Case{5, 4}}) {
        // Starting from waypoint 2 each time makes the three cases go back by two, stay in place
        // and go forward by two.
        waypoint_set_current(4, 2);
        Menu* const menu = menu_select_waypoint(nullptr, 0);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(entries(menu).size(), 5u);
        EXPECT_EQ(choose(menu_select_waypoint, menu, c.entry), nullptr) << c.entry;
        EXPECT_EQ(waypoint_current(4), c.current) << c.entry;
    }
    // The set still holds its five waypoints here; the missing current one alone must keep the
    // menu shut.
    waypoint_set_current(4, -1);
    EXPECT_EQ(menu_select_waypoint(nullptr, 0), nullptr) << "no current waypoint opens nothing";
    tacops_list_index = -1;
    EXPECT_EQ(menu_select_waypoint(nullptr, 0), nullptr) << "no set opens nothing";
}

TEST_F(MapMenus, TheActionChoiceCyclesFromTheCurrentAction)
{
    tacops_list_index = 1;
    waypoint_insert(1);
    const uint8_t* const list = waypoint_action_list(1);
    ASSERT_NE(list, nullptr);
    int length = 0;
    // The action list ends with a zero byte, so the length has to be counted. The cases use
    // entries up to 4, hence the check for at least four actions.
    while (list[length] != 0)
        ++length;
    ASSERT_GE(length, 4);
    struct Case {
        int start;
        int entry;
    };
    for (const Case c : {Case{1, 4}, Case{3, 1}, Case{2, 3}}) {
        // Brings the waypoint to the starting action by the same cycling call, one action at a
        // time. Start 3 means list[2], since entries count from 1.
        while (waypoint_current_action(1) != list[c.start - 1])
            waypoint_cycle_action(1, true);
        Menu* const menu = menu_waypoint_action(nullptr, 0);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(waypoint_action_entries, length);
        EXPECT_EQ(*menu->selection_memory, c.start);
        EXPECT_EQ(choose(menu_waypoint_action, menu, c.entry), nullptr);
        EXPECT_EQ(waypoint_current_action(1), list[c.entry - 1]) << c.start << " -> " << c.entry;
    }
    Menu* const menu = menu_waypoint_action(nullptr, 0);
    // With no action for this ordinal the menu comes back still open, and TearDown closes it.
    EXPECT_EQ(choose(menu_waypoint_action, menu, length + 1), menu) << "past the list keeps the menu";
}
