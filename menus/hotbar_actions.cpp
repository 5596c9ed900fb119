#include "menus/hotbar_actions.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "core/asset_manager.h"
#include "core/fixed_math.h"
#include "core/item_defs.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "menus/atv_deploy_menus.h"
#include "menus/cargo_menus.h"
#include "menus/command_craft_menus.h"
#include "menus/craft_menus.h"
#include "menus/crew_menus.h"
#include "menus/diagnostic_menus.h"
#include "menus/drone_menus.h"
#include "menus/fighter_menus.h"
#include "menus/hotbar.h"
#include "menus/hotbar_map_panel.h"
#include "menus/hotbar_previews.h"
#include "menus/hyperspace_menus.h"
#include "menus/map_menus.h"
#include "menus/menu_links.h"
#include "menus/menu_orders.h"
#include "menus/menu_service.h"
#include "menus/nav_menus.h"
#include "menus/popup_menu.h"
#include "menus/priority_menus.h"
#include "menus/probe_menus.h"
#include "menus/setting_menus.h"
#include "menus/shuttle_menus.h"
#include "menus/systems_menu.h"
#include "menus/target_menus.h"
#include "menus/weapon_menus.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "render/host_services.h"
#include "ship/gamer.h"
#include "world/command_state.h"

namespace {

// Group bits of craft_control::hud_options.
constexpr uint8_t actions_group_fighters = 0x1;
constexpr uint8_t actions_group_shuttles = 0x2;
constexpr uint8_t actions_group_vehicles = 0x4;
constexpr uint8_t actions_group_probes = 0x8;
constexpr uint8_t actions_group_weapons = 0x10;

constexpr uint8_t actions_autopilot = 0x1;
constexpr uint8_t actions_computer_control = 0x2;

// The keys J and C without modifiers: the disruptor and the tractor beam.
constexpr int actions_key_disruptor = 36;
constexpr int actions_key_tractor = 46;

constexpr int actions_focus_target = 0;
constexpr int actions_focus_second = 1;
constexpr int actions_focus_first = 2;
constexpr int actions_mission_page = 6;
// The first display's scanner page selector: it shows only an object the scanner may read.
constexpr int actions_scanner_id = 168;
// Weapon mount lamps 110-139 and probe lamps 140-149.
constexpr int actions_first_mount_id = 110;
constexpr int actions_mount_count = 30;
constexpr int actions_second_row_mount = 10;
constexpr int actions_unguided_mounts = 20;
constexpr int actions_first_probe_id = 140;
constexpr uint8_t actions_no_mount = 255;
// Mine items, and the guided weapons whose lamp only chooses the mount.
constexpr int actions_first_mine = 287;
constexpr int actions_last_mine = 289;
constexpr int actions_guided_a = 273;
constexpr int actions_guided_b = 277;
constexpr uint8_t actions_crew_page = 4;
constexpr uint8_t actions_support_page = 5;

int actions_scaled_x(int x)
{
    return fmuldiv(static_cast<float>(x), static_cast<float>(screen_width), 640.0f);
}

int actions_scaled_y(int y)
{
    return fmuldiv(static_cast<float>(y), static_cast<float>(screen_height), 480.0f);
}

// A menu opens beside the row, towards the middle of the screen.
void actions_anchor_at(const hotbar_button& row)
{
    menu_anchor_y = actions_scaled_y(row.y1 + row.height);
    if (actions_scaled_x(row.x1) < screen_width / 2) {
        menu_cascade_right = 1;
        menu_anchor_x = actions_scaled_x(row.x2 + 5);
    } else {
        menu_cascade_right = 0;
        menu_anchor_x = actions_scaled_x(row.x1 - 5);
    }
}

// The index of the player's craft within its group; a person keeps the last one.
void actions_note_craft_index()
{
    if (player_craft == nullptr)
        return;
    const int slot = player_craft->slot;
    const int kind = craft_slot_kind(slot);
    if (kind == 0)
        menu_craft_index = 0;
    else if (kind < 4)
        menu_craft_index = craft_slot_index_in_kind(slot);
}

void actions_toggle_group(craft_control& control, uint8_t group)
{
    control.hud_options = static_cast<uint8_t>(control.hud_options ^ group);
    menu_redraw = 1;
}

uint8_t actions_next_autopilot(uint8_t bits)
{
    if ((bits & actions_autopilot) == 0)
        return actions_autopilot;
    if ((bits & actions_computer_control) == 0)
        return actions_autopilot | actions_computer_control;
    return 0;
}

bool actions_display_shown(const craft_control& control, int focus)
{
    switch (focus) {
    case actions_focus_target: return control.mfd_toggle_a != 0;
    case actions_focus_second: return control.mfd2_on != 0;
    default: return control.mfd_toggle_b != 0;
    }
}

void actions_focus(craft_control& control, int focus)
{
    if (actions_display_shown(control, focus))
        control.mfd_focus = static_cast<uint8_t>(focus);
}

// A click on a contact drawn in a display picks it; anywhere else in the display takes the focus.
void actions_display_click(craft_control& control, int focus)
{
    if (!target_cycle_under_pointer())
        actions_focus(control, focus);
}

void actions_open(MenuHandler handler)
{
    handler(nullptr, 0);
}

void actions_command_craft_menu()
{
    menu_craft_index = 0;
    menu_craft = craft_slots != nullptr ? &craft_slots[0] : nullptr;
    actions_open(menu_command_craft);
}

// Aboard the command craft the crew and support-craft pages ask which person or craft to show.
void actions_page_choice(uint8_t page)
{
    if (page != actions_crew_page && page != actions_support_page)
        return;
    menu_anchor_x -= 1;
    menu_anchor_y -= 3;
    if (page == actions_support_page) {
        actions_open(menu_support_craft);
        return;
    }
    const AssetClass* const asset = player_asset_class();
    const bool crewed = asset != nullptr && std::any_of(std::begin(asset->crewGroup), std::end(asset->crewGroup),
                                                [](const CrewGroup& group) { return group.count > 0; });
    actions_open(crewed ? menu_person_class : menu_officer);
}

// Opens the menu with the anchor moved by (dx, dy).
void actions_open_at(MenuHandler handler, int dx, int dy)
{
    menu_anchor_x += dx;
    menu_anchor_y += dy;
    actions_open(handler);
}

// The crew or cargo menu of the shuttle or ground vehicle the player is in.
void actions_vehicle_menu(const craft_control& control, MenuHandler shuttle, MenuHandler vehicle)
{
    if (control.is_shuttle != 0)
        actions_open(shuttle);
    else if (control.is_atv != 0)
        actions_open(vehicle);
}

// A weapon mount's lamp: an empty mount clears the selection; a mine opens the mine menu; any
// other unguided weapon of the first twenty mounts opens the weapon menu, or in a ground vehicle
// selects the mount or clears the selection when it already is selected.
void actions_weapon_mount(craft_control& control, int mount)
{
    lock_record* const current = control.mtd_states;
    const int item = player_craft->weapon_item_or_none(mount);
    if (item == no_item) {
        if (current != nullptr)
            current->weapon_slot = actions_no_mount;
        return;
    }
    designation_weapon = mount;
    const bool mine = item >= actions_first_mine && item <= actions_last_mine;
    const bool guided = item == actions_guided_a || item == actions_guided_b;
    if (mine) {
        if (open_menus == nullptr)
            actions_open_at(menu_mine_launch, 1, 2);
        return;
    }
    if (guided || mount >= actions_unguided_mounts)
        return;
    if (control.is_atv != 0) {
        if (current != nullptr)
            current->weapon_slot = current->weapon_slot == mount ? actions_no_mount : static_cast<uint8_t>(mount);
        return;
    }
    if (control.weapons_armed == 0)
        player_craft->arm_weapons();
    if (open_menus == nullptr)
        actions_open_at(menu_weapon_select, 1, mount < actions_second_row_mount ? 2 : 0);
}

// A target display mode that the place allows (space targets in space, air and ground targets on
// a planet), and the tactical target menu picks the craft's target.
void actions_targets(craft_control& control, int mode, bool on_planet, int dy)
{
    const bool planet = player_craft->region != nullptr && player_craft->region->surface_kind != 0;
    if (planet != on_planet)
        return;
    control.mfd_focus = actions_focus_target;
    hotbar_set_target_mode(control, mode);
    pending_order = pending_take_target;
    menu_region = hud_region();
    menu_anchor_y += dy;
    menu_anchor_x += 2;
    actions_open(menu_tac_targets);
}

// The hyperspace destination of the player's craft, or of the map's view.
void actions_hyperspace()
{
    if (view_mode == view_mode_tactical_map)
        pending_order = pending_show_region;
    else if (player_craft->anomaly == nullptr)
        pending_order = pending_hyper_jump;
    order_objects[0] = player_craft;
    order_object_count = 1;
    order_destination = nullptr;
    actions_open(menu_hsd_quadrant);
}

// The region target menu that centres the map on the picked object.
void actions_map_targets()
{
    pending_order = pending_centre_map;
    menu_region = map_region != nullptr ? map_region : player_craft->region;
    actions_open(menu_region_targets);
}

// The displays' selectors: the first display's page, the second display's page, the target
// display's mode; each takes the focus.
bool actions_display_selector(craft_control& control, int id)
{
    if (id == actions_scanner_id && !hotbar_tracked_allows_smd()) {
        hotbar_restore_previews(hotbar_restore_first_page);
        return true;
    }
    if (id >= 158 && id <= 173)
        hotbar_keep_previews();
    if (id >= 166 && id <= 173) {
        control.mfd1_page = static_cast<uint8_t>(id - 166);
        control.mfd_focus = actions_focus_first;
        if (control.mfd1_page == actions_mission_page)
            actions_open(menu_mission);
        else if (control.is_command_craft != 0)
            actions_page_choice(control.mfd1_page);
        return true;
    }
    switch (id) {
    case 158: actions_targets(control, 2, false, -4); return true;
    case 159: actions_targets(control, 0, true, -4); return true;
    case 160: actions_targets(control, 1, true, -2); return true;
    case 161:
        hotbar_set_target_mode(control, 3);
        control.mfd_focus = actions_focus_target;
        return true;
    case 162:
        control.mfd2_page = 0;
        control.mfd_focus = actions_focus_second;
        actions_open_at(menu_nav_map, 2, -4);
        return true;
    case 163:
        control.mfd2_page = 1;
        control.mfd_focus = actions_focus_second;
        if (control.is_command_craft != 0)
            actions_open_at(menu_nav_route, 2, -2);
        return true;
    case 164:
        control.mfd2_page = 3;
        control.mfd_focus = actions_focus_second;
        actions_open_at(menu_probe_select, 2, -4);
        return true;
    case 165: control.mfd2_page = 2; control.mfd_focus = actions_focus_second; return true;
    default: return false;
    }
}

// A craft lamp opens that craft's menu a little below and left of the lamp.
bool actions_craft_lamp(int id)
{
    struct lamp_group {
        int first_id;
        int first_slot;
        int drop;
        MenuHandler handler;
    };
    static constexpr lamp_group groups[] = {
        {52, craft_first_fighter_slot, 1, menu_fighter},
        {68, craft_first_shuttle_slot, 2, menu_shuttle},
        {84, craft_first_atv_slot, 2, menu_atv},
    };
    for (const lamp_group& group : groups) {
        if (id < group.first_id || id >= group.first_id + craft_per_kind)
            continue;
        menu_craft_index = id - group.first_id;
        menu_craft = &craft_slots[group.first_slot + menu_craft_index];
        menu_anchor_x -= 1;
        menu_anchor_y += group.drop;
        actions_open(group.handler);
        return true;
    }
    return false;
}

// The orders button: the orders of the craft the player flies or drives, with the systems entry.
void actions_own_orders(const craft_control& control)
{
    order_menu_system_item = 1;
    if (control.is_fighter != 0 || control.is_shuttle != 0) {
        const bool fighter = control.is_fighter != 0;
        order_menu_caps = order_caps_all;
        set_order_object(menu_craft_index + (fighter ? craft_first_fighter_slot : craft_first_shuttle_slot));
        actions_open(fighter ? menu_fighter_orders : menu_shuttle_orders);
    } else if (control.is_atv != 0) {
        actions_open(menu_atv_orders);
    }
}

void actions_craft_row(craft_control& control, int id)
{
    if (actions_craft_lamp(id))
        return;
    switch (id) {
    case 35: actions_toggle_group(control, actions_group_fighters); return;
    case 36: actions_toggle_group(control, actions_group_shuttles); return;
    case 37: actions_toggle_group(control, actions_group_vehicles); return;
    case 38: actions_toggle_group(control, actions_group_probes); return;
    case 39: actions_open(menu_reactor_set); return;
    case 41: actions_open(menu_shield_set); return;
    case 44: actions_open(menu_engine_set); return;
    case 45: actions_open(menu_iod_set); return;
    case 46: actions_open(menu_pta_set); return;
    case 47: menu_push_key(actions_key_disruptor); return;
    case 48: menu_push_key(actions_key_tractor); return;
    case 50: control.autopilot = actions_next_autopilot(control.autopilot); return;
    case 51: actions_command_craft_menu(); return;
    case 105: actions_open(menu_atv_options); return;
    case 106: actions_vehicle_menu(control, menu_shuttle_crew, menu_atv_crew); return;
    case 107: actions_open(menu_drone_options); return;
    case 108: actions_vehicle_menu(control, menu_shuttle_cargo, menu_atv_cargo); return;
    case 109: actions_own_orders(control); return;
    case 100: actions_display_click(control, actions_focus_second); return;
    case 101: actions_display_click(control, actions_focus_target); return;
    case 102:
        if (control.target != nullptr)
            control.target = nullptr;
        else
            actions_focus(control, actions_focus_first);
        return;
    case 103: actions_open(menu_cloak_set); return;
    case hotbar_commlink_id: {
        Menu* const menu = menu_commlink(nullptr, 0);
        menu->side_marker = 0;
        return;
    }
    case 152: actions_open(menu_priority); return;
    case 151: actions_open(menu_fleet_orders); return;
    case 153: actions_map_targets(); return;
    case 154: actions_toggle_group(control, actions_group_weapons); return;
    case 157: actions_hyperspace(); return;
    case 174:
        if (view_mode == view_mode_tactical_map)
            debug_map_menu_open();
        else
            debug_menu_open();
        return;
    case 156: actions_open(menu_map_filter); return;
    case 155:
        control.show_mine_grid = control.show_mine_grid != 0 ? 0 : 1;
        menu_redraw = 1;
        return;
    default: break;
    }
    if (id >= actions_first_mount_id && id < actions_first_mount_id + actions_mount_count)
        actions_weapon_mount(control, id - actions_first_mount_id);
    else if (id >= actions_first_probe_id && id < actions_first_probe_id + probe_menu_entry_count) {
        menu_probe_index = id - actions_first_probe_id;
        actions_open_at(menu_probe, -1, 2);
    } else {
        actions_display_selector(control, id);
    }
}

}  // namespace

void hotbar_click(const hotbar_button& row)
{
    actions_note_craft_index();
    actions_anchor_at(row);
    menu_redraw = 1;
    if (view_mode == view_mode_tactical_map && hotbar_map_panel_click(row))
        return;
    craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr)
        return;
    actions_craft_row(*control, row.id);
}
