/*
 * Lets the player pick the object that a pending order goes to. The region, tactical and
 * navigation menus choose a category and open a list of one target class, of the recently observed
 * objects or of priorities; a pick from the class or recent list sets order_target and runs the
 * order. A handler called with a null menu builds its menu, otherwise it carries out the choice
 * and returns the menu that stays, or null after closing the menus. The lists read their filters
 * from shared state, so a filter has to be set before its list is built.
 */
#include "menus/target_menus.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <string>

#include "core/region_table.h"
#include "core/text_table.h"
#include "menus/craft_table_text.h"
#include "menus/menu_format.h"
#include "menus/menu_orders.h"
#include "menus/popup_menu.h"
#include "menus/priority_menus.h"
#include "menus/target_classes.h"
#include "menus/zone_menus.h"
#include "mission/save_file_globals.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "render/host_services.h"
#include "terrain/terrain_frame.h"
#include "world/command_state.h"
#include "world/contact_list.h"
#include "world/menu_objects.h"
#include "world/region_load.h"
#include "world/region_names.h"
#include "world/tacops_state.h"

int32_t recent_filter = recent_all;
// Maps a choice of the recent list to an index into recently_observed; -1 marks an entry that does
// not exist.
int32_t recent_menu_entries[recent_menu_capacity] = {};
// Maps a choice of the region menu to its action; 0 marks an entry that does not exist.
int32_t region_target_actions[region_target_action_capacity] = {};

