/*
 * Builds the tactical map's pop-up menus and applies what is picked in them. A handler called with
 * a null menu assembles a text of entries and opens it; called with a menu, it checks the 1-based
 * choice, changes the state behind it and in most cases closes all menus. The filter menu is the
 * exception, staying open while boxes are toggled. tacops_list_index links the rest: the craft
 * menu sets it, and the profile, waypoint and action menus read it to know which craft they edit.
 * Waypoints and actions are changed in single steps instead of being assigned.
 */
#include "menus/map_menus.h"

#include <cstdint>
#include <iterator>
#include <string>

#include "core/asset_manager.h"
#include "core/text_table.h"
#include "menus/craft_menu_entries.h"
#include "menus/menu_service.h"
#include "menus/popup_menu.h"
#include "mission/save_file_globals.h"
#include "ship/gamer.h"
#include "world/contact_list.h"
#include "world/launch_readiness.h"
#include "world/tacops_state.h"
#include "world/waypoint_actions.h"
#include "world/waypoint_sets.h"
#include "world/waypoint_texts.h"

// Counted up by action_build and used afterwards as the upper bound for a choice, so it must be
// zeroed before each build.
int32_t waypoint_action_entries = 0;

namespace {

// One check box of the filter menu: the bit it toggles in its variable, and whether the box is
// checked while the bit is clear (the "hide" entries).
struct filter_entry {
    const char* key;
    int32_t* variable;
    int32_t bit;
    bool checked_when_clear;
    bool separator_before;
};

// The order is the menu order: choice n toggles element n - 1. Moving or inserting an entry also
// shifts the range that filter_last_rebuild covers.
const filter_entry filter_entries[] = {
    {"TACOPS_M_SPACE", &tacops_filter, 0x1000, false, false},
    {"TACOPS_M_AIR", &tacops_filter, 0x800, false, false},
    {"TACOPS_M_GND", &tacops_filter, 0x400, false, false},
    {"TACOPS_M_ENEMIES", &tacops_filter, 0x2000, false, true},
    {"TACOPS_M_FRIENDS", &tacops_filter, 0x4000, false, false},
    {"TACOPS_M_THREATS", &tacops_filter, 0x200, false, true},
    {"TACOPS_M_RADAR", &tacops_filter, 0x100, false, false},
    {"TACOPS_M_CELESTIAL", &tacops_filter, 0x80, false, false},
    {"TACOPS_M_NAV", &tacops_filter, 0x8, false, false},
    {"TACOPS_M_STRATEGIC", &tacops_filter, 0x40, false, false},
    {"TACOPS_M_TACTICAL", &tacops_filter, 0x10, false, false},
    {"TACOPS_M_CRAFT", &tacops_filter, 0x20, false, false},
    {"TACOPS_M_MISC", &tacops_filter, 0x1, false, false},
    {"TACOPS_M_CC", &tacops_filter, 0x10000, false, true},
    {"TACOPS_M_FC", &tacops_filter, 0x20000, false, false},
    {"TACOPS_M_SC", &tacops_filter, 0x40000, false, false},
    {"TACOPS_M_OC", &tacops_filter, 0x80000, false, false},
    {"TACOPS_M_PROBE", &tacops_filter, 0x100000, false, false},
    {"TACOPS_M_DRONE", &tacops_filter, 0x200000, false, false},
    {"TACOPS_M_CREW", &tacops_filter, 0x400000, false, false},
    {"TACOPS_M_HIDE_TTD", &tacops_flags, 0x1, true, true},
    {"TACOPS_M_HIDE_OBJ", &tacops_flags, 0x2, true, false},
    {"TACOPS_M_GRIDLINES", &tacops_flags, 0x8, false, false},
    {"TACOPS_M_WAYPOINT", &tacops_flags, 0x10, false, false},
    {"TACOPS_M_RADAR_SCAN", &tacops_flags, 0x20, false, false},
    {"TACOPS_M_TARGET_CAM", &tacops_flags, 0x40, false, false},
    {"TACOPS_M_PLANET_MAP", &tacops_flags, 0x4, false, false},
    {"TACOPS_M_OPAQUE_TTD", &tacops_flags, 0x80, false, true},
    {"TACOPS_M_HIDE_WP_ALT", &tacops_flags, 0x100, false, false},
    {"TACOPS_M_HIDE_WP_RANGE", &tacops_flags, 0x200, false, false},
};
// There are 30 check boxes, so the closing entry is choice 31; separators take no number.
constexpr int filter_toggles = static_cast<int>(std::size(filter_entries));
constexpr int filter_done = filter_toggles + 1;
// Entries 1-29 change what the contact list keeps or shows.
constexpr int filter_last_rebuild = 29;

// The position in this table is the mission value stored in the fighter, so the order must not
// change.
const char* const profile_keys[] = {"MENU_GEN_STRIKE",     "MENU_GEN_INTERCEPT", "MENU_GEN_PATROL", "MENU_GEN_SAD",
                                    "MENU_GEN_SEAD",       "MENU_GEN_ESCORT",    "MENU_GEN_CAP",
                                    "MENU_GEN_INTERCEPT2", "MENU_GEN_SAD2",      "MENU_GEN_ESCORT2"};
constexpr int profile_count = static_cast<int>(std::size(profile_keys));
// Craft codes share one number range: 0 stands alone, 1-16 are fighters, shuttles start at 17 and
// vehicles at 33. The code alone tells the kinds apart.
constexpr int last_fighter_slot = 16;
constexpr int first_shuttle_slot = 17;
constexpr int first_vehicle_slot = 33;

int32_t filter_memory = 0;
int32_t profile_memory = 0;
int32_t craft_memory = 0;
int32_t waypoint_memory = 0;
// Stays true once set, so only the first waypoint menu takes its remembered entry from the current
// waypoint.
bool waypoint_memory_set = false;
int32_t action_memory = 0;
menu_entries craft_entries;

Menu* map_menu_open(MenuHandler handler, int32_t* memory, const std::string& text)
{
    Menu* const menu = menu_create(menu_style_standard);
    menu_build_from_text(memory, menu, text.c_str(), menu_anchor_x, menu_anchor_y, false);
    menu->handler = handler;
    return menu;
}

Menu* map_menu_close()
{
    // Handlers return this null after closing, so that no pointer to a closed menu goes back to
    // the caller.
    menu_close_all();
    return nullptr;
}

bool filter_checked(const filter_entry& entry)
{
    const bool set = (*entry.variable & entry.bit) != 0;
    // The inequality inverts the bit for entries checked while clear: for TACOPS_M_HIDE_TTD a
    // clear bit gives false != true, so the box is checked, and a set bit unchecks it.
    return set != entry.checked_when_clear;
}

Menu* filter_build()
{
    std::string text = text_lookup("TACOPS_M_FILTER");
    for (const filter_entry& entry : filter_entries) {
        if (entry.separator_before)
            text += "|-";
        text += text_lookup(entry.key);
        if (filter_checked(entry))
            text += '*';
    }
    text += "|-";
    text += text_lookup("TACOPS_M_DONE");
    return map_menu_open(menu_map_filter, &filter_memory, text);
}

FC_CLASS* profile_fighter()
{
    // Code 0 and the shuttle and vehicle codes have no fighter behind them and give null, which
    // both callers handle.
    if (gamer == nullptr || tacops_list_index < 1 || tacops_list_index > last_fighter_slot)
        return nullptr;
    return &gamer->fighters[tacops_list_index - 1];
}

Menu* profile_build()
{
    const FC_CLASS* const fighter = profile_fighter();
    const int mission = fighter != nullptr ? fighter->mission : -1;
    // The remembered entry is 1-based: mission 3 preselects entry 4. A missing fighter or a
    // mission outside the table falls back to entry 1.
    profile_memory = mission >= 1 && mission < profile_count ? mission + 1 : 1;
    std::string text = "Select Profile";
    for (const char* key : profile_keys) {
        text += '|';
        text += text_lookup(key);
    }
    return map_menu_open(menu_strike_profile, &profile_memory, text);
}

void craft_add_group(const char* prefix, int count, int first_code, const char* (*label)(int))
{
    for (int i = 0; i < count; ++i) {
        std::string& text = craft_entries.text();
        text += '|';
        menu_craft_name(text, prefix, i + 1, label(i));
        // One code is noted for each entry appended, which keeps the entry's ordinal and its code
        // in step for code_of. Skipping either half would shift all later choices.
        craft_entries.note(first_code + i);
    }
}

Menu* craft_build()
{
    craft_entries.start(text_lookup("MENU_SELECT_CRAFT"));
    // One byte more than the code size, zero-filled, leaves room for a terminator.
    char code[craft_slot_code_size + 1] = {};
    craft_slot_code(0, code);
    craft_entries.entry(code, 0);
    const AssetClass* const asset = player_asset_class();
    // Without an asset only the entry for code 0 is offered.
    if (asset != nullptr) {
        craft_add_group("FC", asset->fighterClassCount(), 1, fighter_class_label);
        craft_add_group("SC", asset->shuttleClassCount(), first_shuttle_slot, shuttle_class_label);
        craft_add_group("OC", asset->vehicleClassCount(), first_vehicle_slot, atv_class_label);
    }
    // Turns the selected code back into its entry number. With 3 fighters, entries 2-4 hold codes
    // 1-3 and the first shuttle, code 17, is entry 5.
    for (int ordinal = 2; ordinal <= craft_entries.count(); ++ordinal) {
        if (craft_entries.code_of(ordinal) == tacops_list_index)
            craft_memory = ordinal;
    }
    return craft_entries.open(menu_select_map_craft, &craft_memory);
}

// The current waypoint moves by steps, so that each step's own effects happen.
void waypoint_steps(int slot, int steps)
{
    // At most one of the two loops runs: a positive count steps forward, a negative one steps
    // back, and zero leaves the waypoint alone.
    for (int i = 0; i < steps; ++i)
        waypoint_step(slot, true);
    for (int i = 0; i > steps; --i)
        waypoint_step(slot, false);
}

Menu* waypoint_build(int slot)
{
    if (!waypoint_memory_set) {
        waypoint_memory = waypoint_current(slot) + 1;
        waypoint_memory_set = true;
    }
    std::string text = text_lookup("MENU_SELECT_WP");
    const int count = waypoint_count(slot);
    for (int i = 0; i < count; ++i) {
        text += '|';
        // Waypoints are numbered from 1 in the menu but indexed from 0 in the calls.
        text += std::to_string(i + 1);
        text += ':';
        menu_append_name(text, waypoint_action_name(slot, i));
    }
    return map_menu_open(menu_select_waypoint, &waypoint_memory, text);
}

int action_position(const uint8_t* list, int code)
{
    // The list ends with a zero byte, so code 0 cannot be found and gives -1.
    for (int p = 0; list[p] != 0; ++p) {
        if (list[p] == code)
            return p;
    }
    return -1;
}

Menu* action_build(int slot, const uint8_t* list)
{
    const int current = waypoint_current_action(slot);
    std::string text = text_lookup("MENU_SELECT_WP_ACTION");
    for (int p = 0; list[p] != 0; ++p) {
        text += '|';
        menu_append_name(text, waypoint_action_text(list[p]));
        // Incremented before the comparison, so the remembered entry is the 1-based ordinal of the
        // current action.
        ++waypoint_action_entries;
        if (list[p] == current)
            action_memory = waypoint_action_entries;
    }
    return map_menu_open(menu_waypoint_action, &action_memory, text);
}

}  // namespace

