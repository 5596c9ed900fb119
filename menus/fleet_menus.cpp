/*
 * Opens the fleet's order menus, which lead to one craft's order menu either through a target list
 * or through the craft ordered recently. If the fleet has reasons not to follow, menu_fleet_orders
 * shows those instead and any choice closes it. Both handlers build when the menu is null and act
 * on the choice otherwise, passing the selection on through globals such as menu_region,
 * pending_order and selected_object, which are set before the next menu opens.
 */
#include <algorithm>
#include <iterator>
#include <string>

#include "core/text_table.h"
#include "menus/craft_table_text.h"
#include "menus/menu_orders.h"
#include "menus/order_menus.h"
#include "menus/popup_menu.h"
#include "menus/target_classes.h"
#include "menus/target_menus.h"
#include "mission/save_file_globals.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/fleet_command.h"
#include "world/command_state.h"
#include "world/menu_selection.h"

// Maps an entry of the recent list to its index in recently_ordered; -1 marks a position without
// an entry.
int32_t ordered_menu_entries[recent_menu_capacity] = {};

namespace {

constexpr uint32_t fleet_list_style = menu_style_standard | menu_style_keeps_case;
constexpr int fleet_objects_choice = 1;
constexpr int fleet_recent_choice = 2;

int32_t fleet_memory_orders = 0;
int32_t fleet_memory_ordered = 0;

Menu* fleet_open(MenuHandler handler, int32_t* memory, const std::string& text, uint32_t style)
{
    Menu* const menu = menu_create(style);
    menu_build_from_text(memory, menu, text.c_str(), menu_anchor_x, menu_anchor_y, false);
    menu->handler = handler;
    return menu;
}

bool fleet_has_reasons()
{
    // Only the first reason is tested, which suffices because the list ends at the first null or
    // empty one.
    return fleet_command_reasons[0] != nullptr && fleet_command_reasons[0][0] != '\0';
}

// Each reason the fleet does not follow, the first as the title, then "OK".
std::string fleet_reasons_text()
{
    std::string text;
    for (const char* reason : fleet_command_reasons) {
        // Two reasons A and B give "A|B|OK": A is the title, B is choice 1 and OK is choice 2.
        if (reason == nullptr || *reason == '\0')
            break;
        menu_append_name(text, reason);
        text += '|';
    }
    text += "OK";
    return text;
}

void fleet_menu_region()
{
    // The region on the map comes first, then that of the player's craft; with neither,
    // menu_region becomes null.
    menu_region = map_region != nullptr ? map_region : (player_craft != nullptr ? player_craft->region : nullptr);
}

}  // namespace

bool recently_ordered_any()
{
    return std::any_of(std::begin(recently_ordered), std::end(recently_ordered),
                       [](const dynamic* object) { return object != nullptr; });
}

Menu* menu_fleet_orders(Menu* menu, int choice)
{
    if (menu == nullptr) {
        if (fleet_has_reasons())
            return fleet_open(menu_fleet_orders, &fleet_memory_orders, fleet_reasons_text(), menu_style_standard);
        std::string text = text_lookup("MENU_FLEET_ORDERS");
        text += text_lookup("MENU_OBJECTS_IN_REGION");
        if (recently_ordered_any())
            text += text_lookup("MENU_RECENTLY_ORDERED");
        return fleet_open(menu_fleet_orders, &fleet_memory_orders, text, menu_style_standard);
    }
    // The reasons only inform: any of them, and "OK" below them, closes the menu.
    if (fleet_has_reasons()) {
        if (choice < 1)
            return menu;
        menu_close_all();
        return nullptr;
    }
    if (choice == fleet_objects_choice) {
        // The target menu takes its purpose and filter from these globals, so they are set before
        // it opens, and an earlier preset target is cleared.
        pending_order = pending_group_orders;
        target_class_filter = target_class_friendly;
        fleet_menu_region();
        preset_target = nullptr;
        menu_target_class(nullptr, 0);
    } else if (choice == fleet_recent_choice) {
        fleet_menu_region();
        menu_recently_ordered(nullptr, 0);
    }
    return menu;
}

Menu* menu_recently_ordered(Menu* menu, int choice)
{
    if (menu == nullptr) {
        std::string text = text_lookup("MENU_RECENTLY_ORDERED2");
        text += "|-";
        // Cleared on each build, so positions left from a longer list cannot be chosen.
        std::fill(std::begin(ordered_menu_entries), std::end(ordered_menu_entries), -1);
        int count = 0;
        for (int i = 0; i < recent_selection_count; ++i) {
            if (recently_ordered[i] == nullptr)
                continue;
            // Empty slots are skipped, so ordinals and indices drift apart: with slots 0 and 2
            // filled, choice 2 stands for slot 2.
            ordered_menu_entries[count++] = i;
            craft_table_text(text, recently_ordered[i]);
        }
        return fleet_open(menu_recently_ordered, &fleet_memory_ordered, text, fleet_list_style);
    }
    if (choice < 1 || choice > recent_menu_capacity || ordered_menu_entries[choice - 1] < 0)
        return menu;
    // A nonzero value makes the order menu offer the zoom back and priority entries.
    menu_zoom_back = 1;
    // Zero means that no craft has to leave a bay before the order is given.
    launch_before_order = 0;
    selected_object = recently_ordered[ordered_menu_entries[choice - 1]];
    menu_orders_for(selected_object);
    return menu;
}
