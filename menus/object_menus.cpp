/*
 * Chooses the menu that fits the selected object and carries out what is picked in it. Live
 * persons, groups, probes and the player's vehicles are handed to menus of their own; whatever is
 * left gets a generic menu built here as text. Building that menu records the kind of object and
 * the shuttle behind each entry in shared variables, and a later choice is read back through them,
 * so the building code and the choice code must agree on the numbering. The player orders menu
 * works on the order_objects list instead and keeps a code for each entry.
 */
#include "menus/object_menus.h"

#include <algorithm>
#include <string>

#include "core/asset_manager.h"
#include "core/object_types.h"
#include "core/text_table.h"
#include "draw/camera_view.h"
#include "menus/command_craft_menus.h"
#include "menus/craft_menu_entries.h"
#include "menus/craft_menu_targets.h"
#include "menus/craft_menus.h"
#include "menus/deployed_team_menus.h"
#include "menus/fighter_menus.h"
#include "menus/hotbar.h"
#include "menus/menu_service.h"
#include "menus/order_menus.h"
#include "menus/popup_menu.h"
#include "menus/probe_menus.h"
#include "menus/shuttle_menus.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "ship/gamer.h"
#include "ship/player_frame.h"
#include "sound/frame_sound.h"
#include "terrain/terrain_frame.h"
#include "world/command_state.h"
#include "world/launch_readiness.h"
#include "world/menu_selection.h"
#include "world/recent_objects.h"
#include "world/region_load.h"
#include "world/tacops_state.h"
#include "world/transit_craft.h"

int32_t menu_craft_type = 0;
int32_t object_menu_kind = 0;
int32_t shuttle_entry_slots[shuttle_entry_capacity] = {};

