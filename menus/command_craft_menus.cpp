/*
 * Opens the menus of the craft in slot 0 and those that pick fighters, shuttles, support craft and
 * crew. A handler called with a null menu builds it; called with an open menu it acts on the
 * choice and returns the menu to show next. Menus whose entries vary translate choices through
 * noted codes, while those built from fixed text use the choice number directly. Orders either act
 * at once or store a pending order and open a target list, and the selection menus fill
 * order_objects before opening the orders of their kind.
 */
#include "menus/command_craft_menus.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/asset_manager.h"
#include "core/text_table.h"
#include "menus/craft_menu_entries.h"
#include "menus/craft_menu_targets.h"
#include "menus/craft_menus.h"
#include "menus/crew_ids.h"
#include "menus/fighter_menus.h"
#include "menus/menu_service.h"
#include "menus/object_menus.h"
#include "menus/popup_menu.h"
#include "menus/shuttle_menus.h"
#include "menus/systems_menu.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/fleet_command.h"
#include "ship/gamer.h"
#include "world/command_state.h"
#include "world/launch_readiness.h"
#include "world/menu_selection.h"
#include "world/recent_objects.h"
#include "world/transit_craft.h"

namespace {

enum command_code : int32_t {
    command_fleet = 1,
    command_shuttles = 2,
    command_fighters = 3,
    command_orders = 4,
    command_target = 5,
    command_systems = 6,
};

// These values are the choice numbers of command_orders_text, where the title and the separators
// are not counted: Tow is 7 and Search and Destroy, after a separator, is 8. Text and values must
// change together.
enum command_order_code : int32_t {
    corders_resume = 1,
    corders_fly_to = 2,
    corders_jump_at = 3,
    corders_escort = 4,
    corders_defend = 5,
    corders_attack = 6,
    corders_tow = 7,
    corders_sad = 8,
    corders_patrol = 9,
    corders_minelay = 10,
    corders_minesweep = 11,
    corders_halt = 12,
    corders_hyperjump = 13,
};

// Craft lines are noted with their index from 0, so these codes must stay above the highest index;
// craft_per_kind may not exceed 98.
enum select_code : int32_t {
    select_all = 98,
    select_none = 99,
    select_orders = 100,
};

constexpr const char* command_orders_text =
    "Command Craft Orders|-|Resume Waypoints|Fly To@|Jump At@|Escort@|Defend@|Attack@|Tow@|-|Search and Destroy|"
    "Patrol|Minelay|Minesweep|Halt";
constexpr int command_recent_ordered = 1;
constexpr int command_any_type = -1;
constexpr int command_mines = 10;
constexpr int32_t command_jump_class = 2;
constexpr int command_support_lines = 48;
// The first display's pages and the bytes of the crew and support-craft pages.
constexpr uint8_t command_crew_page = 4;
constexpr uint8_t command_support_page = 5;

int32_t command_memory = 0;
int32_t command_orders_memory = 0;
int32_t select_fighters_memory = 0;
int32_t select_shuttles_memory = 0;
int32_t support_memory = 0;
int32_t person_class_memory = 0;
int32_t officer_memory = 0;
int32_t pilot_memory = 0;
// The lines noted by the last build. select_entries serves both the fighter and the shuttle
// selection, so it fits only the one built last.
menu_entries command_entries;
menu_entries select_entries;

dynamic& command_craft()
{
    return craft_slots[0];
}

const AssetClass* command_asset()
{
    return player_asset_class();
}

int command_fighter_count()
{
    const AssetClass* const asset = command_asset();
    // The clamp keeps menu loops within the slots of the kind. Without an asset the count is 0,
    // which also drops the kind from the command menu.
    return asset != nullptr ? std::clamp(asset->fighterClassCount(), 0, craft_per_kind) : 0;
}

int command_shuttle_count()
{
    const AssetClass* const asset = command_asset();
    return asset != nullptr ? std::clamp(asset->shuttleClassCount(), 0, craft_per_kind) : 0;
}

int command_atv_count()
{
    const AssetClass* const asset = command_asset();
    return asset != nullptr ? std::clamp(asset->vehicleClassCount(), 0, craft_per_kind) : 0;
}

// The target of the player's craft, or null when there is none. A craft that targets itself counts
// as having no target.
dynamic* command_player_target()
{
    craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr || control->target == player_craft)
        return nullptr;
    return control->target;
}