namespace {

// The object lists keep the names' case and their columns.
constexpr uint32_t targets_list_style = menu_style_standard | menu_style_keeps_case;

// Actions of the region target menu's entries.
enum : int32_t {
    action_first_item_class = 1,
    action_last_craft_class = 13,
    action_recent = 14,
    action_priority = 15,
    action_nothing = 16,
    action_local_region = 17,
    action_zone = 18,
    action_planet_map = 19,
};

// The classes the region menu's actions 1 to 13, the tactical menu's entries 1 to 9 and the
// navigation menu's entries 1 to 4 open.
constexpr int targets_region_classes[] = {target_class_planet,   target_class_moon,    target_class_navigation,
                                          target_class_hazard,   target_class_support, target_class_friendly,
                                          target_class_enemy,    target_class_disabled, target_class_threat,
                                          target_class_tractor,  target_class_fatal,   target_class_sos,
                                          target_class_other};
// Leaves out the four item classes, so tactical entry 1 is support and entry 9 is other. Inserting
// a class in the table above shifts these two views as well as the region menu's actions.
constexpr std::span<const int> targets_tac_classes = std::span(targets_region_classes).subspan(4);
constexpr std::span<const int> targets_nav_classes = std::span(targets_region_classes).first(4);

// These numbers continue after the nine class entries and have to follow the order in which
// menu_tac_targets appends its text; separators are not counted.
constexpr int tac_recent_entry = 10;
constexpr int tac_priority_entry = 11;
constexpr int tac_nothing_entry = 12;
// The same continuation after the four class entries of the navigation menu.
constexpr int nav_recent_entry = 5;
constexpr int nav_priority_entry = 6;
constexpr int nav_nothing_entry = 7;

// Each menu hands its own slot to menu_build_from_text, so what is kept for one menu does not
// affect another.
int32_t targets_memory_region = 0;
int32_t targets_memory_class = 0;
int32_t targets_memory_recent = 0;
int32_t targets_memory_tac = 0;
int32_t targets_memory_nav = 0;

Menu* targets_open(MenuHandler handler, int32_t* memory, const std::string& text, uint32_t style)
{
    Menu* const menu = menu_create(style);
    menu_build_from_text(memory, menu, text.c_str(), menu_anchor_x, menu_anchor_y, false);
    menu->handler = handler;
    return menu;
}

Menu* targets_close()
{
    menu_close_all();
    return nullptr;
}

const char* targets_region_shown_name()
{
    return menu_region != nullptr ? region_display_name(region_name(menu_region)) : "";
}

// A preset target takes the order without a menu; the executor's menu, if any, is returned in
// `opened`.
bool targets_preset(Menu*& opened)
{
    if (preset_target == nullptr)
        return false;
    order_target = preset_target;
    opened = execute_pending_order();
    // The preset serves a single order: if it stayed set, the next target menu to be built would
    // give its order to the same object without asking.
    preset_target = nullptr;
    return true;
}

// The order goes to the picked object; a menu the executor opens stays below this one.
Menu* targets_give(Menu* menu, dynamic* target)
{
    order_target = target;
    // When the executor opens a menu, order_target stays set and this menu remains open. It is
    // cleared only when the order ended without a further menu.
    if (execute_pending_order() != nullptr)
        return menu;
    order_target = nullptr;
    return targets_close();
}

// The order is carried out without a target.
Menu* targets_nothing()
{
    order_target = nullptr;
    execute_pending_order();
    // Cleared a second time so that nothing the executor may have left there outlasts the order.
    order_target = nullptr;
    return targets_close();
}

Menu* targets_open_class(Menu* menu, int target_class)
{
    target_class_filter = target_class;
    // With a preset still set, the call below would run the order instead of building the list.
    // The new list opens on top, and the current menu is returned so that it stays open beneath
    // it.
    preset_target = nullptr;
    menu_target_class(nullptr, 0);
    return menu;
}

Menu* targets_open_recent(Menu* menu, int32_t filter)
{
    // Set first because the list applies the filter while it is being built; changing it later
    // would not alter the entries.
    recent_filter = filter;
    menu_recently_observed(nullptr, 0);
    return menu;
}

Menu* targets_open_priority(Menu* menu, int32_t filter)
{
    recent_filter = filter;
    priority_menu_mode = priority_mode_pick;
    menu_priority_list(nullptr, 0);
    return menu;
}

bool targets_order_between(int32_t first, int32_t last)
{
    // Both ends are included, and the test relies on the numeric order of the pending order
    // values: a new value placed between the two would be offered the entry to do nothing as well.
    return pending_order >= first && pending_order <= last;
}

// The region target menu's text, noting each entry's action.
class region_target_text {
public:
    explicit region_target_text(const char* region_shown)
    {
        menu_append_format(text_, "Targets In %s", region_shown);
        // Clears what the last build left, so that a choice beyond the new entries finds action 0,
        // which region_targets_act ignores.
        std::fill(std::begin(region_target_actions), std::end(region_target_actions), 0);
    }
    void add(const char* fragment, int32_t action)
    {
        text_ += fragment;
        if (count_ < region_target_action_capacity)
            region_target_actions[count_++] = action;
    }
    // One fragment holds several entries here, so the range from first to last has to cover
    // exactly as many actions as the fragment has entries. With one too few, the choices after it
    // would run the wrong action.
    void add_entries(const char* fragment, int32_t first, int32_t last)
    {
        text_ += fragment;
        for (int32_t action = first; action <= last && count_ < region_target_action_capacity; ++action)
            region_target_actions[count_++] = action;
    }
    // The bar and any separator come from the format, while the language text supplies just the
    // wording; add is used where the fragment is already complete.
    void add_named(const char* format, const char* key, int32_t action)
    {
        menu_append_format(text_, format, text_lookup(key));
        if (count_ < region_target_action_capacity)
            region_target_actions[count_++] = action;
    }
    std::string& text() { return text_; }

private:
    std::string text_;
    int count_ = 0;
};

void region_targets_map_entries(region_target_text& text)
{
    // The map may show a region other than the one the player's craft is in; only then is there a
    // local region to go back to.
    const bool elsewhere = player_craft != nullptr && player_craft->region != map_region;
    const bool surface = map_region != nullptr && map_region->surface_kind != 0;
    // The separator is written only if at least one entry will follow it. It bypasses add because
    // it must not take an action.
    if (elsewhere || surface)
        text.text() += "|-";
    if (elsewhere)
        text.add(text_lookup("MENU_VIEW_LOCAL_REGION"), action_local_region);
    if (surface) {
        text.add(text_lookup("MENU_VIEW_MZONE"), action_zone);
        if (tacops_mode != tacops_planet_map)
            text.add(text_lookup("MENU_VIEW_PLANET_MAP"), action_planet_map);
    }
}

// Entries come and go with the region and the pending order, so the same choice can mean different
// things. In a region with surface_kind 0 and no map entries, choice 5 is action 5, support; where
// the four item classes are left out, support is choice 1.
std::string region_targets_text()
{
    region_target_text text(targets_region_shown_name());
    // Without a menu region the item classes are left out too, just as for a region with a
    // surface.
    if (menu_region != nullptr && menu_region->surface_kind == 0)
        text.add_entries("|-|Planets@|Moons@|Navigation@|Hazard@", 1, 4);
    if (pending_order == pending_centre_map)
        region_targets_map_entries(text);
    text.add_entries("|-|Support Units@|Friendly@|Enemy@|Disabled@|Threat@|Tractor@|Fatal@|SOS@|Other@", 5,
                     action_last_craft_class);
    text.add_named("|-|%s@", "MENU_RECENTLY_OBSERVED", action_recent);
    if (pending_order != pending_priority)
        text.add_named("|%s@", "MENU_PRIORITY_LIST", action_priority);
    if (targets_order_between(pending_strike, pending_tow_to))
        text.add_named("|%s", "MENU_DO_NOTHING", action_nothing);
    // The builder hands out a reference to its member, which a plain return would copy; the
    // builder is about to go, so its text can be moved out.
    return std::move(text.text());
}

Menu* region_targets_act(Menu* menu, int32_t action)
{
    // Actions 1 to 13 index the class table directly: action 5 reads element 4, the support class.
    if (action >= action_first_item_class && action <= action_last_craft_class)
        return targets_open_class(menu, targets_region_classes[action - action_first_item_class]);
    switch (action) {
    case action_recent: return targets_open_recent(menu, recent_all);
    case action_priority: return targets_open_priority(menu, recent_all);
    case action_nothing: return targets_nothing();
    case action_local_region:
        if (player_craft != nullptr) {
            // The new region has to be in place before the texture cache and the map are reset,
            // since both belong to the region shown until now.
            map_region = region_load(player_craft->region, true, true);
            planet_texture_cache_reset();
            tacops_reset(1);
        }
        return targets_close();
    case action_zone:
        // The zone menu opens on top, so this menu stays; the two map switches close the menus
        // instead.
        menu_select_region(nullptr, 0);
        return menu;
    case action_planet_map:
        planet_texture_cache_reset();
        tacops_reset(1);
        return targets_close();
    default: return menu;
    }
}

std::string target_class_title_text()
{
    const char* const key = target_class_title(target_class_filter);
    std::string text = key != nullptr && *key != '\0' ? text_lookup(key) : "";
    text += ' ';
    text += text_lookup("MENU_GEN_OBJECTS");
    text += ' ';
    menu_append_name(text, targets_region_shown_name());
    return text;
}

void target_class_add_entries(Menu* menu)
{
    std::string line;
    for (int k = 0; k < menu_object_count; ++k) {
        // The buffer is reused for each object, and craft_table_text appends to it, so without
        // clearing it an entry would also hold the earlier ones.
        line.clear();
        craft_table_text(line, menu_object_list[k]);
        // A leading bar separates entries in a menu text, but here the item is added by itself, so
        // the bar is skipped. An object with an empty line still gets an item, which keeps choice
        // k + 1 in step with menu_object_list[k].
        const char* const entry = line.empty() ? "" : line.c_str() + (line[0] == '|' ? 1 : 0);
        menu_add_item(menu, menu_item_text, entry, k + 1);
    }
}

bool recent_passes(const dynamic* object)
{
    if (object == nullptr)
        return false;
    const bool live = (object->flags & DYN_FLAG_LIVE) != 0;
    // The inner comparison is true for the live filter and false for the not-live one, so
    // comparing it with the live flag keeps live objects under recent_live and the others under
    // recent_not_live. The first test lets both through for recent_all.
    return recent_filter == recent_all || (recent_filter == recent_live) == live;
}

// The tactical and navigation menus: a language text holding the title and the class entries,
// with the region's name put in.
std::string targets_formatted_title(const char* key)
{
    std::string text;
    // The language text itself serves as the format, so it needs a place for one string, the
    // region name. The class entries it lists have to be in the order of the class tables, because
    // choices are matched by position.
    menu_append_format(text, text_lookup(key), targets_region_shown_name());
    return text;
}

}  // namespace