namespace {

enum object_kind : int32_t {
    object_kind_cargo = 0,
    object_kind_player_fighter = 1,
    object_kind_planet = 2,
    object_kind_gate = 3,
    object_kind_other = 4,
};

constexpr int object_last_vehicle_slot = 48;
constexpr int object_commander = 0;
constexpr int16_t object_cargo_pod_type = 4;
constexpr int16_t object_marine_type = 7;
constexpr int16_t object_probe_type = 12;
constexpr int object_probe_count = 10;
constexpr int16_t object_first_group_type = 19;
constexpr int16_t object_last_group_type = 26;
constexpr uint8_t object_deploy_pod = 2;
constexpr uint8_t object_deploy_defected = 5;
// Away from the map the menu lacks the zoom-back and priority entries: its choices count from 3.
constexpr int object_map_entries = 2;
constexpr int object_first_entry = 3;
constexpr int object_recent_observed = 0;
constexpr int object_recent_ordered = 1;
constexpr int object_voice_life = 4000;
constexpr int16_t object_tow_mode = 1;

enum player_orders_code : int32_t {
    porders_zoom_back = 1,
    porders_priority = 2,
    porders_evacuate = 3,
};

int32_t object_memory = 0;
int32_t player_orders_memory = 0;
// How many elements of shuttle_entry_slots belong to the menu built last; the rest may be left
// from an earlier one.
int shuttle_entry_count = 0;
// Outlives the build because a later choice is turned back into its code through it.
menu_entries player_order_entries;

bool object_on_map()
{
    return view_mode == view_mode_tactical_map;
}

bool object_live(const dynamic& object)
{
    return (object.flags & DYN_FLAG_LIVE) != 0;
}

// An object without a definition reads as type 0, which matches none of the types tested here.
int16_t object_type_code(const dynamic& object)
{
    return object.objdef != nullptr ? object.objdef->type : 0;
}

// Only this career is offered orders; in others the object menu still opens, without its collect
// and craft entries.
bool object_commands()
{
    return player_career() == object_commander;
}

bool object_command_craft_in_play()
{
    return craft_slots[0].deploy_state == DEPLOY_OUT;
}

// The class count is capped at craft_per_kind, and a missing asset class counts as no shuttles.
int object_listed_shuttles()
{
    const AssetClass* const asset = player_asset_class();
    return asset != nullptr ? std::min(asset->shuttleClassCount(), craft_per_kind) : 0;
}

bool object_lists_fighters()
{
    const AssetClass* const asset = player_asset_class();
    return asset != nullptr && asset->fighterClassCount() > 0;
}

// One entry per shuttle aboard or out, with the suffix; each entry's shuttle index is kept.
void object_shuttle_entries(std::string& text, const char* suffix)
{
    shuttle_entry_count = 0;
    const int listed = object_listed_shuttles();
    // With shuttles 0 and 2 aboard or out and shuttle 1 in another state, the kept indices are 0
    // and 2: the second entry is named with number 3 and leads back to shuttle 2.
    for (int n = 0; n < listed && shuttle_entry_count < shuttle_entry_capacity; ++n) {
        const uint8_t state = craft_slots[craft_first_shuttle_slot + n].deploy_state;
        if (state != DEPLOY_STOWED && state != DEPLOY_OUT)
            continue;
        text += '|';
        menu_craft_name(text, "SC", n + 1, shuttle_class_label(n));
        text += ' ';
        text += suffix;
        shuttle_entry_slots[shuttle_entry_count++] = n;
    }
}

// Fighters come before shuttles, and either is left out when the player's asset has none.
// object_open_selection counts on this order and on the same two conditions.
void object_craft_entries(std::string& text)
{
    if (!object_command_craft_in_play())
        return;
    if (object_lists_fighters()) {
        text += '|';
        text += text_lookup("MENU_GEN_FIGHTERS");
        text += '@';
    }
    if (object_listed_shuttles() > 0) {
        text += '|';
        text += text_lookup("MENU_GEN_SHUTTLES");
        text += '@';
    }
}

// The entries after the title; false when no menu opens for the object.
bool object_entries(std::string& text, dynamic& object)
{
    // Cleared for every kind, since planets, gates and plain objects never reach
    // object_shuttle_entries and would otherwise keep the count of the menu before.
    shuttle_entry_count = 0;
    const bool collectable = object.n_cargo != 0 || object_type_code(object) == object_cargo_pod_type;
    if (object_live(object) && !object.is_fighter_slot()) {
        if (!object_commands())
            return true;
        object_menu_kind = collectable ? object_kind_cargo : object_kind_other;
        if (!collectable)
            object_craft_entries(text);
        else if (object_command_craft_in_play())
            object_shuttle_entries(text, text_lookup("MENU_GEN_COLLECT"));
        return true;
    }
    if (object_live(object)) {
        // Among live objects in fighter slots, only one in this deploy state gets the generic
        // menu; in another state nothing opens.
        if (craft_slots[object.slot].deploy_state != object_deploy_pod)
            return false;
        object_menu_kind = object_kind_player_fighter;
        if (object_commands())
            object_shuttle_entries(text, text_lookup("MENU_GEN_COLLECT"));
        return true;
    }
    if (object.is_planet_item()) {
        object_menu_kind = object_kind_planet;
        text += '|';
        text += text_lookup("MENU_GEN_OBSERVE");
    } else if (object.is_gate_item()) {
        object_menu_kind = object_kind_gate;
        if (object_commands())
            object_craft_entries(text);
    }
    return true;
}

// The text is put together first and a menu is created only at the end, so giving up halfway
// leaves the open chain as it was. The object's name goes through menu_append_name, which keeps
// its characters from being read as menu syntax.
Menu* object_generic_menu(dynamic& object)
{
    menu_entries entries;
    std::string& text = entries.text();
    text += text_lookup("MENU_GEN_ORDERS_FOR");
    text += ' ';
    menu_append_name(text, object_display_name(&object));
    if (object_on_map()) {
        text += "|-|";
        text += text_lookup("MENU_GEN_ZOOM_BACK");
        craft_priority_entry(entries, object_map_entries, &object);
        text += "|-";
    }
    if (!object_entries(text, object))
        return nullptr;
    return entries.open(menu_object_orders, &object_memory);
}

// A crew member on foot: the player's own orders or his group's.
Menu* object_person_menu(dynamic& object)
{
    order_objects[0] = &object;
    order_object_count = 1;
    preset_target = nullptr;
    if (object.is_player_person())
        return menu_player_orders(nullptr, 0);
    return menu_group_orders(nullptr, 0);
}

// Types 19 to 26 qualify as groups, type 7 only while craft_menu_debug() holds; in both cases the
// object must also accept the player's orders.
bool object_takes_group_orders(const dynamic& object)
{
    const int16_t type = object_type_code(object);
    const bool group = type >= object_first_group_type && type <= object_last_group_type;
    return (group || (type == object_marine_type && craft_menu_debug())) && object.accepts_player_orders();
}

// The object's own region comes first, then the one the map shows, then that of the player's
// craft; null when there is none of them.
region* object_region_of(const dynamic& object)
{
    if (object.region != nullptr)
        return object.region;
    if (map_region != nullptr)
        return map_region;
    return player_craft != nullptr ? player_craft->region : nullptr;
}

// The group type, leader, order list and region are shared state, set before the orders menu is
// asked for. Passing the object's address selects the overload that takes an object rather than
// the menu handler.
Menu* object_group_menu(dynamic& object)
{
    order_group_type = object_type_code(object);
    recent_objects_add(object_recent_ordered, &object);
    order_group_leader = &object;
    order_objects[0] = &object;
    order_object_count = 1;
    menu_region = object_region_of(object);
    preset_target = nullptr;
    return menu_orders_for(&object);
}

// One of the command craft's ten probes opens the probe menu; null for any other probe.
Menu* object_probe_menu(const dynamic& object)
{
    for (int n = 0; n < object_probe_count; ++n) {
        if (craft_slots[0].probe_slots[n].object == &object) {
            menu_probe_index = n;
            return menu_probe(nullptr, 0);
        }
    }
    return nullptr;
}

// One of the player's vehicles hands over to its own menu; null when it does not.
Menu* object_vehicle_menu(dynamic& object)
{
    const int slot = object.slot;
    // Null sends the caller on to the generic menu, so a vehicle in this state is treated like any
    // other object.
    if (craft_slots[slot].deploy_state == object_deploy_defected)
        return nullptr;
    menu_craft = &craft_slots[slot];
    if (slot == 0) {
        menu_craft_index = 0;
        return menu_command_craft(nullptr, 0);
    }
    // The tests rely on the slot order: command craft at 0, then fighters, shuttles and ATVs. The
    // index handed on counts within the kind, so the first shuttle slot gives 0.
    if (slot < craft_first_shuttle_slot) {
        menu_craft_index = slot - craft_first_fighter_slot;
        return menu_fighter(nullptr, 0);
    }
    if (slot < craft_first_atv_slot) {
        menu_craft_index = slot - craft_first_shuttle_slot;
        return menu_shuttle(nullptr, 0);
    }
    menu_craft_index = slot - craft_first_atv_slot;
    return menu_atv(nullptr, 0);
}

// Slots 0 to 48 are the player's vehicles, and they skip the person, group and probe tests
// whatever their type. A probe or vehicle whose own menu returns null falls through to the generic
// menu, while the result for persons and groups is final, null included.
Menu* object_open(dynamic& object)
{
    if (object_live(object)) {
        const bool vehicle = object.slot >= 0 && object.slot <= object_last_vehicle_slot;
        if (!vehicle && object.crew_index >= 0)
            return object_person_menu(object);
        if (!vehicle && object_takes_group_orders(object))
            return object_group_menu(object);
        if (!vehicle && object_type_code(object) == object_probe_type) {
            if (Menu* const probe = object_probe_menu(object))
                return probe;
        }
        if (vehicle) {
            if (Menu* const own = object_vehicle_menu(object))
                return own;
        }
    }
    return object_generic_menu(object);
}

// The map goes down to the planet's own surface, which the player's craft then calls its planet.
void object_observe(dynamic& object)
{
    queue_sound("DVV8.WAV", object_voice_life);
    // Without a linked surface the map region stays as it is, but the menus still close and the
    // resets still run.
    if (region* const surface = object.item_link_region()) {
        if (player_craft != nullptr)
            player_craft->set_planet_item(object.region_item());
        map_region = region_load(surface, true, true);
    }
    menu_close_all();
    planet_texture_cache_reset();
    tacops_reset(1);
}

Menu* object_open_selection(dynamic& object, int choice)
{
    if (!object_commands())
        return craft_menu_close();
    // Set before a selection menu opens: a gate allows jump orders, another object escort orders.
    order_menu_caps = object_menu_kind == object_kind_gate ? order_caps_jump : order_caps_escort;
    // Tested again at the time of the choice, as the command craft may have left play while the
    // menu was open.
    if (!object_command_craft_in_play())
        return craft_menu_close();
    // Mirrors object_craft_entries: with fighters listed, 3 is fighters and 4 is shuttles; without
    // them shuttles move up to 3.
    if (object_lists_fighters()) {
        if (choice == object_first_entry) {
            preset_target = &object;
            return menu_select_fighters(nullptr, 0);
        }
        return choice == object_first_entry + 1 ? menu_select_shuttles(nullptr, 0) : craft_menu_close();
    }
    return choice == object_first_entry ? menu_select_shuttles(nullptr, 0) : craft_menu_close();
}

// The shuttle of the entry collects the object: a pod or cargo is recovered, a fighter towed.
Menu* object_collect(Menu* menu, dynamic& object, int entry)
{
    // An entry outside the recorded shuttles leaves the menu open; the test also keeps the lookup
    // below within the recorded indices.
    if (entry < 0 || entry >= shuttle_entry_count)
        return menu;
    dynamic& shuttle = craft_slots[craft_first_shuttle_slot + shuttle_entry_slots[entry]];
    // A shuttle that takes no orders gets none, but the menu closes all the same.
    if (menu_takes_orders(&shuttle)) {
        if (object_menu_kind == object_kind_player_fighter)
            shuttle.tow(&object, 0, nullptr, object_tow_mode);
        else
            shuttle.order_recover(&object, object_type_code(object) == object_cargo_pod_type ? 0 : 1);
    }
    return craft_menu_close();
}

Menu* object_act(Menu* menu, dynamic& object, int choice)
{
    // Brings both numberings together: off the map choice 1 becomes 3, the first entry of the
    // object itself, while on the map 3 is already 3. This holds only if the view mode is the same
    // as when the menu was built.
    const int c = object_on_map() ? choice : choice + object_map_entries;
    if (c == 1) {
        craft_pop_map_view();
        return craft_menu_close();
    }
    if (c == object_map_entries) {
        // A menu returned by the toggle is passed on in place of closing.
        if (Menu* const list = craft_priority_toggle(&object))
            return list;
        return craft_menu_close();
    }
    switch (object_menu_kind) {
    case object_kind_planet:
        if (c == object_first_entry)
            object_observe(object);
        // Observing has closed and deleted the chain, so null must be returned rather than the
        // menu.
        return c == object_first_entry ? nullptr : menu;
    case object_kind_gate:
    case object_kind_other: return object_open_selection(object, c);
    // Both collectable kinds end here. On the map choice 4 gives entry 1, the second shuttle
    // listed.
    default: return object_collect(menu, object, c - object_first_entry);
    }
}

// Entries carry codes instead of positions, so evacuation keeps code 3 whether or not the
// zoom-back and priority entries stand before it. The title names the object when there is just
// one and says "Group" for two or more.
Menu* player_orders_build()
{
    menu_entries& e = player_order_entries;
    e.start("");
    if (order_object_count < 2) {
        menu_append_name(e.text(), object_display_name(order_objects[0]));
        e.text() += ' ';
        e.text() += text_lookup("MENU_GEN_ORDERS");
    } else {
        e.text() += "Group ";
        e.text() += text_lookup("MENU_GEN_ORDERS");
    }
    e.text() += "|-";
    if (menu_zoom_back != 0) {
        e.entry(text_lookup("MENU_GEN_ZOOM_BACK"), porders_zoom_back);
        craft_priority_entry(e, porders_priority, order_objects[0]);
        e.separator();
    }
    // The check shows the state of the first object, also for a group.
    const bool recalled = order_objects[0] != nullptr && (order_objects[0]->flags & DYN_FLAG_RECALL) != 0;
    // The "~" makes the entry a check box and "*" checks it; with the star last, both marks are
    // read.
    e.fragment(recalled ? "|Evacuate ~*" : "|Evacuate ~", porders_evacuate);
    return e.open(menu_player_orders, &player_orders_memory);
}

// The menu stays open without being rebuilt, so its check is inverted here along with the objects'
// recall flags.
void player_orders_evacuate(Menu* menu)
{
    menu_toggle_current_check(menu);
    craft_menu_each_order_object([](dynamic& d) { d.flags ^= DYN_FLAG_RECALL; });
}

}  // namespace

