/*
 * Checks the menus behind the weapon mounts: their titles and entries, and what each choice writes
 * to the designation records and the pending order. A test sets designation_weapon to a mount,
 * builds the menu and calls its handler with an entry number counted from 1, the title not
 * included. Record 0 holds the currently selected mount, while higher records hold designations
 * already made. The last test goes in through the mount's lamp on the hotbar, which sets
 * designation_weapon itself.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/item_defs.h"
#include "menus/hotbar.h"
#include "menus/hotbar_actions.h"
#include "menus/weapon_menus.h"
#include "tests/menus/display_menu_fixture.h"

using display_menus_kit::DisplayMenus;
using display_menus_kit::display_entries_of;
using display_menus_kit::display_no_mount;
using display_menus_kit::display_title_of;

TEST_F(DisplayMenus, TheWeaponMenuNamesTheMountsItemOrUnknown)
{
    std::vector<ItemDef> items(item_def_count);
    std::strcpy(items[120].name, "Lance");
    item_defs = items.data();
    // The title is found in two steps: mount 4 carries item 120, and item 120 is named Lance, so
    // the menu reads MOUNT LANCE. Mount 5 is given no item here and falls back to UNKNOWN.
    record_->weaponLoad[4] = 120;
    struct name_case {
        int mount;
        const char* title;
    };
    for (const name_case& c : {name_case{4, "MOUNT LANCE"}, name_case{5, "MOUNT UNKNOWN"}}) {
        designation_weapon = c.mount;
        Menu* const menu = menu_weapon_select(nullptr, 0);
        EXPECT_EQ(display_title_of(menu), c.title);
        menu_close_all();
    }
}

TEST_F(DisplayMenus, TheFirstChoiceCancelsOnlyTheFirstDesignationOfTheMountElseSelectsIt)
{
    designation_weapon = 3;
    // Two records designate mount 3, so the test can tell cancelling the first match from
    // cancelling them all.
    record(2).weapon_slot = 3;
    record(5).weapon_slot = 3;
    Menu* menu = menu_weapon_select(nullptr, 0);
    EXPECT_EQ(display_entries_of(menu), (std::vector<std::string>{"CANCEL FATAL", "DESIGNATE"}));
    EXPECT_EQ(menu->handler(menu, 1), nullptr);
    EXPECT_EQ(record(2).weapon_slot, display_no_mount);
    EXPECT_EQ(record(5).weapon_slot, 3);
    EXPECT_EQ(record(0).weapon_slot, display_no_mount);

    // With record 5 cleared no designation of mount 3 is left, so the same first entry turns from
    // CANCEL FATAL into SELECT and now writes the mount to record 0.
    record(5).weapon_slot = display_no_mount;
    menu = menu_weapon_select(nullptr, 0);
    EXPECT_EQ(display_entries_of(menu), (std::vector<std::string>{"SELECT", "DESIGNATE"}));
    menu->handler(menu, 1);
    EXPECT_EQ(record(0).weapon_slot, 3);
    EXPECT_EQ(open_menus, nullptr);
}

TEST_F(DisplayMenus, DesignatingAFatalTargetLeavesNoMountSelected)
{
    // Mount 0 is tried as well because zero is a valid mount and must not be taken for none.
    for (const int mount : {0, 3}) {
        SCOPED_TRACE(mount);
        designation_weapon = mount;
        // The record and the order object start with values that differ from the expected ones, so
        // the checks prove that the handler cleared them.
        record(0).weapon_slot = 7;
        order_objects[0] = &craft_slots[1];
        Menu* const menu = menu_weapon_select(nullptr, 0);
        menu->handler(menu, 2);
        EXPECT_EQ(record(0).weapon_slot, display_no_mount);
        EXPECT_EQ(pending_order, pending_designate);
        EXPECT_EQ(target_class_filter, 13);
        EXPECT_EQ(order_objects[0], nullptr);
        menu_close_all();
    }
}

TEST_F(DisplayMenus, LaunchingAMineKeepsTheCurrentWeapon)
{
    designation_weapon = 2;
    record(0).weapon_slot = 5;
    Menu* const menu = menu_mine_launch(nullptr, 0);
    // Choice 3 leaves the menu open by returning the menu itself, while choice 1 closes it and
    // returns null. Neither replaces weapon 5 in record 0 with mount 2.
    EXPECT_EQ(menu->handler(menu, 3), menu);
    EXPECT_EQ(menu->handler(menu, 1), nullptr);
    EXPECT_EQ(record(0).weapon_slot, 5);
}

TEST_F(DisplayMenus, AMountLampOpensTheMenuOfItsWeapon)
{
    struct lamp_case {
        const char* name;
        int16_t item;
        MenuHandler opened;
    };
    const lamp_case cases[] = {
        {"empty", static_cast<int16_t>(no_item), nullptr},
        {"mine", 288, menu_mine_launch},
        {"guided", 273, nullptr},
        {"unguided", 120, menu_weapon_select},
    };
    for (const lamp_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Button 114 belongs to mount 4, so the item put there decides the outcome.
        record_->weaponLoad[4] = c.item;
        record(0).weapon_slot = 7;
        designation_weapon = 0;
        hotbar_click(hotbar_button{0, 114, 100, 100, 110, 10, 0, "TT_WEAPON"});
        EXPECT_EQ(open_menus != nullptr ? open_menus->handler : nullptr, c.opened);
        // An empty mount leaves designation_weapon at 0 and clears the selection. A loaded one
        // sets it to 4 and keeps selection 7, even for the guided item, which opens no menu.
        EXPECT_EQ(designation_weapon, c.item == no_item ? 0 : 4);
        EXPECT_EQ(record(0).weapon_slot, c.item == no_item ? display_no_mount : 7);
        menu_close_all();
    }
}
