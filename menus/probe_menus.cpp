/*
 * Builds the menu of one probe slot and carries out what is chosen in it. menu_probe_index names
 * the slot, and menu_probe_select sets it before going on to menu_probe. While the menu text
 * grows, probe_menu_actions takes the action codes of the selectable entries in the same order,
 * and the later choice is looked up there, so an entry added without its code would shift those
 * after it. menu_probe fetches the slot afresh on a choice and hands it to probe_act.
 */
#include "menus/probe_menus.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "core/diagnostics.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "draw/camera_view.h"
#include "menus/hyperspace_menus.h"
#include "menus/menu_orders.h"
#include "menus/popup_menu.h"
#include "menus/priority_menus.h"
#include "menus/target_classes.h"
#include "menus/target_menus.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/gamer.h"
#include "terrain/terrain_frame.h"
#include "world/command_state.h"
#include "world/probe_slot.h"
#include "world/probes.h"
#include "world/region_load.h"
#include "world/region_names.h"
#include "world/tacops_state.h"
#include "world/tacops_view.h"

int32_t menu_probe_index = 0;
int32_t probe_menu_actions[probe_menu_entry_count] = {};

namespace {

// Codes start at 1 because 0 fills the unused cells of probe_menu_actions, and probe_act answers a
// 0 by leaving the menu open.
enum : int32_t {
    probe_action_zoom_back = 1,
    probe_action_priority = 2,
    probe_action_launch = 3,
    probe_action_jump_at = 4,
    probe_action_normal = 5,
    probe_action_silent = 6,
    probe_action_detach = 7,
    probe_action_view_probe = 8,
    probe_action_view_local = 9,
    probe_action_hyperjump = 10,
};

// The second display's cursor byte of the probe page holds the probe it shows.
constexpr int probe_select_page_byte = 3;
constexpr int probe_label_size = 96;

int32_t probe_memory_menu = 0;
int32_t probe_memory_detach = 0;
int32_t probe_memory_select = 0;
int probe_actions_used = 0;

probe_slot* probe_current_slot()
{
    // A slot returned here also proves that craft_slots is not null, which probe_build_menu relies
    // on when it reads craft_slots[0].
    if (craft_slots == nullptr || menu_probe_index < 0 || menu_probe_index >= probe_menu_entry_count)
        return nullptr;
    return &craft_slots[0].probe_slots[menu_probe_index];
}

const char* probe_region_name(const region* where)
{
    return where != nullptr ? region_display_name(region_name(where)) : "";
}

Menu* probe_build(MenuHandler handler, int32_t* memory, const char* text)
{
    Menu* const menu = menu_create(menu_style_standard);
    menu_build_from_text(memory, menu, text, menu_anchor_x, menu_anchor_y, false);
    menu->handler = handler;
    return menu;
}

Menu* probe_close()
{
    menu_close_all();
    return nullptr;
}

// One entry of a looked-up text with its action; a sub-menu when marked.
void probe_entry(std::string& text, const char* key, int32_t action, bool submenu = false)
{
    text += '|';
    text += text_lookup(key);
    if (submenu)
        text += '@';
    // The cell index is the entry's number less one: the first entry's action goes to cell 0 and
    // is read back for choice 1.
    probe_menu_actions[probe_actions_used++] = action;
}

// "|-|View probe region (Vega)": a view of the tactical map shown only while another region is on it.
void probe_view_entry(std::string& text, const char* key, const region* where, int32_t action)
{
    if (where == map_region)
        return;
    // The separator before the entry cannot be selected, so it takes no action cell.
    text += "|-|";
    text += text_lookup(key);
    text += " (";
    menu_append_name(text, probe_region_name(where));
    text += ')';
    probe_menu_actions[probe_actions_used++] = action;
}

void probe_title(std::string& text, const probe_slot& slot)
{
    char title[probe_label_size];
    // Slots count from 0 and titles from 1, so index 0 reads as number 1.
    std::snprintf(title, sizeof title, "%s %d", text_lookup("MENU_GEN_PROBE"), menu_probe_index + 1);
    text = title;
    if (slot.object != nullptr) {
        text += ' ';
        text += text_lookup("MENU_GEN_IN");
        text += ' ';
        menu_append_name(text, probe_region_name(slot.object->region));
    }
    text += "|-";
}

void probe_out_entries(std::string& text, dynamic& probe)
{
    // Building the menu already makes the probe the sole order object, so it is in place before an
    // order is started from this menu.
    order_objects[0] = &probe;
    order_object_count = 1;
    probe_entry(text, "MENU_GEN_JUMP_AT", probe_action_jump_at, true);
    probe_entry(text, "MENU_GEN_NORMAL", probe_action_normal);
    probe_entry(text, "MENU_GEN_SILENT", probe_action_silent);
    probe_entry(text, "MENU_GEN_DETACH", probe_action_detach, true);
    if (view_mode == view_mode_tactical_map) {
        probe_view_entry(text, "MENU_VIEW_PROBE_R", probe.region, probe_action_view_probe);
        probe_view_entry(text, "MENU_VIEW_LOCAL_R", player_craft != nullptr ? player_craft->region : nullptr,
                         probe_action_view_local);
    }
    if (debug_log != nullptr) {
        text += "|Hyperjump@";
        probe_menu_actions[probe_actions_used++] = probe_action_hyperjump;
    }
}

Menu* probe_build_menu(const probe_slot& slot)
{
    std::fill(std::begin(probe_menu_actions), std::end(probe_menu_actions), 0);
    probe_actions_used = 0;
    std::string text;
    probe_title(text, slot);
    if (menu_zoom_back != 0) {
        probe_entry(text, "MENU_GEN_ZOOM_BACK", probe_action_zoom_back);
        // menu_priority_entry writes through the cursor and advances it. After the zoom-back entry
        // one cell is used, so the cursor starts at cell 1 and ends at cell 2, and the difference
        // brings the count to 2.
        int32_t* cursor = &probe_menu_actions[probe_actions_used];
        menu_priority_entry(text, &cursor, probe_action_priority, slot.object);
        probe_actions_used = static_cast<int>(cursor - probe_menu_actions);
        text += "|-";
    }
    // An object in the slot means the probe is out and gets the order entries; without one,
    // launching is offered only while craft slot 0 has no anomaly.
    if (slot.state != PROBE_NONE) {
        if (slot.object != nullptr)
            probe_out_entries(text, *slot.object);
        else if (craft_slots[0].anomaly == nullptr)
            probe_entry(text, "MENU_GEN_LAUNCH", probe_action_launch);
    }
    return probe_build(menu_probe, &probe_memory_menu, text.c_str());
}

// The tactical map shows the region; the menus are closed first.
void probe_show_region(region* where)
{
    menu_close_all();
    if (where == nullptr)
        return;
    map_region = region_load(where, true, true);
    planet_texture_cache_reset();
    tacops_reset(1);
}

Menu* probe_act(Menu* menu, probe_slot& slot, int32_t action)
{
    dynamic* const probe = slot.object;
    switch (action) {
    case probe_action_zoom_back: tacops_pop_view(); return probe_close();
    case probe_action_priority: {
        // A null list means the probe was added or removed at once, so the menus close; otherwise
        // the list was full and the replace list stays open.
        Menu* const list = menu_priority_toggle(probe);
        return list != nullptr ? list : probe_close();
    }
    case probe_action_launch: probe_launch(menu_probe_index); return probe_close();
    case probe_action_jump_at:
        pending_order = pending_go_through_link;
        // A probe without an object or a region falls back to hud_region. Region and filter are
        // set before the class menu is built.
        menu_region = probe != nullptr && probe->region != nullptr ? probe->region : hud_region();
        target_class_filter = target_class_navigation;
        preset_target = nullptr;
        return menu_target_class(nullptr, 0);
    case probe_action_normal: slot.silent = 0; return probe_close();
    case probe_action_silent: slot.silent = 1; return probe_close();
    case probe_action_detach: return menu_probe_detach(nullptr, 0);
    case probe_action_view_probe: probe_show_region(probe != nullptr ? probe->region : nullptr); return nullptr;
    case probe_action_view_local:
        probe_show_region(player_craft != nullptr ? player_craft->region : nullptr);
        return nullptr;
    case probe_action_hyperjump:
        pending_order = pending_leave;
        order_destination = nullptr;
        return menu_hsd_quadrant(nullptr, 0);
    default: return menu;
    }
}

}  // namespace

