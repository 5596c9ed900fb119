/*
 * Edits the slots of the priority-target list and acts on the entries picked from it.
 * menu_priority leads to the list menu, the bulk menus or the target menus; a bulk choice becomes
 * a test on an object, which priority_apply runs over the list to remove or over the map region's
 * objects to add. priority_menu_mode and priority_bulk_mode carry the purpose from menu to menu,
 * so they are set before the next one is built. A removed target leaves a null slot, and
 * priority_menu_entries links the shown entries to the slots still filled.
 */
#include "menus/priority_menus.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "core/diagnostics.h"
#include "core/object_types.h"
#include "core/race_names.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "menus/craft_table_text.h"
#include "menus/crew_ids.h"
#include "menus/menu_orders.h"
#include "menus/popup_menu.h"
#include "menus/target_menus.h"
#include "mission/save_file_globals.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "terrain/terrain_frame.h"
#include "world/command_state.h"
#include "world/menu_selection.h"
#include "world/recent_objects.h"
#include "world/region_load.h"
#include "world/relations.h"
#include "world/tacops_state.h"
#include "world/tacops_view.h"

int32_t priority_bulk_mode = 0;
int32_t priority_menu_entries[priority_menu_entry_count] = {};

namespace {

// The list menu keeps the case of its lines so that their tabbed columns line up.
constexpr uint32_t priority_list_style = menu_style_standard | menu_style_keeps_case;
// The region flag that lets the map show an object there.
constexpr uint32_t priority_mapped_region_flag = 0x10;
constexpr int priority_races = 14;
// The list number under which recent_objects_add files an object as a priority target.
constexpr int priority_list_of_targets = 2;

// The type menu's entries and the object type code each stands for; the last only while the debug
// log is open.
struct priority_type_entry {
    const char* key;
    int16_t type;
};
constexpr std::array<priority_type_entry, 6> priority_types = {{
    {"MENU_GEN_CARRIERS", 24},
    {"MENU_GEN_CRUISERS", 23},
    {"MENU_GEN_FIGHTERS", 22},
    {"MENU_GEN_TRANSPORTS", 21},
    {"MENU_GEN_SHUTTLES", 20},
    {"MENU_GEN_MARINES", 7},
}};

int32_t priority_memory_menu = 0;
int32_t priority_memory_list = 0;
int32_t priority_memory_bulk = 0;
int32_t priority_memory_kinds = 0;
// Entries the list menu offered.
int priority_listed = 0;

// Relations between the player's craft and an object, as the bulk menu's first three entries.
enum : int { priority_hostile = 1, priority_neutral = 2, priority_friendly = 3 };

Menu* priority_build(MenuHandler handler, int32_t* memory, const char* text, uint32_t style)
{
    Menu* const menu = menu_create(style);
    menu_build_from_text(memory, menu, text, menu_anchor_x, menu_anchor_y, false);
    menu->handler = handler;
    return menu;
}

Menu* priority_close()
{
    menu_close_all();
    return nullptr;
}

Menu* priority_bulk_done()
{
    priority_bulk_mode = 0;
    return priority_close();
}

int priority_type_count()
{
    // Six entries with the debug log open, five without. The type menu uses this count both to
    // build and to check a choice, so the debug entry cannot be picked while it is hidden.
    return debug_log != nullptr ? static_cast<int>(priority_types.size()) : static_cast<int>(priority_types.size()) - 1;
}

int16_t priority_type_of(const dynamic& object)
{
    const ::objdef* const type = object.type_record();
    // An object without a type record gets -1, a code that no entry of priority_types has.
    return type != nullptr ? type->type : -1;
}

int priority_relation(const dynamic& object)
{
    // Hostility is tested first, so it wins if both tests hold; an object that neither test claims
    // is neutral.
    if (is_hostile(player_craft, &object, false))
        return priority_hostile;
    return is_friendly(player_craft, &object) ? priority_friendly : priority_neutral;
}

// Clears every listed entry that matches.
template <class Match>
void priority_remove_matching(Match match)
{
    // The loop variable is a reference to the slot, so the assignment empties the list itself. The
    // other targets are not moved up, and priority_build_list skips the gaps.
    for (dynamic*& entry : priority_targets) {
        if (entry != nullptr && match(*entry))
            entry = nullptr;
    }
}

// Adds every object of the map's region that is not listed yet and matches, in list order; the
// list keeps the latest twenty.
template <class Match>
void priority_add_matching(Match match)
{
    if (map_region == nullptr)
        return;
    for (dynamic* object = map_region->objects; object != nullptr; object = object->next) {
        if (!priority_targets_has(object) && match(*object))
            recent_objects_add(priority_list_of_targets, object);
    }
}

template <class Match>
Menu* priority_apply(Match match)
{
    // A mode other than add removes. The mode is read here, before priority_bulk_done clears it.
    if (priority_bulk_mode == priority_bulk_add)
        priority_add_matching(match);
    else
        priority_remove_matching(match);
    return priority_bulk_done();
}

const char* priority_bulk_kind_title()
{
    return text_lookup(priority_bulk_mode == priority_bulk_add ? "MENU_ADD_ALL" : "MENU_REMOVE_ALL");
}

// A kind menu: the bulk title and one entry per name.
template <class Name>
Menu* priority_kind_menu(MenuHandler handler, int count, Name name)
{
    std::string text = priority_bulk_kind_title();
    for (int i = 0; i < count; ++i) {
        // The bar starts a new entry, so entry k shows name(k - 1); the handlers undo this with
        // choice - 1.
        text += '|';
        menu_append_name(text, name(i));
    }
    return priority_build(handler, &priority_memory_kinds, text.c_str(), menu_style_standard);
}

const char* priority_list_title()
{
    switch (priority_menu_mode) {
    case priority_mode_remove: return "MENU_PRIORITY_REMOVE";
    case priority_mode_replace: return "MENU_PRIORITY_REPLACE";
    case priority_mode_view: return "MENU_PRIORITY_VIEW";
    default: return "MENU_PRIORITY_ITEMS";
    }
}

Menu* priority_build_list()
{
    std::string text = text_lookup(priority_list_title());
    text += "|-";
    // Entries are numbered without the empty slots. With targets in slots 0 and 3,
    // priority_menu_entries starts 0, 3 and priority_listed is 2, so choice 2 reaches slot 3.
    priority_listed = 0;
    for (int i = 0; i < priority_target_count; ++i) {
        if (priority_targets[i] == nullptr)
            continue;
        craft_table_text(text, priority_targets[i]);
        priority_menu_entries[priority_listed++] = i;
    }
    // With nothing listed the text is replaced by a title and a separator; priority_listed stays
    // 0, so menu_priority_list turns down every choice.
    if (priority_listed == 0) {
        text = text_lookup("MENU_PRIORITY_NONE");
        text += "|-";
    }
    return priority_build(menu_priority_list, &priority_memory_list, text.c_str(), priority_list_style);
}

// The list menu is built again in place, one line shorter, so that several entries can be
// removed in a row.
Menu* priority_rebuild_in_place(Menu* menu)
{
    const int x = menu->x1;
    const int y = menu->y1;
    // menu_destroy leaves the menu's own memory to its caller. After the delete the old pointer is
    // dead, which is why the corner was read first and the handler returns the rebuilt menu.
    menu_destroy(menu);
    delete menu;
    Menu* const rebuilt = priority_build_list();
    // The new list opened at the anchor, so it is shifted by the difference: an old x1 of 300 and
    // a new one of 120 give a move of 180.
    menu_move(rebuilt, x - rebuilt->x1, y - rebuilt->y1);
    return rebuilt;
}

void priority_view(dynamic* entry)
{
    if (entry == nullptr || entry->region == nullptr)
        return;
    if (debug_log == nullptr && (entry->region->flags & priority_mapped_region_flag) == 0)
        return;
    if (entry->region != map_region) {
        map_region = region_load(entry->region, true, true);
        planet_texture_cache_reset();
        tacops_reset(1);
    }
    // Set after any region change, so that tacops_reset cannot override them. A radius of 500
    // gives a zoom of 1000.
    tacops_object = entry;
    tacops_set_zoom(2.0f * entry->radius);
}

void priority_pick(dynamic* entry)
{
    // order_target holds the pick while the pending order runs and is then cleared;
    // selected_object is not cleared here.
    order_target = entry;
    selected_object = entry;
    execute_pending_order();
    order_target = nullptr;
}

}  // namespace

