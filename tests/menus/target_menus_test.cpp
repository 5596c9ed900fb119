/*
 * Checks the menus that pick a target and the rules that sort contacts into target classes.
 * Calling a handler with a null menu and 0 builds its menu; calling it again with that menu and an
 * entry's ordinal makes the choice, and a null result means the menus have closed. What a choice
 * does depends on globals, above all pending_order, menu_region and the filter variables, so tests
 * set these before they call a handler. The fixture supplies a sensor world whose space region has
 * known items, and clears most of that shared state afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/recorded_calls.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "menus/hotbar.h"
#include "menus/hotbar_actions.h"
#include "menus/menu_format.h"
#include "menus/menu_orders.h"
#include "menus/popup_menu.h"
#include "menus/target_classes.h"
#include "menus/target_menus.h"
#include "menus/zone_menus.h"
#include "mission/save_file_globals.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/fleet_command.h"
#include "support/sensor_world.h"
#include "support/temp_dir.h"
#include "world/command_state.h"
#include "world/contact_list.h"
#include "world/menu_objects.h"
#include "world/tacops_state.h"

namespace {

using test_support::SensorWorld;

// Each line is a key followed by its text, with entries separated by a bar. The tactical title
// carries %n and a bare percent sign besides %s, so that the title test can show that only %s is
// replaced.
constexpr char targets_test_texts[] =
    "MENU_TAC_TARGETS Targets In %s %n 100%|Support@|Friendly@|Enemy@|Disabled@|Threat@|Tractor@|Fatal@|SOS@|Other@\n"
    "MENU_TC_ENEMY Enemy\n"
    "MENU_GEN_OBJECTS Objects In\n"
    "MENU_RECENTLY_OBSERVED Recently Observed\n"
    "MENU_PRIORITY_LIST Priority List\n"
    "MENU_DO_NOTHING Do Nothing\n"
    "MENU_VIEW_LOCAL_REGION |View local\n"
    "MENU_VIEW_MZONE |Zones@\n"
    "MENU_VIEW_PLANET_MAP |Planet map\n";

enum : int16_t { item_planet = 1, item_moon = 2, item_body3 = 3, item_gate = 4, item_flux = 5, item_wormhole = 6, item_debris = 10 };

// Counts only text rows, so a title never adds to the number of entries a test expects.
std::vector<std::string> targets_test_entries(const Menu* menu)
{
    std::vector<std::string> texts;
    for (int32_t i = 0; i < menu->count; ++i) {
        const MenuItem& item = menu->items[static_cast<size_t>(i)];
        if (item.kind == menu_item_text)
            texts.push_back(item.text);
    }
    return texts;
}

// Gives the text of the first title row, or an empty string when the menu has none.
std::string targets_test_title(const Menu* menu)
{
    for (int32_t i = 0; i < menu->count; ++i) {
        if (menu->items[static_cast<size_t>(i)].kind == menu_item_title)
            return menu->items[static_cast<size_t>(i)].text;
    }
    return {};
}

// The sensor world's space region with one object for each kind of region item, and craft made
// on demand; the contacts are given with their colours.
class TargetMenus : public ::testing::Test {
protected:
    void SetUp() override
    {
        texts_.write("LANGUAGE.LNG", targets_test_texts);
        ASSERT_EQ(text_table_load_file((texts_.path() / "LANGUAGE.LNG").c_str()), 0);
        const int16_t types[] = {item_planet, item_moon, item_body3, item_gate, item_flux, item_wormhole, item_debris};
        // Both vectors get their full size before any pointer into them is taken. Resizing them
        // later would leave the region and the tests with dangling pointers.
        items_.resize(std::size(types));
        item_objects_.resize(std::size(types));
        for (size_t k = 0; k < std::size(types); ++k) {
            items_[k].type = types[k];
            item_objects_[k].region = world_.space;
            // Object k gets index first_item + k, matching the region's first_item and the
            // position of its item. The gate, at k = 3, has objdef_index 103 and belongs to
            // items_[3].
            item_objects_[k].objdef_index = static_cast<int16_t>(first_item + k);
            item_objects_[k].slot = -1;
            item_objects_[k].crew_index = -1;
        }
        world_.space->items = items_.data();
        world_.space->item_count = static_cast<int16_t>(items_.size());
        world_.space->first_item = first_item;
        // A test that sets no order or preset starts with neither, so nothing carries over from
        // the test before.
        pending_order = 0;
        near_point = {};
        near_radius = 0.0;
        preset_target = nullptr;
        menu_region = world_.space;
        clear_recorded_calls();
    }
    void TearDown() override
    {
        menu_close_all();
        pause_count = 0;
        // The item vectors are declared after world_ and so are destroyed before it. The region
        // must not keep a pointer into them while world_ is torn down.
        world_.space->items = nullptr;
        world_.space->item_count = 0;
        pending_order = 0;
        preset_target = nullptr;
        order_target = nullptr;
        menu_region = nullptr;
        // The reasons are plain pointers in a global array, so those set by one test would
        // otherwise turn up in the next fleet menu.
        std::fill(std::begin(fleet_command_reasons), std::end(fleet_command_reasons), nullptr);
        text_table_free();
    }

    dynamic* item(int16_t type)
    {
        // The two vectors run in parallel, so the position of the matching item is also that of
        // its object. A type that SetUp did not place gives null.
        for (size_t k = 0; k < items_.size(); ++k) {
            if (items_[k].type == type)
                return &item_objects_[k];
        }
        return nullptr;
    }

    static constexpr int16_t first_item = 100;
    test_support::TempDir texts_;
    SensorWorld world_;
    std::vector<region_item> items_;
    std::vector<dynamic> item_objects_;
};

TEST_F(TargetMenus, EachClassTakesItsObjects)
{
    // Made with the cargo-pod type: no display class of their own.
    dynamic* const raider = world_.make(test_support::SENSOR_NONE, {1000, 0, 0});
    // Being of the player's race and having a craft slot is what sets this object apart: with
    // colour 10 it counts as support and not as friendly, while the raider with the same colour is
    // friendly.
    dynamic* const own_unit = world_.make(test_support::SENSOR_NONE, {1000, 0, 0}, test_support::sensor_player_race);
    own_unit->slot = 5;
    dynamic* const trader = world_.make(test_support::SENSOR_NONE, {0, 0, 0}, test_support::sensor_player_race);
    // With the live flag cleared, the pod no longer counts as cargo.
    trader->flags &= ~DYN_FLAG_LIVE;
    dynamic* const ally = world_.make(test_support::SENSOR_NONE, {0, 0, 0}, test_support::sensor_player_race);
    dynamic* const hovering = world_.make(test_support::SENSOR_NONE, {60, 60, 10});
    dynamic* const beyond = world_.make(test_support::SENSOR_NONE, {80, 80, 0});
    // Distances are taken from near_point, which SetUp leaves at the origin. The object at 60, 60
    // is about 85 away and is taken; the one at 80, 80 is about 113 away and is not.
    near_radius = 100.0;
    struct class_case {
        const char* what;
        dynamic* object;
        uint16_t colour;
        int target_class;
        int32_t order;
        bool taken;
    };
    // For the classes from friendly to other the contact's colour decides: the same raider is
    // friendly with 10 or 101, an enemy with 79 and disabled with 7. Region items are classed by
    // their item type instead, so a planet with colour 79 is still no enemy. Cargo, hostile and
    // near depend on the object itself.
    const class_case cases[] = {
        {"planet", item(item_planet), 0, target_class_planet, 0, true},
        {"third body as planet", item(item_body3), 0, target_class_planet, 0, true},
        {"moon is no planet", item(item_moon), 0, target_class_planet, 0, false},
        {"moon", item(item_moon), 0, target_class_moon, 0, true},
        {"gate", item(item_gate), 0, target_class_navigation, 0, true},
        {"wormhole", item(item_wormhole), 0, target_class_navigation, 0, true},
        {"flux field", item(item_flux), 0, target_class_navigation, 0, true},
        {"flux field for a link order", item(item_flux), 0, target_class_navigation, 2, false},
        {"debris is a hazard", item(item_debris), 0, target_class_hazard, 0, true},
        {"gate is no hazard", item(item_gate), 0, target_class_hazard, 0, false},
        {"craft is no item", raider, 79, target_class_planet, 0, false},
        {"item is no craft", item(item_planet), 79, target_class_enemy, 0, false},
        {"friendly", raider, 10, target_class_friendly, 0, true},
        {"friendly second colour", raider, 101, target_class_friendly, 0, true},
        {"enemy", raider, 79, target_class_enemy, 0, true},
        {"enemy by colour only", raider, 10, target_class_enemy, 0, false},
        {"disabled", raider, 7, target_class_disabled, 0, true},
        {"threat", raider, 15, target_class_threat, 0, true},
        {"tractor", raider, 11, target_class_tractor, 0, true},
        {"fatal", raider, 14, target_class_fatal, 0, true},
        {"sos", raider, 8, target_class_sos, 0, true},
        {"other", raider, 9, target_class_other, 0, true},
        {"own unit as friendly", own_unit, 10, target_class_friendly, 0, false},
        {"own unit as support", own_unit, 10, target_class_support, 0, true},
        {"raider is no support", raider, 79, target_class_support, 0, false},
        {"live cargo pod", raider, 79, target_class_cargo, 0, true},
        {"dead pod is no cargo", trader, 10, target_class_cargo, 0, false},
        {"hostile", raider, 79, target_class_hostile, 0, true},
        {"own race is not hostile", ally, 79, target_class_hostile, 0, false},
        {"near ignores height", hovering, 79, target_class_near, 0, true},
        {"beyond the radius", beyond, 79, target_class_near, 0, false},
    };
    for (const class_case& c : cases) {
        // The pending order can change the answer for the same object: the flux field is a
        // navigation target under order 0 but is refused under order 2.
        pending_order = c.order;
        // The contact is built by hand, so an object can be tried with a colour the sensors would
        // not have to give it.
        const contact_record contact{c.object, c.colour};
        EXPECT_EQ(target_class_takes(contact, c.target_class), c.taken) << c.what;
    }
}

TEST_F(TargetMenus, TheClassListStopsAtItsCapacity)
{
    dynamic* const raider = world_.make(test_support::SENSOR_NONE, {1000, 0, 0});
    // All 1500 contacts match the class, and repeats of one object are kept, so the list fills to
    // its last place. The count returned is the number stored, not the number that matched.
    std::vector<contact_record> contacts(1500, contact_record{raider, 79});
    EXPECT_EQ(target_class_collect(contacts, target_class_enemy), menu_object_list_size);
    EXPECT_EQ(menu_object_list[menu_object_list_size - 1], raider);
}

TEST_F(TargetMenus, TheClassMenuListsTheRegionsContactsAndPickingOneGivesTheOrder)
{
    // The cruiser's type is of no particular display class.
    dynamic* const raider = world_.make(test_support::SENSOR_CRUISER, {1000, 0, 0});
    // The menu draws on the contact list, so the list has to be rebuilt after the cruiser is made.
    // The assertion then confirms that the cruiser is in it.
    contacts_rebuild(world_.space);
    ASSERT_GE(SensorWorld::entry_of(raider), 0);
    target_class_filter = target_class_other;
    pending_order = pending_take_target;
    Menu* const menu = menu_target_class(nullptr, 0);
    // This must hold before entry 1 is chosen, as the choice refers to the first collected object.
    ASSERT_EQ(menu_object_count, 1);
    ASSERT_EQ(targets_test_entries(menu).size(), 1u);
    EXPECT_EQ(menu_target_class(menu, 1), nullptr);
    EXPECT_EQ(world_.control().target, raider);
    EXPECT_EQ(open_menus, nullptr);
}

TEST_F(TargetMenus, APresetTargetGivesTheOrderWithoutAMenuOnce)
{
    dynamic* const raider = world_.make(test_support::SENSOR_NONE, {1000, 0, 0});
    pending_order = pending_take_target;
    preset_target = raider;
    // The preset goes straight to the control's target, so this opening call returns null although
    // no choice was made.
    EXPECT_EQ(menu_tac_targets(nullptr, 0), nullptr);
    EXPECT_EQ(open_menus, nullptr);
    EXPECT_EQ(world_.control().target, raider);
    EXPECT_EQ(preset_target, nullptr);
    // The first call used up the preset, so the same call now builds the menu.
    Menu* const menu = menu_tac_targets(nullptr, 0);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(targets_test_entries(menu).size(), 11u);
}

TEST_F(TargetMenus, TheTacticalTitleTakesTheRegionNameOnceAndKeepsOtherPercentSigns)
{
    pending_order = pending_strike;
    Menu* const menu = menu_tac_targets(nullptr, 0);
    // The region name replaces %s and the whole title is in capitals, which is why %n comes out as
    // %N.
    EXPECT_EQ(targets_test_title(menu), "TARGETS IN SPACE %N 100%");
    const std::vector<std::string> entries = targets_test_entries(menu);
    // One more than the 11 entries of the take-target order: a strike adds the choice to do
    // nothing at the end.
    ASSERT_EQ(entries.size(), 12u);
    EXPECT_EQ(entries.back(), "DO NOTHING");
}

TEST_F(TargetMenus, TheFormatterFillsOnlyTheFirstNameSlot)
{
    struct format_case {
        const char* format;
        const char* name;
        const char* expected;
    };
    // Only the first %s is filled, and other percent sequences pass through as they are. Bars and
    // at signs inside the name become spaces, so a name cannot split an entry, but the bar in the
    // format itself stays. A null name adds nothing.
    const format_case cases[] = {
        {"In %s", "Sol", "In Sol"},
        {"%s and %s", "Sol", "Sol and %s"},
        {"%n %d %s", "Sol", "%n %d Sol"},
        {"No name", "Sol", "No name"},
        {"In %s|", "A|b@c", "In A b c|"},
        {"In %s", nullptr, "In "},
    };
    for (const format_case& c : cases) {
        // The formatter appends, so each case needs a fresh string.
        std::string text;
        menu_append_format(text, c.format, c.name);
        EXPECT_EQ(text, c.expected) << c.format;
    }
}

// "OK" is the last entry, whatever the number of reasons above it.
TEST_F(TargetMenus, AFleetMenuWithReasonsTitlesTheFirstAndClosesOnOk)
{
    // The first reason becomes the title and the other two become entries 1 and 2, which makes OK
    // entry 3.
    fleet_command_reasons[0] = "No command";
    fleet_command_reasons[1] = "Rank too low";
    fleet_command_reasons[2] = "Court martial";
    Menu* const menu = menu_fleet_orders(nullptr, 0);
    EXPECT_EQ(targets_test_title(menu), "NO COMMAND");
    EXPECT_EQ(targets_test_entries(menu), (std::vector<std::string>{"RANK TOO LOW", "COURT MARTIAL", "OK"}));
    EXPECT_EQ(menu_fleet_orders(menu, 0), menu) << "no entry chosen";
    EXPECT_EQ(open_menus, menu);
    EXPECT_EQ(menu_fleet_orders(menu, 3), nullptr);
    EXPECT_EQ(open_menus, nullptr);
}

TEST_F(TargetMenus, TheTargetButtonOpensTheTacticalTargetsForTheCraftsOwnTarget)
{
    const hotbar_button space_targets{14, 158, 201, 352, 219, 13, 0, "TT_SPACE_TGT"};
    // SetUp left pending_order at 0 and no menu is open, so the order and the menu checked below
    // both come from the click.
    hotbar_click(space_targets);
    ASSERT_NE(open_menus, nullptr);
    EXPECT_EQ(open_menus->handler, &menu_tac_targets);
    EXPECT_EQ(pending_order, pending_take_target);
    EXPECT_EQ(menu_region, world_.space);
    EXPECT_EQ(world_.control().target_display_mode, 2);
}

TEST_F(TargetMenus, TheRegionMenusEntriesFollowTheRegionAndTheOrder)
{
    struct region_case {
        const char* what;
        bool surface;
        int32_t order;
        int mode;
        int entries;
        int32_t first_action;
    };
    // The space menu has 15 entries; the priority order takes one away and a strike adds one. The
    // surface menu has 11, and centring the map raises that to 13 from the planet map or 14 from a
    // zone map. In those two cases action 17 takes the first place, where the plain surface menu
    // has action 5.
    const region_case cases[] = {
        {"space", false, pending_move_to, tacops_space_map, 15, 1},
        {"surface", true, pending_move_to, tacops_space_map, 11, 5},
        {"adding to the priority list", false, pending_priority, tacops_space_map, 14, 1},
        {"a strike may do nothing", false, pending_strike, tacops_space_map, 16, 1},
        {"centring the planet map elsewhere", true, pending_centre_map, tacops_planet_map, 13, 17},
        {"centring a zone map elsewhere", true, pending_centre_map, tacops_zone_map, 14, 17},
    };
    for (const region_case& c : cases) {
        // The surface kind is set before the menu is built, and terra is also the menu's region in
        // the surface cases.
        world_.terra->surface_kind = c.surface ? 7 : 0;
        menu_region = c.surface ? world_.terra : world_.space;
        map_region = menu_region;
        pending_order = c.order;
        tacops_mode = c.mode;
        Menu* const menu = menu_region_targets(nullptr, 0);
        EXPECT_EQ(static_cast<int>(targets_test_entries(menu).size()), c.entries) << c.what;
        EXPECT_EQ(region_target_actions[0], c.first_action) << c.what;
        // Each case must build its menu with none left open by the case before.
        menu_close_all();
    }
    // TearDown does not touch map_region or tacops_mode, so this test puts them back itself.
    world_.terra->surface_kind = 7;
    map_region = nullptr;
    tacops_mode = tacops_space_map;
}

TEST_F(TargetMenus, TheRecentlyObservedListKeepsTheEntriesItsFilterAsksFor)
{
    dynamic* const raider = world_.make(test_support::SENSOR_CRUISER, {1000, 0, 0});
    std::fill(std::begin(recently_observed), std::end(recently_observed), nullptr);
    // The list is given gaps on purpose: entries 0 and 2 stay null and must not appear as rows.
    recently_observed[1] = item(item_planet);
    recently_observed[3] = raider;
    struct recent_case {
        int32_t filter;
        std::vector<int32_t> listed;
    };
    // The numbers are positions in recently_observed, not menu rows. With no filter, rows 0 and 1
    // stand for entries 1 and 3; the planet alone passes as not live, and the cruiser alone as
    // live.
    const recent_case cases[] = {{recent_all, {1, 3}}, {recent_not_live, {1}}, {recent_live, {3}}};
    pending_order = pending_take_target;
    for (const recent_case& c : cases) {
        recent_filter = c.filter;
        Menu* const menu = menu_recently_observed(nullptr, 0);
        EXPECT_EQ(targets_test_entries(menu).size(), c.listed.size()) << c.filter;
        for (size_t k = 0; k < c.listed.size(); ++k)
            EXPECT_EQ(recent_menu_entries[k], c.listed[k]) << c.filter;
        menu_close_all();
    }
    recent_filter = recent_live;
    // The inner call builds the menu and the outer one chooses its first entry. That row stands
    // for list entry 3, so the choice has to go through recent_menu_entries to reach the raider.
    EXPECT_EQ(menu_recently_observed(menu_recently_observed(nullptr, 0), 1), nullptr);
    EXPECT_EQ(world_.control().target, raider);
    // The list would otherwise keep pointers to objects that are destroyed with the fixture.
    std::fill(std::begin(recently_observed), std::end(recently_observed), nullptr);
}

}  // namespace