Menu* menu_probe(Menu* menu, int choice)
{
    probe_slot* const slot = probe_current_slot();
    if (menu == nullptr)
        return slot != nullptr ? probe_build_menu(*slot) : nullptr;
    if (slot == nullptr || choice < 1 || choice > probe_menu_entry_count)
        return menu;
    return probe_act(menu, *slot, probe_menu_actions[choice - 1]);
}

Menu* menu_probe_detach(Menu* menu, int choice)
{
    if (menu == nullptr)
        return probe_build(menu_probe_detach, &probe_memory_detach, text_lookup("MENU_DETACH_CONFIRM"));
    // Entry 2 declines and closes; entry 1 goes on to the detaching, and other choices leave the
    // question open.
    if (choice == 2)
        return probe_close();
    if (choice != 1)
        return menu;
    probe_slot* const slot = probe_current_slot();
    if (slot != nullptr && slot->object != nullptr) {
        // The launcher and the object are both read from the slot, so clearing it has to come
        // after their use.
        if (gamer != nullptr)
            gamer->reloadProbe(slot->launcher);
        slot->object->kill(nullptr, false, text_lookup("MENU_DETACH_PROBE"));
        slot->clear();
        if (view_mode == view_mode_tactical_map) {
            planet_texture_cache_reset();
            tacops_reset(1);
        }
    }
    return probe_close();
}

Menu* menu_probe_select(Menu* menu, int choice)
{
    if (menu == nullptr)
        return probe_build(menu_probe_select, &probe_memory_select, text_lookup("MENU_PROBE_SELECT"));
    if (choice < 1 || choice > probe_menu_entry_count)
        return menu;
    // The page byte stores the index, as menu_probe_index does: choice 3 gives 2 in both. Without
    // a control the probe menu still opens, since it reads menu_probe_index.
    if (craft_control* const control = craft_control_of(player_craft))
        control->mode_bytes_d[probe_select_page_byte] = static_cast<uint8_t>(choice - 1);
    // Set before menu_probe runs, since building finds the slot through this index.
    menu_probe_index = choice - 1;
    return menu_probe(nullptr, 0);
}
