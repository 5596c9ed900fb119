/*
 * Builds and runs a craft menu and an orders menu for the shuttle or the ATV that menu_craft_index
 * selects. Which entries appear depends on deploy state, map view and order capabilities, so each
 * entry carries an action code, and the act functions turn a choice number back into that code.
 * Both craft menus and the ATV orders menu first make their craft the order object. The shuttle
 * orders menu instead works on the order objects already set, which lets it serve a wing. Orders
 * that need no target are given at once; most others pass a pending order to a target picker.
 */
#include "menus/shuttle_menus.h"

#include <cstdint>
#include <string>

#include "core/text_table.h"
#include "menus/craft_menu_entries.h"
#include "menus/craft_menu_targets.h"
#include "menus/craft_menus.h"
#include "menus/hotbar.h"
#include "menus/popup_menu.h"
#include "menus/systems_menu.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "world/command_state.h"
#include "world/launch_readiness.h"
#include "world/slot_launch.h"
#include "world/transit_craft.h"

namespace {

// Choices from 1 up to this number are translated through the entry list. It equals the highest
// code in shuttle_code, so a larger number passed through untranslated matches no case.
constexpr int shuttle_translated = 7;
constexpr int atv_translated = 6;
constexpr int shuttle_sweep_cargo = 4;
constexpr int shuttle_any_type = -1;
constexpr int32_t shuttle_jump_class = 2;
constexpr int32_t shuttle_cargo_pod_class = 12;
constexpr int32_t shuttle_vehicle_kind_atv = 3;

// These are action codes, not positions in the menu. The first two must stay 1 and 2, because
// craft_map_entries adds its entries with those literal values.
enum shuttle_code : int32_t {
    shuttle_zoom_back = 1,
    shuttle_priority = 2,
    shuttle_launch = 3,
    shuttle_nothing = 4,
    shuttle_orders = 5,
    shuttle_target = 6,
    shuttle_crew = 7,
};

// Shares codes 1 and 2 with shuttle_code for the map entries; the later codes differ, so the two
// lists must not be mixed.
enum atv_code : int32_t {
    atv_zoom_back = 1,
    atv_priority = 2,
    atv_nothing = 3,
    atv_orders = 4,
    atv_target = 5,
    atv_crew = 6,
};

// Codes only have to be distinct, since entries are found by code; a gap in the numbering does no
// harm.
enum shuttle_order_code : int32_t {
    sorders_launch = 1,
    sorders_resume = 2,
    sorders_fly_to = 3,
    sorders_jump_at = 4,
    sorders_cargo_sweep = 5,
    sorders_collect = 7,
    sorders_tow = 8,
    sorders_deliver = 9,
    sorders_escort = 10,
    sorders_halt = 11,
    sorders_rtb = 12,
    sorders_hyperjump = 13,
    sorders_systems = 14,
};

enum atv_order_code : int32_t {
    aorders_resume = 1,
    aorders_drive_to = 2,
    aorders_escort = 3,
    aorders_defend = 4,
    aorders_attack = 5,
    aorders_sad = 6,
    aorders_sead = 7,
    aorders_cargo_sweep = 8,
    aorders_halt = 9,
    aorders_rtb = 10,
    aorders_systems = 11,
};

int32_t shuttle_memory = 0;
int32_t shuttle_orders_memory = 0;
int32_t atv_memory = 0;
int32_t atv_orders_memory = 0;
// Each list is filled when its menu is built and read in a later call when a choice arrives, so it
// has to outlive the build and belong to one menu only.
menu_entries shuttle_entries;
menu_entries shuttle_order_entries;
menu_entries atv_entries;
menu_entries atv_order_entries;

// Looked up anew on each call instead of being kept with the menu, so a craft that is no longer
// there shows up as null.
dynamic* shuttle_of_menu()
{
    return craft_menu_slot(craft_first_shuttle_slot, menu_craft_index);
}

dynamic* atv_of_menu()
{
    return craft_menu_slot(craft_first_atv_slot, menu_craft_index);
}

void shuttle_title(std::string& text)
{
    // The index counts from 0 and the displayed number from 1, so index 0 is named as number 1.
    menu_craft_name(text, "SC", menu_craft_index + 1, shuttle_class_label(menu_craft_index));
}

void atv_title(std::string& text)
{
    menu_craft_name(text, "OC", menu_craft_index + 1, atv_class_label(menu_craft_index));
}

// The state lives in the slot table, not in the craft, so the craft's slot must be a valid index
// into it.
uint8_t deploy_state_of(const dynamic& craft)
{
    return craft_slots[craft.slot].deploy_state;
}

// The zoom-back pair that the tactical map's menus begin with.
void craft_map_entries(menu_entries& entries, dynamic* craft)
{
    // With no view to go back to, nothing is added and the menu begins with the craft's own
    // entries. The literal codes 1 and 2 are the same in both craft enums, so one function serves
    // both menus.
    if (menu_zoom_back == 0)
        return;
    entries.entry(text_lookup("MENU_GEN_ZOOM_BACK"), 1);
    craft_priority_entry(entries, 2, craft);
    entries.separator();
}

// The toggle may answer with a menu of its own, which then has to be returned in place of closing;
// null means there is nothing more to ask.
Menu* craft_priority_or_close(dynamic* craft)
{
    if (Menu* const list = craft_priority_toggle(craft))
        return list;
    return craft_menu_close();
}

// Launch needs a stowed shuttle that is ready, while orders need one that is out, so the two never
// appear together. In other states only the crew entry and any map entries remain. Targeting also
// requires the shuttle to be near the player.
Menu* shuttle_build(dynamic& shuttle)
{
    menu_entries& e = shuttle_entries;
    e.start("");
    // The title is written straight into the list's text, so it has to come before the first
    // entry.
    shuttle_title(e.text());
    e.text() += "|-";
    craft_map_entries(e, &shuttle);
    if (deploy_state_of(shuttle) == DEPLOY_STOWED && shuttle_ready(menu_craft_index))
        e.entry(text_lookup("MENU_GEN_LAUNCH"), shuttle_launch);
    if (deploy_state_of(shuttle) == DEPLOY_OUT) {
        e.entry(text_lookup("MENU_GEN_ORDERS"), shuttle_orders, true);
        if (craft_menu_near_player(shuttle))
            e.entry(text_lookup("MENU_GEN_TARGET"), shuttle_target);
    }
    e.entry(text_lookup("MENU_GEN_CREW"), shuttle_crew, true);
    return e.open(menu_shuttle, &shuttle_memory);
}

Menu* shuttle_act(Menu* menu, dynamic& shuttle, int choice)
{
    // For a stowed, ready shuttle without map entries, the first entry is launch and the second is
    // crew, so choice 1 becomes code 3 and choice 2 becomes code 7.
    const int32_t code = choice >= 1 && choice <= shuttle_translated ? shuttle_entries.code_of(choice) : choice;
    switch (code) {
    case shuttle_zoom_back: craft_pop_map_view(); return craft_menu_close();
    case shuttle_priority: return craft_priority_or_close(&shuttle);
    case shuttle_launch: launch_shuttle_slot(menu_craft_index); return craft_menu_close();
    case shuttle_nothing: return craft_menu_close();
    case shuttle_orders:
        // The orders builder reads both globals, so they are set before it runs; otherwise values
        // left by another use of that menu would decide its entries.
        order_menu_caps = order_caps_all;
        order_menu_system_item = 0;
        return menu_shuttle_orders(nullptr, 0);
    case shuttle_target: craft_menu_make_target(&shuttle); return craft_menu_close();
    case shuttle_crew: return craft_open_shuttle_crew();
    default: return menu;
    }
}

bool shuttle_orders_wing()
{
    return order_object_count > 1;
}

// A single shuttle is titled with its own name. A wing gets a general title and a launch entry,
// which a single shuttle has in its own menu instead.
void shuttle_orders_head(menu_entries& e)
{
    if (!shuttle_orders_wing()) {
        shuttle_title(e.text());
        e.text() += ' ';
        e.text() += text_lookup("MENU_GEN_ORDERS");
        e.text() += "|-";
        return;
    }
    e.text() += "Shuttle Wing ";
    e.text() += text_lookup("MENU_GEN_ORDERS");
    e.text() += "|-";
    e.entry(text_lookup("MENU_GEN_LAUNCH"), sorders_launch);
    e.separator();
}

Menu* shuttle_orders_build()
{
    menu_entries& e = shuttle_order_entries;
    e.start("");
    shuttle_orders_head(e);
    // The capability bits select groups of entries. With only the escort bit set, a single shuttle
    // is offered fly-to, collect, tow, deliver and escort, while a wing is offered launch, fly-to,
    // deliver and escort.
    const int32_t caps = order_menu_caps;
    const bool area = (caps & order_caps_area) != 0;
    const bool escort = (caps & order_caps_escort) != 0;
    if (area)
        e.entry(text_lookup("MENU_GEN_RESUME_WAY"), sorders_resume);
    // Either bit is enough here, so fly-to can appear without jump-at.
    if ((caps & (order_caps_jump | order_caps_escort)) != 0)
        e.entry(text_lookup("MENU_GEN_FLYTO"), sorders_fly_to, true);
    if ((caps & order_caps_jump) != 0)
        e.entry(text_lookup("MENU_GEN_JUMP_AT"), sorders_jump_at, true);
    if (area)
        e.entry(text_lookup("MENU_GEN_CARGOSWEEP"), sorders_cargo_sweep);
    // Collecting and towing are left out for a wing and offered to a single shuttle only.
    if (escort && !shuttle_orders_wing()) {
        e.entry(text_lookup("MENU_GEN_COLLECT"), sorders_collect, true);
        e.entry(text_lookup("MENU_GEN_TOW"), sorders_tow, true);
    }
    if (escort) {
        e.entry(text_lookup("MENU_GEN_DELIVER_TO"), sorders_deliver, true);
        e.fragment("|Escort@", sorders_escort);
    }
    if (area) {
        e.separator();
        e.entry(text_lookup("MENU_GEN_HALT"), sorders_halt);
        e.entry(text_lookup("MENU_GEN_RTB"), sorders_rtb);
        if (craft_menu_debug() && !shuttle_orders_wing())
            e.fragment("|Hyperjump@", sorders_hyperjump);
    }
    if (order_menu_system_item != 0)
        e.fragment(text_lookup("MENU_ORDERS_SYSTEM"), sorders_systems);
    return e.open(menu_shuttle_orders, &shuttle_orders_memory);
}

// A wing's launch: every order object still aboard goes.
void shuttle_launch_wing()
{
    // Clamped to the array's capacity, so a larger object count cannot take the loop past the end.
    const int count = order_object_count < order_object_capacity ? order_object_count : order_object_capacity;
    for (int i = 0; i < count; ++i) {
        const dynamic* const object = order_objects[i];
        // Empty places, objects that are not shuttles and shuttles already out are skipped. The
        // launch call takes a shuttle index, so the first shuttle slot is subtracted: the third
        // shuttle slot becomes index 2.
        if (object != nullptr && object->is_shuttle_slot() && deploy_state_of(*object) != DEPLOY_OUT)
            launch_shuttle_slot(object->slot - craft_first_shuttle_slot);
    }
}

// The target-class picker, with no target set in advance.
Menu* shuttle_open_target_class()
{
    preset_target = nullptr;
    return craft_open_target_class();
}

Menu* shuttle_orders_act(Menu* menu, int choice)
{
    // Passed to the target pickers as the reference craft, even when the orders are for a whole
    // wing.
    const dynamic* const reference = shuttle_of_menu();
    switch (shuttle_order_entries.code_of(choice)) {
    case sorders_launch: shuttle_launch_wing(); return craft_menu_close();
    case sorders_resume: return craft_menu_order_all([](dynamic& d) { d.follow_waypoints(); });
    case sorders_fly_to: return craft_menu_pick_target(menu, reference, pending_move_to, craft_open_region_targets);
    case sorders_jump_at:
        // The class filter is a global, so it must be set before the picker opens. Collecting uses
        // the same picker with a different class.
        target_class_filter = shuttle_jump_class;
        return craft_menu_pick_target(menu, reference, craft_pending_jump_at, shuttle_open_target_class);
    case sorders_cargo_sweep:
        // The region is worked out inside the order, from the craft being ordered, so the shuttles
        // of a wing need not share one.
        return craft_menu_order_all([](dynamic& d) { d.order_sweep(craft_region_index(d), shuttle_sweep_cargo); });
    case sorders_collect:
        target_class_filter = shuttle_cargo_pod_class;
        return craft_menu_pick_target(menu, reference, pending_recover, shuttle_open_target_class);
    case sorders_tow: return craft_menu_pick_target(menu, reference, pending_tow_home, craft_open_tac_targets);
    case sorders_deliver: return craft_menu_pick_target(menu, reference, pending_tow_to, craft_open_tac_targets);
    case sorders_escort: return craft_menu_pick_target(menu, reference, pending_escort, craft_open_region_targets);
    case sorders_halt: return craft_menu_order_all([](dynamic& d) { d.hold(); });
    case sorders_rtb: return craft_menu_order_all([](dynamic& d) { d.return_to_base(); });
    case sorders_hyperjump:
        // This order bypasses the common target picking: it stores the pending order itself and
        // clears the old destination before the quadrant display opens.
        pending_order = pending_leave;
        order_destination = nullptr;
        return craft_open_hsd_quadrant();
    case sorders_systems: return menu_systems(nullptr, 0);
    default: return menu;
    }
}

Menu* atv_build(dynamic& atv)
{
    menu_entries& e = atv_entries;
    e.start("");
    atv_title(e.text());
    e.text() += "|-";
    craft_map_entries(e, &atv);
    // An ATV has no launch entry here, so until it is out the menu holds only crew and any map
    // entries.
    if (deploy_state_of(atv) == DEPLOY_OUT) {
        e.entry(text_lookup("MENU_GEN_ORDERS"), atv_orders, true);
        if (craft_menu_near_player(atv))
            e.entry(text_lookup("MENU_GEN_TARGET"), atv_target);
    }
    e.entry(text_lookup("MENU_GEN_CREW"), atv_crew, true);
    return e.open(menu_atv, &atv_memory);
}

Menu* atv_act(Menu* menu, dynamic& atv, int choice)
{
    // Works as for shuttles, with six codes: for an ATV that is out but far from the player,
    // without map entries, choice 2 becomes code 6, crew.
    const int32_t code = choice >= 1 && choice <= atv_translated ? atv_entries.code_of(choice) : choice;
    switch (code) {
    case atv_zoom_back: craft_pop_map_view(); return craft_menu_close();
    case atv_priority: return craft_priority_or_close(&atv);
    case atv_nothing: return craft_menu_close();
    // The capability bits are not set here because the ATV orders menu does not read them.
    case atv_orders: order_menu_system_item = 0; return menu_atv_orders(nullptr, 0);
    case atv_target: craft_menu_make_target(&atv); return craft_menu_close();
    case atv_crew: return craft_open_atv_crew();
    default: return menu;
    }
}

// Every order is listed whatever the capability bits say; only the systems entry depends on a
// global.
Menu* atv_orders_build()
{
    menu_entries& e = atv_order_entries;
    e.start("");
    atv_title(e.text());
    e.text() += ' ';
    e.text() += text_lookup("MENU_GEN_ORDERS");
    e.entry(text_lookup("MENU_GEN_RESUME_WAY"), aorders_resume);
    e.entry(text_lookup("MENU_GEN_DRIVE_TO"), aorders_drive_to, true);
    e.entry(text_lookup("MENU_GEN_ESCORT"), aorders_escort, true);
    e.entry(text_lookup("MENU_GEN_DEFEND"), aorders_defend, true);
    e.entry(text_lookup("MENU_GEN_ATTACK"), aorders_attack, true);
    e.separator();
    e.entry(text_lookup("MENU_GEN_SAD"), aorders_sad);
    e.entry(text_lookup("MENU_GEN_SEAD"), aorders_sead);
    e.entry(text_lookup("MENU_GEN_CARGOSWEEP"), aorders_cargo_sweep);
    e.separator();
    e.entry(text_lookup("MENU_GEN_HALT"), aorders_halt);
    e.entry(text_lookup("MENU_GEN_RTB"), aorders_rtb);
    if (order_menu_system_item != 0)
        e.fragment(text_lookup("MENU_ORDERS_SYSTEM"), aorders_systems);
    return e.open(menu_atv_orders, &atv_orders_memory);
}

// The ATV's own order, given whether or not it could take one now.
template <class Give>
Menu* atv_order(dynamic& atv, Give give)
{
    // The order goes to this one ATV, not through the call that shuttle orders use for all order
    // objects.
    give(atv);
    return craft_menu_close();
}

Menu* atv_orders_act(Menu* menu, dynamic& atv, int choice)
{
    switch (atv_order_entries.code_of(choice)) {
    case aorders_resume: return atv_order(atv, [](dynamic& d) { d.follow_waypoints(); });
    case aorders_drive_to: return craft_menu_pick_target(menu, &atv, pending_move_to, craft_open_region_targets);
    case aorders_escort: return craft_menu_pick_target(menu, &atv, pending_escort, craft_open_region_targets);
    // Defend and escort open the same picker and differ only in the pending order they pass on.
    case aorders_defend: return craft_menu_pick_target(menu, &atv, pending_order_escort, craft_open_region_targets);
    case aorders_attack: return craft_menu_pick_target(menu, &atv, pending_strike, craft_open_region_targets);
    case aorders_sad:
        // The region is the one the ATV belongs to when the order is given, not when the menu was
        // built.
        return atv_order(atv, [](dynamic& d) { d.order_sad(craft_region_index(d), shuttle_any_type); });
    case aorders_sead:
        return atv_order(atv, [](dynamic& d) { d.order_sead(craft_region_index(d), shuttle_any_type); });
    case aorders_cargo_sweep:
        return atv_order(atv, [](dynamic& d) { d.order_sweep(craft_region_index(d), shuttle_sweep_cargo); });
    case aorders_halt: return atv_order(atv, [](dynamic& d) { d.hold(); });
    case aorders_rtb: return atv_order(atv, [](dynamic& d) { d.return_to_base(); });
    case aorders_systems: return menu_systems(nullptr, 0);
    default: return menu;
    }
}

}  // namespace