Menu* command_build()
{
    menu_entries& e = command_entries;
    e.start(text_lookup("MENU_CC_TOP"));
    // Entries that do not apply are left out, which moves the later ones up. Each is therefore
    // added with its code: without a fleet, shuttles or fighters, the orders come first but still
    // mean command_orders.
    if (fleet_command_state != 0)
        e.fragment(text_lookup("MENU_CC_FLEET"), command_fleet);
    if (command_shuttle_count() > 0)
        e.fragment(text_lookup("MENU_CC_SHUTTLES"), command_shuttles);
    if (command_fighter_count() > 0)
        e.fragment(text_lookup("MENU_CC_FIGHTERS"), command_fighters);
    e.fragment(text_lookup("MENU_CC_ORDERS"), command_orders);
    if (command_player_target() != nullptr)
        e.fragment(text_lookup("MENU_CC_TARGET"), command_target);
    e.fragment(text_lookup("MENU_CC_SYSTEMS"), command_systems);
    return e.open(menu_command_craft, &command_memory);
}

Menu* command_act(Menu* menu, int choice)
{
    switch (command_entries.code_of(choice)) {
    case command_fleet: return craft_open_fleet_orders();
    // The caps are set before the selection opens because the orders menu reached from there is
    // meant to offer the full set.
    case command_shuttles: order_menu_caps = order_caps_all; return menu_select_shuttles(nullptr, 0);
    case command_fighters: order_menu_caps = order_caps_all; return menu_select_fighters(nullptr, 0);
    case command_orders: return menu_command_craft_orders(nullptr, 0);
    case command_target:
        // The target is read again, since it may have gone while the menu was open; in that case
        // the menu just closes.
        if (dynamic* const target = command_player_target()) {
            selected_object = target;
            return menu_object_orders(nullptr, 0);
        }
        return craft_menu_close();
    case command_systems: return menu_systems(nullptr, 0);
    default: return menu;
    }
}

// Takes a plain function pointer, so the lambdas passed in cannot capture anything and get the
// craft as their argument.
Menu* command_order(void (*give)(dynamic&))
{
    give(command_craft());
    return craft_menu_close();
}

Menu* command_target_class()
{
    return craft_open_target_class();
}

Menu* command_orders_act(Menu* menu, int choice)
{
    dynamic* const craft = &command_craft();
    switch (choice) {
    case corders_resume: return command_order([](dynamic& d) { d.follow_waypoints(); });
    // Orders that need a target do not act yet. They pass on the kind of order and the function
    // that opens the matching target list, and the order follows from the pick.
    case corders_fly_to: return craft_menu_pick_target(menu, craft, pending_move_to, craft_open_region_targets);
    case corders_jump_at:
        // The class filter and the empty preset must be in place before the pick opens the class
        // list.
        target_class_filter = command_jump_class;
        preset_target = nullptr;
        return craft_menu_pick_target(menu, craft, craft_pending_jump_at, command_target_class);
    case corders_escort: return craft_menu_pick_target(menu, craft, pending_escort, craft_open_region_targets);
    case corders_defend: return craft_menu_pick_target(menu, craft, pending_order_escort, craft_open_region_targets);
    case corders_attack: return craft_menu_pick_target(menu, craft, pending_strike, craft_open_region_targets);
    case corders_tow: return craft_menu_pick_target(menu, craft, pending_tow_home, craft_open_tac_targets);
    case corders_sad: return command_order([](dynamic& d) { d.order_sad(craft_region_index(d), command_any_type); });
    case corders_patrol: return command_order([](dynamic& d) { d.order_patrol(craft_region_index(d)); });
    case corders_minelay: return command_order([](dynamic& d) { d.order_lay(craft_region_index(d), command_mines); });
    case corders_minesweep:
        return command_order([](dynamic& d) { d.order_sweep(craft_region_index(d), command_mines); });
    case corders_halt: return command_order([](dynamic& d) { d.hold(); });
    case corders_hyperjump:
        // The destination is cleared along with the new pending order, so one left from an earlier
        // order cannot be used with it.
        pending_order = pending_leave;
        order_destination = nullptr;
        return craft_open_hsd_quadrant();
    default: return menu;
    }
}