Menu* target_class_menu(std::span<const contact_record> contacts)
{
    // The menu starts with its title alone. The items are added one by one afterwards, so the
    // layout has to be done last, when their number is known; the bottom limit is the last screen
    // row.
    Menu* const built =
        targets_open(menu_target_class, &targets_memory_class, target_class_title_text(), targets_list_style);
    target_class_collect(contacts, target_class_filter);
    target_class_add_entries(built);
    menu_layout_vertical(built, menu_anchor_x, menu_anchor_y, screen_height - 1);
    return built;
}

Menu* menu_region_targets(Menu* menu, int choice)
{
    if (menu == nullptr) {
        Menu* opened = nullptr;
        if (targets_preset(opened))
            return targets_close();
        return targets_open(menu_region_targets, &targets_memory_region, region_targets_text(), menu_style_standard);
    }
    // The limit is the table's size and not the number of entries shown; a choice between the two
    // reads action 0 and leaves the menu as it is.
    if (choice < 1 || choice > region_target_action_capacity)
        return menu;
    return region_targets_act(menu, region_target_actions[choice - 1]);
}

Menu* menu_target_class(Menu* menu, int choice)
{
    if (menu == nullptr) {
        Menu* opened = nullptr;
        if (targets_preset(opened)) {
            // A menu opened by the preset order is passed on to the caller, and order_target stays
            // set for it. Without one, the target is cleared and the menus close.
            if (opened != nullptr)
                return opened;
            order_target = nullptr;
            return targets_close();
        }
        // Has to come before contact_list is read, so that the list describes the menu's region.
        contacts_rebuild(menu_region);
        // A negative count is raised to 0 first; cast straight to an unsigned size it would become
        // a huge length.
        return target_class_menu(std::span(contact_list, static_cast<std::size_t>(std::max(contact_count, 0))));
    }
    if (choice < 1 || choice > menu_object_count)
        return menu;
    // The list is shared, so the choice refers to the objects collected last, which are those of
    // the class menu built last.
    return targets_give(menu, menu_object_list[choice - 1]);
}