Menu* menu_priority(Menu* menu, int choice)
{
    if (menu == nullptr) {
        std::string text = text_lookup("MENU_PRIORITY_REMOVE3");
        text += text_lookup(priority_targets_has_room() ? "MENU_PRIORITY_ADD2" : "MENU_PRIORITY_ADD3");
        text += text_lookup("MENU_PRIORITY_ADD_CLEAR");
        return priority_build(menu_priority, &priority_memory_menu, text.c_str(), menu_style_standard);
    }
    switch (choice) {
    case 1:
        // The mode goes first because the list takes its title from it while being built.
        priority_menu_mode = priority_mode_remove;
        return menu_priority_list(nullptr, 0);
    case 2:
        priority_bulk_mode = priority_bulk_remove;
        return menu_priority_bulk(nullptr, 0);
    case 3:
        pending_order = pending_priority;
        menu_region = hud_region();
        return menu_region_targets(nullptr, 0);
    case 4:
        priority_bulk_mode = priority_bulk_add;
        return menu_priority_bulk(nullptr, 0);
    case 5:
        std::fill(std::begin(priority_targets), std::end(priority_targets), nullptr);
        return priority_close();
    case 6:
        priority_menu_mode = priority_mode_view;
        return menu_priority_list(nullptr, 0);
    default: return menu;
    }
}