Menu* menu_map_filter(Menu* menu, int choice)
{
    if (menu == nullptr)
        return filter_build();
    // The count is invalidated for choices 1-29 only; choice 30 flips its bit and leaves the
    // contact list as it is.
    if (choice >= 1 && choice <= filter_last_rebuild)
        contact_count = -1;
    if (choice >= 1 && choice <= filter_toggles) {
        // The drawn check mark and the bit behind it are flipped together. Changing one alone
        // would leave the open menu showing the opposite of the setting.
        menu_toggle_current_check(menu);
        const filter_entry& entry = filter_entries[choice - 1];
        *entry.variable ^= entry.bit;
        return menu;
    }
    if (choice == filter_done)
        return map_menu_close();
    return menu;
}

Menu* menu_strike_profile(Menu* menu, int choice)
{
    if (menu == nullptr)
        return profile_build();
    if (choice < 1 || choice > profile_count)
        return menu;
    FC_CLASS* const fighter = profile_fighter();
    // With no fighter selected the choice changes nothing, yet the menu still closes.
    if (fighter != nullptr)
        fighter->mission = static_cast<int16_t>(choice - 1);
    return map_menu_close();
}

Menu* menu_select_map_craft(Menu* menu, int choice)
{
    if (menu == nullptr)
        return craft_build();
    // The count check keeps code_of within the entries noted by the last build.
    if (choice < 1 || choice > tacops_grid || choice > craft_entries.count())
        return menu;
    tacops_list_index = craft_entries.code_of(choice);
    return map_menu_close();
}