// The selection is read anew on each call. If it is gone when a choice arrives the chain closes;
// when opening, there is nothing to close and null is enough.
Menu* menu_object_orders(Menu* menu, int choice)
{
    dynamic* const object = selected_object;
    if (object == nullptr)
        return menu == nullptr ? nullptr : craft_menu_close();
    if (menu == nullptr)
        return object_open(*object);
    return object_act(menu, *object, choice);
}

Menu* menu_player_orders(Menu* menu, int choice)
{
    if (menu == nullptr)
        return player_orders_build();
    // The choice is an entry position, and the stored entries translate it to a code.
    switch (player_order_entries.code_of(choice)) {
    case porders_zoom_back: craft_pop_map_view(); return craft_menu_close();
    case porders_priority:
        if (Menu* const list = craft_priority_toggle(order_objects[0]))
            return list;
        return craft_menu_close();
    case porders_evacuate: player_orders_evacuate(menu); return menu;
    default: return menu;
    }
}

void open_object_orders_menu()
{
    // Has to be set before the menu is built, since player_orders_build reads it to decide on the
    // zoom-back and priority entries.
    menu_zoom_back = 1;
    launch_before_order = 0;
    recent_objects_add(object_recent_observed, selected_object);
    // The returned menu can be dropped, because menu_create links each new menu into the open
    // chain.
    menu_object_orders(nullptr, 0);
}