Menu* menu_priority_list(Menu* menu, int choice)
{
    if (menu == nullptr)
        return priority_build_list();
    if (choice < 1 || choice > priority_listed)
        return menu;
    menu_zoom_back = 1;
    // A reference to the slot, not a copy, so remove and replace write straight into the list.
    dynamic*& entry = priority_targets[priority_menu_entries[choice - 1]];
    switch (priority_menu_mode) {
    case priority_mode_remove:
        launch_before_order = 0;
        entry = nullptr;
        // The one mode that keeps a list open after a choice; the others end at priority_close.
        return priority_rebuild_in_place(menu);
    case priority_mode_replace:
        launch_before_order = 0;
        // menu_priority_toggle left the new object in priority_pending; it overwrites the picked
        // target.
        entry = priority_pending;
        break;
    case priority_mode_view:
        launch_before_order = 0;
        priority_view(entry);
        break;
    default: priority_pick(entry); break;
    }
    return priority_close();
}

Menu* menu_priority_bulk(Menu* menu, int choice)
{
    if (menu == nullptr) {
        const char* const key = priority_bulk_mode == priority_bulk_add ? "MENU_ADD_ALL_HNF" : "MENU_REMOVE_ALL_HNF";
        return priority_build(menu_priority_bulk, &priority_memory_bulk, text_lookup(key), menu_style_standard);
    }
    switch (choice) {
    case priority_hostile:
    case priority_neutral:
    case priority_friendly:
        // Choices 1 to 3 equal the relation constants, so the choice is compared with the relation
        // directly.
        return priority_apply([choice](const dynamic& object) { return priority_relation(object) == choice; });
    // priority_bulk_mode is left set here, because the next menu takes its title and its effect
    // from it.
    case 4: return menu_priority_bulk_race(nullptr, 0);
    case 5: return menu_priority_bulk_caste(nullptr, 0);
    case 6: return menu_priority_bulk_type(nullptr, 0);
    default: return menu;
    }
}

Menu* menu_priority_bulk_race(Menu* menu, int choice)
{
    if (menu == nullptr)
        return priority_kind_menu(menu_priority_bulk_race, priority_races, race_name);
    if (choice < 1 || choice > priority_races)
        return menu;
    // Races count from 0 and choices from 1, so choice 3 matches race 2.
    return priority_apply([choice](const dynamic& object) { return object.race == choice - 1; });
}

Menu* menu_priority_bulk_caste(Menu* menu, int choice)
{
    if (menu == nullptr)
        return priority_kind_menu(menu_priority_bulk_caste, object_caste_count, caste_name);
    if (choice < 1 || choice > object_caste_count)
        return menu;
    return priority_apply([choice](const dynamic& object) { return object.side == choice - 1; });
}

Menu* menu_priority_bulk_type(Menu* menu, int choice)
{
    if (menu == nullptr) {
        return priority_kind_menu(menu_priority_bulk_type, priority_type_count(),
                                  [](int i) { return text_lookup(priority_types[static_cast<size_t>(i)].key); });
    }
    if (choice < 1 || choice > priority_type_count())
        return menu;
    const int16_t code = priority_types[static_cast<size_t>(choice - 1)].type;
    // Only live objects are taken off, while any object of the type is added.
    const bool live_only = priority_bulk_mode != priority_bulk_add;
    return priority_apply([code, live_only](const dynamic& object) {
        return priority_type_of(object) == code && (!live_only || (object.flags & DYN_FLAG_LIVE) != 0);
    });
}

void menu_priority_entry(std::string& text, int32_t** action_cursor, int32_t action, const dynamic* object)
{
    // Being listed is tested before room, so a listed object is offered for removal even when the
    // list is full. menu_priority_toggle tests in the same order, so the effect matches the
    // wording as long as the list has not changed in between.
    const char* key = "MENU_PRIORITY_REPLACE2";
    if (priority_targets_has(object))
        key = "MENU_PRIORITY_REMOVE2";
    else if (priority_targets_has_room())
        key = "MENU_PRIORITY_ADD";
    text += text_lookup(key);
    if (action_cursor != nullptr && *action_cursor != nullptr)
        *(*action_cursor)++ = action;
}

Menu* menu_priority_toggle(dynamic* object)
{
    if (priority_targets_has(object)) {
        priority_targets_remove(object);
        return nullptr;
    }
    if (priority_targets_has_room()) {
        recent_objects_add(priority_list_of_targets, object);
        return nullptr;
    }
    // The object waits in priority_pending until menu_priority_list writes it over the slot
    // picked. Both variables are set before the call, because building the list reads the mode.
    priority_pending = object;
    priority_menu_mode = priority_mode_replace;
    return menu_priority_list(nullptr, 0);
}