Menu* menu_select_waypoint(Menu* menu, int choice)
{
    const int slot = tacops_list_index;
    if (menu == nullptr) {
        // A craft without a current waypoint gets no menu at all.
        if (slot < 0 || waypoint_current(slot) < 0)
            return nullptr;
        return waypoint_build(slot);
    }
    if (choice < 1 || choice > waypoint_count(slot))
        return menu;
    // The difference of two 1-based positions: with index 2 current, choice 5 gives 5 - 3 = 2
    // steps forward and choice 1 gives 2 steps back.
    waypoint_steps(slot, choice - (waypoint_current(slot) + 1));
    return map_menu_close();
}

Menu* menu_waypoint_action(Menu* menu, int choice)
{
    const int slot = tacops_list_index;
    if (menu == nullptr) {
        // Zeroed before the checks, so a refused opening leaves no entries that a choice could
        // match.
        waypoint_action_entries = 0;
        const uint8_t* const list = waypoint_action_list(slot);
        if (slot < 0 || waypoint_current(slot) < 0 || list == nullptr)
            return nullptr;
        return action_build(slot, list);
    }
    if (choice <= 0 || choice > waypoint_action_entries)
        return menu;
    // The list is not kept between opening and choosing, so it is fetched and checked again.
    const uint8_t* const list = waypoint_action_list(slot);
    if (waypoint_current(slot) >= 0 && list != nullptr) {
        const int p = action_position(list, waypoint_current_action(slot));
        // An action outside the list has no place to count from: it stays.
        if (p >= 0) {
            // p is 0-based and the choice 1-based: from p = 1, choice 4 gives 2 steps forward, and
            // choice 1 gives 1 step back. This counts on each cycle call moving one place in the
            // list.
            const int d = choice - p - 1;
            for (int i = 0; i < d; ++i)
                waypoint_cycle_action(slot, true);
            for (int i = 0; i > d; --i)
                waypoint_cycle_action(slot, false);
        }
    }
    return map_menu_close();
}
