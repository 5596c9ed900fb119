// The fixture of the weapon, probe and navigation display menus' tests: the player in the
// command craft with its designation records, the player record's mounts and the menu texts.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/item_defs.h"
#include "core/text_table.h"
#include "draw/camera_view.h"
#include "menus/menu_orders.h"
#include "menus/popup_menu.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/gamer.h"
#include "support/temp_dir.h"
#include "world/command_state.h"
#include "world/routes.h"

namespace display_menus_kit {

// Each line holds a key, a space and the text, in which a bar starts an entry: "Probes|1|2" to 10
// makes a title and ten entries. The tests look for capitals, as "Back" is shown as BACK.
inline constexpr char display_test_texts[] =
    "MENU_WEAPON_SELECT Mount %s\n"
    "MENU_MISSILE_SELECT |Select\n"
    "MENU_CANCEL_FATAL |Cancel fatal\n"
    "MENU_FATAL_DESIGNATE |Designate@\n"
    "MENU_MINE_LAUNCH Mines|Launch|Cancel\n"
    "MENU_GEN_PROBE Probe\n"
    "MENU_GEN_IN in\n"
    "MENU_GEN_ZOOM_BACK Back\n"
    "MENU_PRIORITY_ADD |Watch\n"
    "MENU_GEN_LAUNCH Launch\n"
    "MENU_GEN_JUMP_AT Jump\n"
    "MENU_GEN_NORMAL Normal\n"
    "MENU_GEN_SILENT Silent\n"
    "MENU_GEN_DETACH Detach\n"
    "MENU_VIEW_PROBE_R Probe view\n"
    "MENU_VIEW_LOCAL_R Local view\n"
    "MENU_PROBE_SELECT Probes|1|2|3|4|5|6|7|8|9|10\n"
    "MENU_CLEAR_NAV_ROUTE |Clear route\n";

// The weapon_slot value of a designation record without a mount; SetUp gives it to each record of
// the command craft.
inline constexpr uint8_t display_no_mount = 255;

// Collects the text items in menu order. Other kinds are skipped, so a position in the result is
// not an index into menu->items.
inline std::vector<std::string> display_entries_of(const Menu* menu)
{
    std::vector<std::string> texts;
    for (int32_t i = 0; i < menu->count; ++i) {
        const MenuItem& item = menu->items[static_cast<size_t>(i)];
        if (item.kind == menu_item_text)
            texts.push_back(item.text);
    }
    return texts;
}

// Returns the first title, or an empty string when the menu has none.
inline std::string display_title_of(const Menu* menu)
{
    for (int32_t i = 0; i < menu->count; ++i) {
        if (menu->items[static_cast<size_t>(i)].kind == menu_item_title)
            return menu->items[static_cast<size_t>(i)].text;
    }
    return {};
}

class DisplayMenus : public ::testing::Test {
protected:
    void SetUp() override
    {
        texts_.write("LANGUAGE.LNG", display_test_texts);
        // A failed load ends SetUp here and the test body is skipped, but TearDown still runs, so
        // it must cope with a half-finished setup.
        ASSERT_EQ(text_table_load_file((texts_.path() / "LANGUAGE.LNG").c_str()), 0);
        craft_slots_construct();
        craft_slots_init_controls();
        player_craft = &craft_slots[0];
        record_ = std::make_unique<GAMER_CLASS>();
        std::fill(std::begin(record_->weaponLoad), std::end(record_->weaponLoad), static_cast<int16_t>(no_item));
        gamer = record_.get();
        for (int i = 0; i < mtd_states_command_craft; ++i)
            command().mtd_states[i].weapon_slot = display_no_mount;
        menu_zoom_back = 0;
        view_mode = 0;
        pending_order = 0;
    }
    void TearDown() override
    {
        menu_close_all();
        pause_count = 0;
        craft_slots[0].anomaly = nullptr;
        player_craft = nullptr;
        // The record is freed with the fixture, after TearDown, so the global has to let go of it
        // first.
        gamer = nullptr;
        item_defs = nullptr;
        // The map region and the route can be objects of the finished test; they are cleared
        // without being followed.
        map_region = nullptr;
        hud_route = nullptr;
        menu_zoom_back = 0;
        view_mode = 0;
        pending_order = 0;
        order_object_count = 0;
        order_objects[0] = nullptr;
        craft_slots_free_controls();
        text_table_free();
    }

    craft_control& command() { return craft_slots[0]; }
    // The index is not checked and must be below mtd_states_command_craft.
    lock_record& record(int i) { return command().mtd_states[i]; }

    test_support::TempDir texts_;
    std::unique_ptr<GAMER_CLASS> record_;
};

}  // namespace display_menus_kit
