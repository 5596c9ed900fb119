/*
 * Tests the menus that edit the list of 20 priority targets: adding, removing, replacing, viewing
 * and picking single entries, and bulk changes by attitude, race or caste. A test sets
 * priority_menu_mode or priority_bulk_mode, builds the matching menu, then calls the menu's
 * handler with an entry number as a click would. The handler changes priority_targets and returns
 * the menu that is open afterwards, or null. Bulk additions draw on the objects chained in
 * map_region, while the player's craft decides who counts as hostile or neutral.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <vector>

#include "core/region_table.h"
#include "core/text_table.h"
#include "menus/craft_menu_entries.h"
#include "menus/craft_menu_targets.h"
#include "menus/menu_orders.h"
#include "menus/popup_menu.h"
#include "menus/priority_menus.h"
#include "mission/save_file_globals.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "support/object_kit.h"
#include "support/temp_dir.h"
#include "world/command_state.h"
#include "world/recent_objects.h"
#include "world/relations.h"
#include "world/tacops_state.h"
#include "world/tacops_view.h"

namespace {

// Each line is a key, a space and a text. Texts that begin with a bar are pieces appended to
// another text, so the main menu joins a title with two entries, an add or replace pair, and Clear
// and View, which makes six entries.
constexpr char priority_test_texts[] =
    "MENU_PRIORITY_REMOVE3 Priority|Remove one@|Remove all@\n"
    "MENU_PRIORITY_ADD2 |Add one@|Add all@\n"
    "MENU_PRIORITY_ADD3 |Replace one@|Add all@\n"
    "MENU_PRIORITY_ADD_CLEAR |Clear|View@\n"
    "MENU_PRIORITY_REMOVE Remove\n"
    "MENU_PRIORITY_REPLACE Replace\n"
    "MENU_PRIORITY_NONE None\n"
    "MENU_PRIORITY_ADD |Add to priority\n"
    "MENU_PRIORITY_REMOVE2 |Off priority\n"
    "MENU_PRIORITY_REPLACE2 |Replace priority @\n"
    "MENU_ADD_ALL_HNF Add all|Hostile|Neutral|Friendly|Race @|Caste @|Type @\n"
    "MENU_REMOVE_ALL_HNF Remove all|Hostile|Neutral|Friendly|Race @|Caste @|Type @\n";

// The player's caste is friendly to itself and indifferent to the other.
constexpr uint8_t priority_test_player_caste = 1;
constexpr uint8_t priority_test_other_caste = 2;

// The texts of a menu's items of a kind, in order.
std::vector<std::string> priority_texts_of(const Menu* menu, int32_t kind)
{
    std::vector<std::string> texts;
    for (int32_t i = 0; i < menu->count; ++i) {
        const MenuItem& item = menu->items[static_cast<size_t>(i)];
        if (item.kind == kind)
            texts.push_back(item.text);
    }
    return texts;
}

// Returns an empty string for a menu without a title, so a comparison fails cleanly and front is
// not called on an empty vector.
std::string priority_title_of(const Menu* menu)
{
    const std::vector<std::string> titles = priority_texts_of(menu, menu_item_title);
    return titles.empty() ? std::string() : titles.front();
}

// Titles and separators are left out, so an empty list with its "None" title counts as 0.
int priority_entries_of(const Menu* menu)
{
    return static_cast<int>(priority_texts_of(menu, menu_item_text).size());
}

// Counts the places in use and not up to the first null, because a removal in bulk can leave a gap
// in the middle.
int priority_listed_count()
{
    return static_cast<int>(std::count_if(std::begin(priority_targets), std::end(priority_targets),
                                          [](const dynamic* d) { return d != nullptr; }));
}

// The menu texts, the player's craft and a map region of 25 objects of a caste that neither side
// regards as hostile or friendly.
class PriorityMenus : public ::testing::Test {
protected:
    void SetUp() override
    {
        texts_.write("LANGUAGE.LNG", priority_test_texts);
        // The file must load before any menu is built, since the menus take their texts from this
        // table.
        ASSERT_EQ(text_table_load_file((texts_.path() / "LANGUAGE.LNG").c_str()), 0);
        std::fill(std::begin(priority_targets), std::end(priority_targets), nullptr);
        player.flags = DYN_FLAG_LIVE;
        player.slot = -1;
        player.side = priority_test_player_caste;
        player_craft = &player;
        for (size_t i = 0; i < objects.size(); ++i) {
            objects[i].flags = DYN_FLAG_LIVE;
            objects[i].slot = -1;
            objects[i].side = priority_test_other_caste;
            // Chains the objects in index order with a null end. Bulk additions follow this order,
            // which decides what ends up in front.
            objects[i].next = i + 1 < objects.size() ? &objects[i + 1] : nullptr;
        }
        where.objects = &objects[0];
        map_region = &where;
        priority_bulk_mode = 0;
        priority_menu_mode = 0;
        priority_pending = nullptr;
        menu_anchor_x = 100;
        menu_anchor_y = 100;
    }
    // The globals hold pointers to the player, the objects and the region of this fixture, so they
    // are cleared before those members are destroyed.
    void TearDown() override
    {
        menu_close_all();
        pause_count = 0;
        std::fill(std::begin(priority_targets), std::end(priority_targets), nullptr);
        for (dynamic& d : objects)
            d.free_parts(false);
        player.free_parts(false);
        player_craft = nullptr;
        map_region = nullptr;
        pending_order = 0;
        order_object_count = 0;
        order_objects[0] = nullptr;
        text_table_free();
    }

    // recent_objects_add puts an object in front, so adding backwards leaves the list in index
    // order. For a count of 3 it adds 2, 1 and 0, and objects[0] comes first. The count must not
    // exceed the 25 objects.
    void list_first(int count)
    {
        for (int i = count - 1; i >= 0; --i)
            recent_objects_add(2, &objects[static_cast<size_t>(i)]);
    }

    test_support::TempDir texts_;
    dynamic player;
    std::array<dynamic, 25> objects;
    region where;
};

TEST_F(PriorityMenus, AFullListOffersReplacingAndAPickedTargetTakesTheChosenPlace)
{
    Menu* menu = menu_priority(nullptr, 0);
    // Index 2 is the third entry, the first of the pair that changes with the list's fill: "ADD
    // ONE" while there is room, "REPLACE ONE" at 20.
    EXPECT_EQ(priority_texts_of(menu, menu_item_text)[2], "ADD ONE");
    menu_close_all();

    list_first(20);
    menu = menu_priority(nullptr, 0);
    EXPECT_EQ(priority_texts_of(menu, menu_item_text)[2], "REPLACE ONE");
    EXPECT_EQ(priority_entries_of(menu), 6);
    menu_close_all();

    // Objects 0 to 19 are listed, so this one is new to the list and finds it full.
    dynamic* const late = &objects[24];
    order_target = late;
    pending_order = pending_priority;
    menu = execute_pending_order();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(priority_title_of(menu), "Replace");
    EXPECT_EQ(priority_entries_of(menu), 20);
    // Entry 3 stands for index 2. The new target takes that place from objects[2], and the count
    // stays at 20.
    menu->handler(menu, 3);
    EXPECT_EQ(open_menus, nullptr);
    EXPECT_EQ(priority_targets[2], late);
    EXPECT_EQ(priority_listed_count(), 20);
}

TEST_F(PriorityMenus, RemovingEntriesKeepsTheListOpenInPlaceUntilOnlyTheEmptyTitleIsLeft)
{
    list_first(3);
    priority_menu_mode = priority_mode_remove;
    Menu* menu = menu_priority_list(nullptr, 0);
    // Moves the menu off its opening place, so the position checks prove that a rebuilt list takes
    // over the place of the one before.
    menu_move(menu, 37, 21);
    const int x = menu->x1;
    const int y = menu->y1;
    for (int left = 3; left > 0; --left) {
        EXPECT_EQ(priority_entries_of(menu), left);
        // The handler returns the list that is now open, and that pointer is used from here on.
        // The entries picked are 2 of 3, 2 of 2 and 1 of 1.
        menu = menu->handler(menu, left > 1 ? 2 : 1);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(open_menus, menu);
        EXPECT_EQ(menu->x1, x);
        EXPECT_EQ(menu->y1, y);
        EXPECT_EQ(priority_listed_count(), left - 1);
    }
    EXPECT_EQ(priority_texts_of(menu, menu_item_title), std::vector<std::string>{"None"});
    EXPECT_EQ(priority_entries_of(menu), 0);
    // With nothing left to remove, a choice changes nothing and the same menu stays open.
    EXPECT_EQ(menu->handler(menu, 1), menu);
}

TEST_F(PriorityMenus, PickingAnEntryGivesThePendingOrderAgainstIt)
{
    list_first(2);
    dynamic receiver;
    receiver.slot = -1;
    order_objects[0] = &receiver;
    order_object_count = 1;
    // The order waits while the list is open. Picking an entry supplies its target and executes
    // it, so entry 2 sends the receiver against objects[1].
    pending_order = pending_strike;
    priority_menu_mode = priority_mode_pick;
    Menu* const menu = menu_priority_list(nullptr, 0);
    menu->handler(menu, 2);
    EXPECT_EQ(receiver.order, ORDER_STRIKE);
    EXPECT_EQ(receiver.order_target, &objects[1]);
    // The target is cleared once the order has been given.
    EXPECT_EQ(order_target, nullptr);
    EXPECT_EQ(open_menus, nullptr);
    receiver.free_parts(false);
}

TEST_F(PriorityMenus, ViewingAnEntryCentresTheMapOnItOnlyInARegionTheMapMayShow)
{
    struct view_case {
        const char* name;
        int16_t region_flags;
        bool shown;
    };
    test_support::ObjectKit kit;
    kit.regions({"Vega"});
    region& shown = *kit.region_named("Vega");
    map_region = &shown;
    // The two cases differ in flag 0x10, which a region needs for the map to show it.
    for (const view_case& c : {view_case{"mapped", 0x10, true}, view_case{"not mapped", 0, false}}) {
        SCOPED_TRACE(c.name);
        std::fill(std::begin(priority_targets), std::end(priority_targets), nullptr);
        list_first(2);
        shown.flags = c.region_flags;
        objects[1].region = &shown;
        objects[1].radius = 300.0f;
        // The results are reset for each case, so that the second cannot pass on values left by
        // the first.
        tacops_object = nullptr;
        tacops_zoom = 0.0f;
        menu_zoom_back = 0;
        priority_menu_mode = priority_mode_view;
        Menu* const menu = menu_priority_list(nullptr, 0);
        EXPECT_EQ(menu->handler(menu, 2), nullptr);
        // This is set in both cases, even when the region may not be shown and the map stays where
        // it was.
        EXPECT_EQ(menu_zoom_back, 1);
        EXPECT_EQ(tacops_object, c.shown ? &objects[1] : nullptr);
        // The view takes twice the radius, 300 * 2 = 600, where the order that centres the map
        // takes four times.
        EXPECT_FLOAT_EQ(tacops_zoom, c.shown ? 600.0f : 0.0f);
        EXPECT_EQ(map_region, &shown);
        // The region belongs to the kit, a local of this test, so the object must not keep
        // pointing at it.
        objects[1].region = nullptr;
    }
    tacops_object = nullptr;
    tacops_clear_view_stack();
    map_region = nullptr;
}

TEST_F(PriorityMenus, AddingAllNeutralsKeepsTheLastTwentyAndSkipsThoseListed)
{
    struct neutral_case {
        const char* name;
        size_t region_length;
        std::vector<size_t> expected;  // the listed objects afterwards, by index
    };
    // The walk adds objects 0 to 24 to the front one by one. Twenty places hold the latest, so the
    // list reads 24 down to 5 and the first five have dropped out.
    std::vector<size_t> last_twenty;
    for (size_t i = 24; i >= 5; --i)
        last_twenty.push_back(i);
    // Object 1 is listed before and object 3 is hostile.
    const std::vector<neutral_case> cases = {
        {"25 matches", 25, last_twenty},
        {"some listed or hostile", 5, {4, 2, 0, 1}},
    };
    for (const neutral_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::fill(std::begin(priority_targets), std::end(priority_targets), nullptr);
        // Cuts the region's chain after the wanted length. The cut is not undone, so the long case
        // has to run first.
        objects[c.region_length - 1].next = nullptr;
        if (c.region_length < objects.size()) {
            recent_objects_add(2, &objects[1]);
            alliance_link(&player, &objects[3], true);
        }
        priority_bulk_mode = priority_bulk_add;
        Menu* const menu = menu_priority_bulk(nullptr, 0);
        EXPECT_EQ(priority_title_of(menu), "ADD ALL");
        // Entry 2 is Neutral, after Hostile. Choosing it applies the change, clears the bulk mode
        // and closes the menu.
        menu->handler(menu, 2);
        EXPECT_EQ(priority_bulk_mode, 0);
        EXPECT_EQ(open_menus, nullptr);
        EXPECT_EQ(priority_listed_count(), static_cast<int>(c.expected.size()));
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(priority_targets[i], &objects[c.expected[i]]) << i;
    }
}

TEST_F(PriorityMenus, RemovingAllHostilesClearsOnlyThemAndAddsNothing)
{
    list_first(4);
    alliance_link(&player, &objects[1], true);
    // This object is hostile but not listed, so it would show up if removing ever added what it
    // matched.
    alliance_link(&player, &objects[10], true);
    priority_bulk_mode = priority_bulk_remove;
    Menu* const menu = menu_priority_bulk(nullptr, 0);
    menu->handler(menu, 1);
    // The place is emptied and the entries behind it do not move up.
    EXPECT_EQ(priority_targets[1], nullptr);
    EXPECT_EQ(priority_listed_count(), 3);
    EXPECT_FALSE(priority_targets_has(&objects[10]));
}

TEST_F(PriorityMenus, TheKindMenusMatchRaceCasteAndTypeInBothModes)
{
    struct kind_case {
        const char* name;
        int32_t mode;
        int bulk_choice;
        int choice;
        std::vector<size_t> expected;  // the listed objects afterwards, by index
    };
    // Menu entries count from 1 and races and castes from 0, so entry 5 selects race 4 and entry
    // 10 selects caste 9.
    objects[2].race = 4;
    objects[5].race = 4;
    objects[7].side = 9;
    // Object 8 is a dead object of the chosen race: only adding takes it.
    objects[8].race = 4;
    objects[8].flags = 0;
    // Additions go to the front, so the matches 2, 5 and 8 end up as 8, 5, 2.
    const std::vector<kind_case> cases = {
        {"add race", priority_bulk_add, 4, 5, {8, 5, 2}},
        {"add caste", priority_bulk_add, 5, 10, {7}},
        {"remove race", priority_bulk_remove, 4, 5, {}},
        {"remove caste", priority_bulk_remove, 5, 10, {}},
    };
    for (const kind_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::fill(std::begin(priority_targets), std::end(priority_targets), nullptr);
        // A removal needs a match to work on, so the list starts with one object of the race or
        // caste to be chosen.
        if (c.mode == priority_bulk_remove)
            recent_objects_add(2, c.bulk_choice == 4 ? &objects[5] : &objects[7]);
        priority_bulk_mode = c.mode;
        Menu* const bulk = menu_priority_bulk(nullptr, 0);
        // Entries 4 and 5 of the bulk menu lead to the race and caste menus, which offer 14 and 20
        // entries.
        Menu* const kinds = bulk->handler(bulk, c.bulk_choice);
        ASSERT_NE(kinds, nullptr);
        EXPECT_EQ(priority_entries_of(kinds), c.bulk_choice == 4 ? 14 : 20);
        // Number 0 belongs to no entry, so the handler returns the same menu and leaves it open
        // for the real choice.
        EXPECT_EQ(kinds->handler(kinds, 0), kinds);
        kinds->handler(kinds, c.choice);
        EXPECT_EQ(open_menus, nullptr);
        EXPECT_EQ(priority_listed_count(), static_cast<int>(c.expected.size()));
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(priority_targets[i], &objects[c.expected[i]]) << i;
    }
}

TEST_F(PriorityMenus, TheTypeMenuOffersMarinesOnlyWhileTheDebugLogIsOpen)
{
    priority_bulk_mode = priority_bulk_add;
    Menu* menu = menu_priority_bulk_type(nullptr, 0);
    EXPECT_EQ(priority_entries_of(menu), 5);
    // Number 6 lies past the five entries on offer, so the choice is refused and the menu stays
    // open.
    EXPECT_EQ(menu->handler(menu, 6), menu);
    menu_close_all();
    // The log stays open until the end of the test, and the menu has to be built again because its
    // entries are decided when it is made.
    test_support::CapturedDebugLog log(1);
    menu = menu_priority_bulk_type(nullptr, 0);
    EXPECT_EQ(priority_entries_of(menu), 6);
}

TEST_F(PriorityMenus, TheObjectEntryAndToggleFollowTheList)
{
    struct entry_case {
        const char* name;
        int listed_before;
        bool object_listed;
        const char* entry;
        bool list_opens;
        bool listed_after;
    };
    const std::vector<entry_case> cases = {
        {"listed", 3, true, "|Off priority", false, false},
        {"room", 3, false, "|Add to priority", false, true},
        {"full", 20, false, "|Replace priority @", true, false},
    };
    // Lies outside the first 20 objects, so list_first does not add it and its presence depends on
    // object_listed alone.
    dynamic* const object = &objects[22];
    for (const entry_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::fill(std::begin(priority_targets), std::end(priority_targets), nullptr);
        list_first(c.listed_before);
        if (c.object_listed)
            recent_objects_add(2, object);
        std::string text = "Title";
        int32_t actions[2] = {};
        int32_t* cursor = actions;
        // Appends the entry that fits the list's state to text, stores the code 7 at the cursor
        // and moves the cursor on by one, which keeps codes and entries in step.
        menu_priority_entry(text, &cursor, 7, object);
        EXPECT_EQ(text, std::string("Title") + c.entry);
        EXPECT_EQ(cursor, actions + 1);
        EXPECT_EQ(actions[0], 7);
        // The same three states decide the toggle: a listed object is removed, a new one is added
        // while there is room, and a full list opens the replace menu without changing anything
        // yet.
        Menu* const opened = menu_priority_toggle(object);
        EXPECT_EQ(opened != nullptr, c.list_opens);
        EXPECT_EQ(priority_targets_has(object), c.listed_after);
        if (c.list_opens) {
            EXPECT_EQ(priority_title_of(opened), "Replace");
            // Picking the first entry completes the replacement that the toggle left waiting.
            opened->handler(opened, 1);
            EXPECT_TRUE(priority_targets_has(object));
        }
        menu_close_all();
    }
}

TEST_F(PriorityMenus, TheCraftMenusPriorityEntryAndToggleUseTheList)
{
    dynamic* const object = &objects[5];
    recent_objects_add(2, object);
    menu_entries entries;
    entries.start("Fighter");
    craft_priority_entry(entries, 9, object);
    EXPECT_EQ(entries.text(), "Fighter|Off priority");
    // Entries are looked up by their menu number, so the first one after the title is 1.
    EXPECT_EQ(entries.code_of(1), 9);
    // Removing the object opens no further menu, so the result is null.
    EXPECT_EQ(craft_priority_toggle(object), nullptr);
    EXPECT_FALSE(priority_targets_has(object));
}

}  // namespace