// The twins of the fighter and the shuttle selection.
struct selection_kind {
    const char* title_key;
    const char* prefix;
    int first_slot;
    int (*count)();
    const char* (*label)(int n);
    MenuHandler handler;
    MenuHandler orders;
    int32_t* memory;
};

const selection_kind select_fighter_kind = {"MENU_SELECT_FIGHTERS", "FC", craft_first_fighter_slot,
    command_fighter_count, fighter_class_label, menu_select_fighters, menu_fighter_orders, &select_fighters_memory};
const selection_kind select_shuttle_kind = {"MENU_SELECT_SHUTTLES", "SC", craft_first_shuttle_slot,
    command_shuttle_count, shuttle_class_label, menu_select_shuttles, menu_shuttle_orders, &select_shuttles_memory};

Menu* select_build(const selection_kind& kind)
{
    menu_entries& e = select_entries;
    e.start(text_lookup(kind.title_key));
    const int n = kind.count();
    for (int i = 0; i < n; ++i) {
        e.text() += '|';
        menu_craft_name(e.text(), kind.prefix, i + 1, kind.label(i));
        e.text() += " ~";
        // Only craft in the DEPLOY_OUT state are starred; every other state leaves the line bare.
        if (craft_slots[kind.first_slot + i].deploy_state == DEPLOY_OUT)
            e.text() += '*';
        // The index is the code, so a craft line falls to the default case of select_act and
        // toggles its check.
        e.note(i);
    }
    e.separator();
    e.fragment(text_lookup("MENU_SELECT_CRAFT_ALL"), select_all);
    e.fragment(text_lookup("MENU_SELECT_CRAFT_NONE"), select_none);
    e.fragment(text_lookup("MENU_SELECT_CRAFT_ORDERS"), select_orders);
    return e.open(kind.handler, kind.memory);
}

// The checked craft lines become the order objects; whether any is checked.
bool select_checked_orders(const Menu& menu, const selection_kind& kind)
{
    const int lines = kind.count();
    order_object_count = 0;
    int line = 0;
    // Stopping after the craft lines keeps the all, none and orders entries from being taken for
    // craft.
    for (int i = 0; i < menu.count && line < lines; ++i) {
        const MenuItem& item = menu.items[static_cast<size_t>(i)];
        if (!item.selectable())
            continue;
        if (item.checked != 0)
            order_objects[order_object_count++] = &craft_slots[kind.first_slot + line];
        ++line;
    }
    return order_object_count > 0;
}

Menu* select_act(Menu* menu, int choice, const selection_kind& kind)
{
    switch (select_entries.code_of(choice)) {
    case select_all: menu_set_all_checks(menu, true); return menu;
    case select_none: menu_set_all_checks(menu, false); return menu;
    case select_orders:
        if (!select_checked_orders(*menu, kind)) {
            // Clearing the first entry keeps code that looks only there from acting on an earlier
            // selection.
            order_objects[0] = nullptr;
            return craft_menu_close();
        }
        // The region and the system item are set before the orders menu is built, so it starts
        // from the player's current region and not from an earlier menu's state.
        menu_region = hud_region();
        order_menu_system_item = 0;
        return kind.orders(nullptr, 0);
    default: menu_toggle_current_check(menu); return menu;
    }
}

Menu* select_menu(Menu* menu, int choice, const selection_kind& kind)
{
    if (menu == nullptr)
        return select_build(kind);
    return select_act(menu, choice, kind);
}

void support_lines(std::string& text, const char* prefix, int count, const char* (*label)(int n))
{
    for (int i = 0; i < count; ++i) {
        text += '|';
        menu_craft_name(text, prefix, i + 1, label(i));
    }
}

