/*
 * Lists the people on foot in the region of the player's craft and gives orders to those ticked.
 * The list menu numbers the people in region order and keeps a mark for each place; choosing the
 * orders line walks the region again, turns the marks into order_objects and opens the orders
 * menu. That menu either applies an order to the whole group at once or stores it as pending and
 * opens a target picker. Both menu functions build when called with a null menu and handle a
 * choice otherwise.
 */
#include "menus/deployed_team_menus.h"

#include <string>

#include "core/region_table.h"
#include "core/text_table.h"
#include "menus/craft_menu_entries.h"
#include "menus/craft_menu_targets.h"
#include "menus/craft_menus.h"
#include "menus/crew_menus.h"
#include "menus/menu_orders.h"
#include "menus/menu_service.h"
#include "menus/popup_menu.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "render/host_services.h"
#include "world/command_state.h"

namespace {

// Crew positions of the people who go on foot: the player, officers, pilots, engineers, medics
// and marines.
constexpr int deployed_last_crew_index = 116;
// The player's craft slots carry a crew index of their own; they are craft, not people on foot.
constexpr int deployed_last_vehicle_slot = 48;
// Item numbers given to the lines by deployed_build. People start at 3, so the person at place 0
// is choice 3 and the one at place 2 is choice 5.
constexpr int deployed_heading = 1;
constexpr int deployed_orders = 2;
constexpr int deployed_first_person = 3;
// Choices up to this number are looked up in gorders_entries; a larger one is taken as the code
// itself.
constexpr int gorders_translated = 14;
constexpr int gorders_any_type = -1;

// Codes stay fixed while line numbers shift with the optional lines. Without the zoom back part,
// Go To is the first entry but still has code 4.
enum gorders_code : int32_t {
    gorders_zoom_back = 1,
    gorders_priority = 2,
    gorders_go_to = 4,
    gorders_escort = 5,
    gorders_defend = 6,
    gorders_attack = 7,
    gorders_sad = 8,
    gorders_sead = 9,
    gorders_halt = 12,
    gorders_rtb = 13,
    gorders_evacuate = 14,
};

int32_t deployed_memory = 0;
int32_t gorders_memory = 0;
// Filled by gorders_build and read by gorders_act on a later call, so it has to last between the
// two.
menu_entries gorders_entries;

bool deployed_crew(const dynamic& object)
{
    // Slots 0 to 48 are craft and are left out even if their crew index fits. An object with slot
    // -1 or 49 is judged by its crew index alone, where 0 and 116 both pass.
    const bool vehicle = object.slot >= 0 && object.slot <= deployed_last_vehicle_slot;
    return !vehicle && object.crew_index >= 0 && object.crew_index <= deployed_last_crew_index;
}

region* deployed_region()
{
    const craft_slot* const source = crew_source_craft();
    // With no source craft the region is null, which the callers treat as an empty list.
    return source != nullptr ? source->region : nullptr;
}

Menu* deployed_build()
{
    // Marks belong to places in the list, not to people, so marks from an earlier list would tick
    // the wrong ones.
    crew_marks_clear();
    Menu* const menu = menu_create(menu_style_standard);
    menu->selection_memory = &deployed_memory;
    menu_add_item(menu, menu_item_text, text_lookup("MENU_GEN_DEPLOYEDTEAMS"), deployed_heading);
    menu_add_item(menu, menu_item_separator, nullptr);
    std::string line = text_lookup("MENU_GEN_ORDERS");
    line += " @";
    menu_add_item(menu, menu_item_text, line.c_str(), deployed_orders);
    menu_add_item(menu, menu_item_separator, nullptr);
    const region* const where = deployed_region();
    // The number moves on only for people who are listed; objects passed over leave no gap.
    // deployed_gather relies on this.
    int number = deployed_first_person;
    for (dynamic* object = where != nullptr ? where->objects : nullptr; object != nullptr; object = object->next) {
        if (!deployed_crew(*object))
            continue;
        line.clear();
        menu_append_name(line, object_display_name(object));
        line += " ~";
        menu_add_item(menu, menu_item_text, line.c_str(), number++);
    }
    menu_layout_vertical(menu, menu_anchor_x, menu_anchor_y, screen_height - 1);
    menu->handler = menu_deployed_teams;
    return menu;
}

// The ticked people, in list order, become the order objects; false when none is ticked.
bool deployed_gather()
{
    const region* const where = deployed_region();
    order_object_count = 0;
    int place = 0;
    // This walk must use the same order and the same test as deployed_build, because a mark is
    // tied to a person only by place.
    for (dynamic* object = where != nullptr ? where->objects : nullptr; object != nullptr; object = object->next) {
        if (!deployed_crew(*object))
            continue;
        const bool ticked = place < crew_mark_count && crew_marks[place] != 0;
        // The place advances for unticked people too. If the first and third are ticked, places 0
        // and 2 are taken and order_objects gets two entries.
        ++place;
        // Ticked people beyond the capacity of order_objects are left out of the order.
        if (ticked && order_object_count < order_object_capacity)
            order_objects[order_object_count++] = object;
    }
    return order_object_count > 0;
}

Menu* deployed_act(Menu* menu, int choice)
{
    if (choice <= deployed_heading)
        return menu;
    if (choice == deployed_orders) {
        // With nobody ticked there is nothing to order, so the menu closes instead of opening the
        // orders.
        if (!deployed_gather())
            return craft_menu_close();
        preset_target = nullptr;
        return menu_group_orders(nullptr, 0);
    }
    // The box on screen and the mark in crew_marks are separate. Both start clear and must flip
    // together to stay in step.
    menu_toggle_current_check(menu);
    const int place = choice - deployed_first_person;
    if (place < crew_mark_count)
        crew_marks[place] = crew_marks[place] != 0 ? 0 : 1;
    return menu;
}

dynamic* gorders_first()
{
    return order_object_count > 0 ? order_objects[0] : nullptr;
}

Menu* gorders_build()
{
    dynamic* const first = gorders_first();
    menu_entries& e = gorders_entries;
    e.start("");
    // Only a single object is named in the title; a larger group gets the word "Group".
    if (order_object_count > 1) {
        e.text() += "Group ";
    } else {
        menu_append_name(e.text(), object_display_name(first));
        e.text() += ' ';
    }
    e.text() += text_lookup("MENU_GEN_ORDERS");
    e.text() += "|-";
    if (menu_zoom_back != 0) {
        e.entry(text_lookup("MENU_GEN_ZOOM_BACK"), gorders_zoom_back);
        craft_priority_entry(e, gorders_priority, first);
        e.separator();
    }
    e.fragment("|Go To@", gorders_go_to);
    e.entry(text_lookup("MENU_GEN_ESCORT"), gorders_escort, true);
    e.entry(text_lookup("MENU_GEN_DEFEND"), gorders_defend, true);
    e.entry(text_lookup("MENU_GEN_ATTACK"), gorders_attack, true);
    e.separator();
    e.entry(text_lookup("MENU_GEN_SAD"), gorders_sad);
    e.entry(text_lookup("MENU_GEN_SEAD"), gorders_sead);
    e.separator();
    e.entry(text_lookup("MENU_GEN_HALT"), gorders_halt);
    e.entry(text_lookup("MENU_GEN_RTB"), gorders_rtb);
    // The box shows the state of the first object only, which stands for the whole group.
    const bool recalled = first != nullptr && (first->flags & DYN_FLAG_RECALL) != 0;
    e.fragment(recalled ? "|Evacuate ~*" : "|Evacuate ~", gorders_evacuate);
    return e.open(menu_group_orders, &gorders_memory);
}

region* gorders_region()
{
    const dynamic* const first = gorders_first();
    // The first object's own region comes first, then the map's, then that of the player's craft,
    // so the result is null only when none of them has one.
    if (first != nullptr && first->region != nullptr)
        return first->region;
    if (map_region != nullptr)
        return map_region;
    return player_craft != nullptr ? player_craft->region : nullptr;
}

Menu* gorders_pick(Menu* menu, int32_t order)
{
    // The order and the region are stored before the picker opens. If no picker comes back, the
    // orders menu stays open.
    pending_order = order;
    menu_region = gorders_region();
    if (Menu* const picker = craft_open_region_targets())
        return picker;
    return menu;
}

Menu* gorders_act(Menu* menu, int choice)
{
    const int32_t code = choice >= 1 && choice <= gorders_translated ? gorders_entries.code_of(choice) : choice;
    switch (code) {
    case gorders_zoom_back: craft_pop_map_view(); return craft_menu_close();
    case gorders_priority:
        // The toggle may hand back another menu to show; only when it does not are the menus
        // closed.
        if (Menu* const list = craft_priority_toggle(gorders_first()))
            return list;
        return craft_menu_close();
    case gorders_go_to: return gorders_pick(menu, pending_move_to);
    case gorders_escort: return gorders_pick(menu, pending_escort);
    case gorders_defend: return gorders_pick(menu, pending_order_escort);
    case gorders_attack: return gorders_pick(menu, pending_strike);
    case gorders_sad:
        // The region index is worked out for each object separately, so each is sent to search its
        // own region.
        return craft_menu_order_all([](dynamic& d) { d.order_sad(craft_region_index(d), gorders_any_type); });
    case gorders_sead:
        return craft_menu_order_all([](dynamic& d) { d.order_sead(craft_region_index(d), gorders_any_type); });
    case gorders_halt: return craft_menu_order_all([](dynamic& d) { d.hold(); });
    case gorders_rtb: return craft_menu_order_all([](dynamic& d) { d.return_to_base(); });
    // Evacuate is a switch rather than an order: it flips the box and the flag of each object and
    // leaves the menu open.
    case gorders_evacuate:
        menu_toggle_current_check(menu);
        craft_menu_each_order_object([](dynamic& d) { d.flags ^= DYN_FLAG_RECALL; });
        return menu;
    default: return menu;
    }
}

}  // namespace

int region_deployed_crew_count(const region* where)
{
    int count = 0;
    // The same test as in the menu is used, so the count agrees with the lines the menu would
    // show. A null region gives 0.
    for (dynamic* object = where != nullptr ? where->objects : nullptr; object != nullptr; object = object->next)
        count += deployed_crew(*object) ? 1 : 0;
    return count;
}

Menu* menu_deployed_teams(Menu* menu, int choice)
{
    if (menu == nullptr)
        return deployed_build();
    return deployed_act(menu, choice);
}

Menu* menu_group_orders(Menu* menu, int choice)
{
    if (menu == nullptr)
        return gorders_build();
    return gorders_act(menu, choice);
}