Menu* menu_shuttle(Menu* menu, int choice)
{
    dynamic* const shuttle = shuttle_of_menu();
    // A missing shuttle yields null when the menu was to be built, and closes the menu if it was
    // already open.
    if (shuttle == nullptr)
        return menu == nullptr ? nullptr : craft_menu_close();
    // Done on every call, before building or acting, so that orders opened from here apply to this
    // shuttle.
    set_order_object(shuttle->slot);
    if (menu == nullptr)
        return shuttle_build(*shuttle);
    return shuttle_act(menu, *shuttle, choice);
}

Menu* menu_shuttle_orders(Menu* menu, int choice)
{
    // No craft is looked up or selected here: setting one order object would replace the wing this
    // menu may have been opened for.
    if (menu == nullptr)
        return shuttle_orders_build();
    return shuttle_orders_act(menu, choice);
}

Menu* menu_atv(Menu* menu, int choice)
{
    // Set before the lookup, so the vehicle kind changes even when no ATV is found.
    menu_vehicle_kind = shuttle_vehicle_kind_atv;
    dynamic* const atv = atv_of_menu();
    if (atv == nullptr)
        return menu == nullptr ? nullptr : craft_menu_close();
    set_order_object(atv->slot);
    if (menu == nullptr)
        return atv_build(*atv);
    return atv_act(menu, *atv, choice);
}

Menu* menu_atv_orders(Menu* menu, int choice)
{
    dynamic* const atv = atv_of_menu();
    if (atv == nullptr)
        return menu == nullptr ? nullptr : craft_menu_close();
    // Unlike the shuttle orders, this menu selects its ATV again on every call, so it can never
    // act for a group.
    set_order_object(atv->slot);
    if (menu == nullptr)
        return atv_orders_build();
    return atv_orders_act(menu, *atv, choice);
}