Menu* menu_recently_observed(Menu* menu, int choice)
{
    if (menu == nullptr) {
        std::string text;
        menu_append_format(text, "%s|-", text_lookup("MENU_RECENTLY_OBSERVED"));
        int count = 0;
        // Filled with -1 and not 0, because 0 is a valid index: the first recently observed
        // object.
        std::fill(std::begin(recent_menu_entries), std::end(recent_menu_entries), -1);
        for (int i = 0; i < recent_selection_count; ++i) {
            if (!recent_passes(recently_observed[i]))
                continue;
            // Skipped objects leave no gap among the choices. With live, not live, live and the
            // live filter, the entries become 0 and 2, so choice 2 gives object 2.
            recent_menu_entries[count++] = i;
            craft_table_text(text, recently_observed[i]);
        }
        return targets_open(menu_recently_observed, &targets_memory_recent, text, targets_list_style);
    }
    if (choice < 1 || choice > recent_menu_capacity || recent_menu_entries[choice - 1] < 0)
        return menu;
    // The choice leads to an index and the index to the object, so the slot is read again at the
    // moment of the pick.
    return targets_give(menu, recently_observed[recent_menu_entries[choice - 1]]);
}

Menu* menu_tac_targets(Menu* menu, int choice)
{
    if (menu == nullptr) {
        Menu* opened = nullptr;
        if (targets_preset(opened))
            return targets_close();
        std::string text = targets_formatted_title("MENU_TAC_TARGETS");
        menu_append_format(text, "|-|%s", text_lookup("MENU_RECENTLY_OBSERVED"));
        menu_append_format(text, "|%s@", text_lookup("MENU_PRIORITY_LIST"));
        // This range ends at pending_recover, while the region and navigation menus go on to
        // pending_tow_to.
        if (targets_order_between(pending_strike, pending_recover))
            menu_append_format(text, "|%s", text_lookup("MENU_DO_NOTHING"));
        return targets_open(menu_tac_targets, &targets_memory_tac, text, menu_style_standard);
    }
    if (choice >= 1 && choice <= static_cast<int>(targets_tac_classes.size()))
        return targets_open_class(menu, targets_tac_classes[static_cast<std::size_t>(choice - 1)]);
    switch (choice) {
    // This menu narrows the recent and priority lists to live objects; the navigation menu asks
    // for those that are not live.
    case tac_recent_entry: return targets_open_recent(menu, recent_live);
    case tac_priority_entry: return targets_open_priority(menu, recent_live);
    case tac_nothing_entry:
        order_target = nullptr;
        // The menus close before the order runs, so a menu the executor opens is not closed along
        // with them. targets_nothing does it the other way round.
        menu_close_all();
        execute_pending_order();
        return nullptr;
    default: return menu;
    }
}

Menu* menu_nav_targets(Menu* menu, int choice)
{
    if (menu == nullptr) {
        Menu* opened = nullptr;
        if (targets_preset(opened))
            return targets_close();
        std::string text = targets_formatted_title("MENU_NAV_TARGETS");
        menu_append_format(text, "|-|%s@", text_lookup("MENU_RECENTLY_OBSERVED"));
        menu_append_format(text, "|%s@", text_lookup("MENU_PRIORITY_ITEMS"));
        if (targets_order_between(pending_strike, pending_tow_to))
            menu_append_format(text, "|%s", text_lookup("MENU_DO_NOTHING"));
        return targets_open(menu_nav_targets, &targets_memory_nav, text, menu_style_standard);
    }
    // Choices 1 to 4 are planet, moon, navigation and hazard; the numbers after them are handled
    // by the switch.
    if (choice >= 1 && choice <= static_cast<int>(targets_nav_classes.size()))
        return targets_open_class(menu, targets_nav_classes[static_cast<std::size_t>(choice - 1)]);
    switch (choice) {
    case nav_recent_entry: return targets_open_recent(menu, recent_not_live);
    case nav_priority_entry: return targets_open_priority(menu, recent_not_live);
    case nav_nothing_entry: return targets_nothing();
    default: return menu;
    }
}