// For menus whose whole text is known beforehand. No codes are noted, so the handler gets plain
// choice numbers.
Menu* command_build_text(MenuHandler handler, int32_t* memory, const std::string& text)
{
    Menu* const menu = menu_create(menu_style_standard);
    menu_build_from_text(memory, menu, text.c_str(), menu_anchor_x, menu_anchor_y, false);
    menu->handler = handler;
    return menu;
}

// The crew page shows the person of the ordinal within the class's rows.
Menu* command_crew_index(Menu* menu, int choice, int rows)
{
    if (choice < 1 || choice > rows)
        return menu;
    if (craft_control* const control = craft_control_of(player_craft))
        control->mode_bytes_b[command_crew_page] = static_cast<uint8_t>(choice - 1);
    return craft_menu_close();
}

}  // namespace

Menu* menu_command_craft(Menu* menu, int choice)
{
    // Done on both the building and the acting call, as another menu may have changed the order
    // object in between.
    set_order_object(0);
    if (menu == nullptr)
        return command_build();
    return command_act(menu, choice);
}

Menu* menu_command_craft_orders(Menu* menu, int choice)
{
    set_order_object(0);
    if (menu == nullptr) {
        std::string text = command_orders_text;
        // The extra entry comes last, so it becomes choice 13 without shifting the others.
        if (craft_menu_debug())
            text += "|Hyperjump@";
        return command_build_text(menu_command_craft_orders, &command_orders_memory, text);
    }
    Menu* const next = command_orders_act(menu, choice);
    // Every known order puts the craft among the recent objects, even one that has only opened a
    // target list so far. The result is kept in next because the order is handled first.
    if (choice >= corders_resume && choice <= corders_hyperjump)
        recent_objects_add(command_recent_ordered, &command_craft());
    return next;
}

Menu* menu_select_fighters(Menu* menu, int choice)
{
    return select_menu(menu, choice, select_fighter_kind);
}

Menu* menu_select_shuttles(Menu* menu, int choice)
{
    return select_menu(menu, choice, select_shuttle_kind);
}

Menu* menu_support_craft(Menu* menu, int choice)
{
    if (menu == nullptr) {
        std::string text = "Craft|-";
        // The display byte counts through all three groups, so their order here matters. With four
        // fighters and two shuttles, choice 6 is stored as 5 and means the second shuttle.
        support_lines(text, "FC", command_fighter_count(), fighter_class_label);
        support_lines(text, "SC", command_shuttle_count(), shuttle_class_label);
        support_lines(text, "OC", command_atv_count(), atv_class_label);
        return command_build_text(menu_support_craft, &support_memory, text);
    }
    if (choice < 1 || choice > command_support_lines)
        return menu;
    if (craft_control* const control = craft_control_of(player_craft)) {
        // Unlike the crew choices, this one also turns the first display to its page.
        control->mfd1_page = command_support_page;
        control->mode_bytes_b[command_support_page] = static_cast<uint8_t>(choice - 1);
    }
    return craft_menu_close();
}

Menu* menu_person_class(Menu* menu, int choice)
{
    if (menu == nullptr)
        return command_build_text(menu_person_class, &person_class_memory, text_lookup("MENU_CVD_PERSON_CLASS"));
    if (choice != 1 && choice != 2)
        return menu;
    // The class, 0 for officers and 1 for pilots, is stored before the second menu opens; the row
    // picked there goes to the same page's place in mode_bytes_b.
    if (craft_control* const control = craft_control_of(player_craft))
        control->mode_bytes_a[command_crew_page] = static_cast<uint8_t>(choice - 1);
    return choice == 1 ? menu_officer(nullptr, 0) : menu_pilot(nullptr, 0);
}

Menu* menu_officer(Menu* menu, int choice)
{
    if (menu == nullptr)
        return command_build_text(menu_officer, &officer_memory, text_lookup("MENU_OFFICER"));
    // Officers and pilots write the same row byte, each with its own row limit, so the row has
    // meaning only together with the class stored by menu_person_class.
    return command_crew_index(menu, choice, crew_officer_posts);
}

Menu* menu_pilot(Menu* menu, int choice)
{
    if (menu == nullptr)
        return command_build_text(menu_pilot, &pilot_memory, text_lookup("MENU_PILOT"));
    return command_crew_index(menu, choice, crew_pilot_posts);
}
