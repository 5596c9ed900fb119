/*
 * Drives the station menu through its handler, from opening to leaving. The fixture loads a
 * one-line text table, makes a person the player's craft and counts calls to the pointer-home
 * hook. The test then passes choices to transit_station_menu: those that start a service return
 * the same menu, while leaving returns null and closes everything.
 */
#include "menus/station_menu.h"

#include <gtest/gtest.h>

#include "ai/station_service.h"
#include "core/text_table.h"
#include "menus/popup_menu.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "render/host_services.h"
#include "support/temp_dir.h"
#include "world/command_state.h"

namespace {

constexpr char station_test_texts[] = "FP_STATION_MENU Station|Leave|Medical treatment|Ammunition|Armour\n";

// Kept outside the fixture because the hook is a lambda without captures and can reach only
// globals.
int station_test_pointer_homes = 0;

// The player's person at a station, with the station's menu text loaded.
class StationMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        texts_.write("LANGUAGE.LNG", station_test_texts);
        ASSERT_EQ(text_table_load_file((texts_.path() / "LANGUAGE.LNG").c_str()), 0);
        person.slot = -1;
        player_craft = &person;
        screen_width = 640;
        screen_height = 480;
        station_test_pointer_homes = 0;
        station_menu_pointer_home = [] { ++station_test_pointer_homes; };
    }
    void TearDown() override
    {
        menu_close_all();
        pause_count = 0;
        station_menu_pointer_home = nullptr;
        // The global points at a fixture member, so it must not outlive the test.
        player_craft = nullptr;
        text_table_free();
    }

    test_support::TempDir texts_;
    dynamic person;
};

TEST_F(StationMenuTest, ItOpensAloneAndItsChoicesLeaveOrStartAService)
{
    // A menu is already open here, so the null child below shows that opening alone removed it.
    menu_create(menu_style_standard);
    station_menu_open_alone();
    Menu* const menu = open_menus;
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->handler, transit_station_menu);
    EXPECT_EQ(menu->child, nullptr) << "the station menu is the only open menu";

    struct choice_case {
        int choice;
        int service;  // -1: none starts
    };
    // Choices 2 to 4 start services 0 to 2; choice 5 lies past the four loaded entries and starts
    // none.
    const choice_case cases[] = {{2, 0}, {3, 1}, {4, 2}, {5, -1}};
    for (const choice_case& c : cases) {
        person.fp_busy = 0;
        fp_service_kind = -1;
        EXPECT_EQ(transit_station_menu(menu, c.choice), menu) << c.choice << " keeps the menu open";
        EXPECT_EQ(fp_service_kind, c.service) << c.choice;
    }
    person.fp_busy = 0;
    menu_redraw = 0;
    // Leaving has to close this second menu as well as the station menu.
    menu_create(menu_style_standard);
    EXPECT_EQ(transit_station_menu(menu, 1), nullptr);
    EXPECT_EQ(open_menus, nullptr) << "every menu closes";
    EXPECT_EQ(menu_redraw, 1);
    EXPECT_EQ(station_test_pointer_homes, 1);
}

}  // namespace
