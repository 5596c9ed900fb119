/*
 * Opens the navigation map and probe menus with a null menu and choice 0, then makes choices
 * through the menu's own handler and checks the craft fields they change. What a menu offers
 * depends on the craft, the probe slot and the view globals, so each case sets these before
 * opening it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/region_table.h"
#include "menus/nav_menus.h"
#include "menus/probe_menus.h"
#include "support/object_kit.h"
#include "tests/menus/display_menu_fixture.h"
#include "world/anomalies.h"

using display_menus_kit::DisplayMenus;
using display_menus_kit::display_entries_of;
using display_menus_kit::display_title_of;

TEST_F(DisplayMenus, ZoomFactorsSetTheMapScaleStep)
{
    struct zoom_case {
        int choice;
        int32_t scale;
    };
    // The scale is 29 less the choice: 3 gives 26, 6 gives 23 and 19 gives 10.
    for (const zoom_case& c : {zoom_case{3, 26}, zoom_case{6, 23}, zoom_case{19, 10}}) {
        SCOPED_TRACE(c.choice);
        Menu* const menu = menu_nav_map(nullptr, 0);
        // Choice 2 hands back the same menu, which stays open; a zoom factor returns null.
        EXPECT_EQ(menu->handler(menu, 2), menu);
        EXPECT_EQ(menu->handler(menu, c.choice), nullptr);
        EXPECT_EQ(command().map_scale, c.scale);
    }
    route shown;
    hud_route = &shown;
    Menu* const menu = menu_nav_map(nullptr, 0);
    EXPECT_EQ(display_entries_of(menu).back(), "CLEAR ROUTE");
    EXPECT_EQ(display_entries_of(menu).size(), 20u);
}

TEST_F(DisplayMenus, TheProbeMenuOffersWhatTheSlotAllows)
{
    struct probe_case {
        const char* name;
        int32_t state;
        bool out;
        bool zoom_back;
        bool in_transit;
        bool on_map;
        std::vector<std::string> entries;
    };
    const std::vector<probe_case> cases = {
        {"empty", 0, false, false, false, false, {}},
        {"empty from the map", 0, false, true, false, false, {"BACK", "WATCH"}},
        {"loaded", 1, false, false, false, false, {"LAUNCH"}},
        {"loaded in transit", 1, false, false, true, false, {}},
        {"out", 2, true, false, false, false, {"JUMP", "NORMAL", "SILENT", "DETACH"}},
        {"out on the map", 3, true, false, false, true, {"JUMP", "NORMAL", "SILENT", "DETACH", "LOCAL VIEW ()"}},
    };
    test_support::ObjectKit kit;
    kit.regions({"Vega"});
    region& shown = *kit.region_named("Vega");
    dynamic probe;
    anomaly transit;
    for (const probe_case& c : cases) {
        SCOPED_TRACE(c.name);
        // The slot is reused by all cases, so every field that decides the entries is written
        // again each time.
        probe_slot& slot = command().probe_slots[6];
        slot.state = c.state;
        slot.object = c.out ? &probe : nullptr;
        probe.region = &shown;
        menu_zoom_back = c.zoom_back ? 1 : 0;
        craft_slots[0].anomaly = c.in_transit ? &transit : nullptr;
        view_mode = c.on_map ? view_mode_tactical_map : 0;
        map_region = c.on_map ? &shown : nullptr;
        // The index counts from zero and the title from one, so 6 is shown as PROBE 7.
        menu_probe_index = 6;
        Menu* const menu = menu_probe(nullptr, 0);
        EXPECT_EQ(display_title_of(menu), c.out ? "PROBE 7 IN VEGA" : "PROBE 7");
        EXPECT_EQ(display_entries_of(menu), c.entries);
        if (c.out) {
            // Opening the menu already makes the probe the object that orders go to.
            EXPECT_EQ(order_objects[0], &probe);
            // Choice 3 is SILENT, the third entry of both cases with a probe out.
            menu->handler(menu, 3);
            EXPECT_EQ(slot.silent, 1);
            EXPECT_EQ(open_menus, nullptr);
        }
        menu_close_all();
        // The probe is a local, so the slot may not keep it beyond the test.
        slot.object = nullptr;
    }
    probe.free_parts(false);
}

TEST_F(DisplayMenus, TheProbeSelectorShowsTheChosenProbeAndOpensItsMenu)
{
    Menu* const menu = menu_probe_select(nullptr, 0);
    EXPECT_EQ(display_entries_of(menu).size(), 10u);
    // Choice 3 selects probe index 2, titled PROBE 3, and its menu is attached as the child of the
    // selector.
    Menu* const probe = menu->handler(menu, 3);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(menu->child, probe);
    EXPECT_EQ(menu_probe_index, 2);
    EXPECT_EQ(command().mode_bytes_d[3], 2);
    EXPECT_EQ(display_title_of(probe), "PROBE 3");
}
