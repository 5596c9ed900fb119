/*
 * Builds and answers the menus through which a fighter is gagged, targeted, ordered and launched.
 * Each handler has two phases: called with a null menu it builds the text and opens the menu,
 * called with a menu it turns the chosen ordinal into a code or a mission and acts on it.
 * menu_fighter works on the fighter of menu_craft_index and makes it the order object; the orders
 * and launch menus then work on the order objects, which may also be a wing. Entries come and go
 * with the fighter's state, so the static entry tables must last from the build to the choice.
 */
#include "menus/fighter_menus.h"

#include <cstdint>
#include <iterator>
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
#include "ship/craft_records.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "world/command_state.h"
#include "world/launch_readiness.h"
#include "world/slot_launch.h"
#include "world/transit_craft.h"

namespace {

// Ordinals from 1 up to this one are translated through fighter_entries; fighter_act takes a
// number outside that range as a code directly.
constexpr int fighter_translated = 8;
// Sixteen is also the highest forders code, so a menu that shows every order still fits the range.
constexpr int fighter_orders_translated = 16;
// Seat value for an empty seat; fighter_person_aboard tests for it before the number reaches
// pilotPerson.
constexpr int16_t fighter_nobody_aboard = 255;
constexpr int fighter_sweep_mines = 10;
constexpr int fighter_any_type = -1;
constexpr int32_t fighter_jump_class = 2;

// Codes attached to the entries, not their positions. With menu_zoom_back at 0 and the fighter
// out, Orders is the first entry shown, yet it carries code 5.
enum fighter_code : int32_t {
    fighter_zoom_back = 1,
    fighter_priority = 2,
    fighter_launch = 3,
    fighter_nothing = 4,
    fighter_orders = 5,
    fighter_target = 6,
    fighter_gag = 7,
};

// A second, separate numbering: 2 is the priority entry in fighter_code but resume here, so a
// choice must be decoded with the table of the menu it came from.
enum fighter_order_code : int32_t {
    forders_launch = 1,
    forders_resume = 2,
    forders_fly_to = 3,
    forders_jump_at = 4,
    forders_escort = 5,
    forders_defend = 6,
    forders_attack = 7,
    forders_sad = 8,
    forders_cap = 9,
    forders_sead = 10,
    forders_patrol = 11,
    forders_minesweep = 12,
    forders_halt = 13,
    forders_rtb = 14,
    forders_hyperjump = 15,
    forders_systems = 16,
};

// The launch menu's entries in order and the mission each stores.
struct fighter_mission_entry {
    const char* key;
    int16_t mission;
};
// The order of the rows is the order on screen, and the mission numbers do not follow it: the
// eighth row stores mission 0. Moving a row moves its entry and its mission together.
constexpr fighter_mission_entry fighter_missions[] = {
    {"MENU_FC_INTERCEPT", 1}, {"MENU_FC_INTERCEPT2", 7}, {"MENU_FC_SAD", 3}, {"MENU_FC_SAD2", 8},
    {"MENU_FC_ESCORT", 5},    {"MENU_FC_ESCORT2", 9},    {"MENU_FC_PATROL", 2}, {"MENU_FC_STRIKE", 0},
    {"MENU_FC_CAP", 6},       {"MENU_FC_SEAD", 4},
};

// One memory per menu, passed by address at each opening, so the three menus do not overwrite each
// other's value.
int32_t fighter_memory = 0;
int32_t fighter_orders_memory = 0;
int32_t fighter_launch_memory = 0;
menu_entries fighter_entries;
menu_entries fighter_order_entries;

// The result may be null, which menu_fighter checks before it dereferences it.
dynamic* fighter_of_menu()
{
    return craft_menu_slot(craft_first_fighter_slot, menu_craft_index);
}

void fighter_title(std::string& text)
{
    // The index counts from 0 and the number in the title from 1, so index 0 is passed on as 1.
    menu_craft_name(text, "FC", menu_craft_index + 1, fighter_class_label(menu_craft_index));
}

// Null stands both for an empty seat and for a missing gamer, so callers need a single test.
PERSON_CLASS* fighter_person_aboard(int16_t pilot)
{
    return gamer != nullptr && pilot != fighter_nobody_aboard ? gamer->pilotPerson(pilot) : nullptr;
}

// The pilot and the copilot in the cockpit; null for a seat nobody sits in.
struct fighter_cockpit {
    PERSON_CLASS* pilot;
    PERSON_CLASS* copilot;

    // One gagged seat is enough to make the cockpit count as gagged; an empty seat counts as not
    // gagged.
    bool gagged() const
    {
        return (pilot != nullptr && pilot->gagged != 0) || (copilot != nullptr && copilot->gagged != 0);
    }
};

fighter_cockpit fighter_cockpit_of(int n)
{
    if (gamer == nullptr)
        return {nullptr, nullptr};
    return {fighter_person_aboard(gamer->fcPilotAboard(n)), fighter_person_aboard(gamer->fcCopilotAboard(n))};
}

// Gagged crew aboard are both ungagged, else both are gagged.
void fighter_toggle_gag(int n)
{
    const fighter_cockpit cockpit = fighter_cockpit_of(n);
    // Decided once for both seats before either is written, so a mixed crew ends up alike: with
    // the pilot gagged and the copilot not, both get 0.
    const uint8_t gag = cockpit.gagged() ? 0 : 1;
    for (PERSON_CLASS* const person : {cockpit.pilot, cockpit.copilot}) {
        if (person != nullptr)
            person->gagged = gag;
    }
}

Menu* fighter_build(dynamic& fighter)
{
    const craft_control& control = craft_slots[fighter.slot];
    fighter_entries.start("");
    fighter_title(fighter_entries.text());
    fighter_entries.text() += "|-";
    if (menu_zoom_back != 0) {
        fighter_entries.entry(text_lookup("MENU_GEN_ZOOM_BACK"), fighter_zoom_back);
        craft_priority_entry(fighter_entries, fighter_priority, &fighter);
        fighter_entries.separator();
    }
    // A stowed fighter gets Launch once it is ready, a fighter that is out gets Orders and perhaps
    // Target, and any other deploy state gets none of them.
    if (control.deploy_state == DEPLOY_STOWED && fighter_ready(menu_craft_index))
        fighter_entries.entry(text_lookup("MENU_GEN_LAUNCH"), fighter_launch, true);
    if (control.deploy_state == DEPLOY_OUT) {
        fighter_entries.entry(text_lookup("MENU_GEN_ORDERS"), fighter_orders, true);
        if (craft_menu_near_player(fighter))
            fighter_entries.entry(text_lookup("MENU_GEN_TARGET"), fighter_target);
    }
    // The label uses the same gagged test as the toggle, so the entry names what choosing it will
    // do.
    const bool gagged = fighter_cockpit_of(menu_craft_index).gagged();
    fighter_entries.entry(text_lookup(gagged ? "MENU_GEN_UNGAG" : "MENU_GEN_GAG"), fighter_gag);
    return fighter_entries.open(menu_fighter, &fighter_memory);
}

Menu* fighter_act(Menu* menu, dynamic& fighter, int choice)
{
    // The codes end at 7, so a number outside 1 to 8 taken as a code matches no case and leaves
    // the menu as it is.
    const int32_t code = choice >= 1 && choice <= fighter_translated ? fighter_entries.code_of(choice) : choice;
    switch (code) {
    case fighter_zoom_back:
        craft_pop_map_view();
        return craft_menu_close();
    case fighter_priority:
        // A non-null result is a menu to show next; with null there is nothing more to ask and
        // this menu closes.
        if (Menu* const list = craft_priority_toggle(&fighter))
            return list;
        return craft_menu_close();
    case fighter_launch:
        set_order_object(fighter.slot);
        return menu_fighter_launch(nullptr, 0);
    case fighter_orders:
        set_order_object(fighter.slot);
        // fighter_orders_build reads these two globals, so they must be set before the call. A
        // single fighter gets all the caps and no system entry.
        order_menu_caps = order_caps_all;
        order_menu_system_item = 0;
        return menu_fighter_orders(nullptr, 0);
    case fighter_target:
        craft_menu_make_target(&fighter);
        return craft_menu_close();
    case fighter_gag:
        fighter_toggle_gag(menu_craft_index);
        return craft_menu_close();
    case fighter_nothing:
        return craft_menu_close();
    default:
        return menu;
    }
}

// Two or more order objects make a wing. One or none keeps the single fighter's title and leaves
// the debug Hyperjump entry possible.
bool fighter_orders_wing()
{
    return order_object_count > 1;
}

void fighter_orders_title(std::string& text)
{
    if (fighter_orders_wing()) {
        text += "Fighter Wing ";
        text += text_lookup("MENU_GEN_ORDERS");
    } else {
        fighter_title(text);
        text += ' ';
        text += text_lookup("MENU_GEN_ORDERS");
    }
    text += "|-";
}

Menu* fighter_orders_build()
{
    menu_entries& e = fighter_order_entries;
    e.start("");
    fighter_orders_title(e.text());
    const int32_t caps = order_menu_caps;
    // The true argument goes with the entries whose choice opens a further menu or a target list;
    // orders carried out at once go without it.
    e.entry(text_lookup("MENU_GEN_LAUNCH"), forders_launch, true);
    e.separator();
    if ((caps & order_caps_area) != 0)
        e.entry(text_lookup("MENU_GEN_RESUME_WAY"), forders_resume);
    // Fly to needs either of two bits, Jump at and Escort their own one. With only order_caps_jump
    // set, the orders offered are Launch, Fly to and Jump at.
    if ((caps & (order_caps_jump | order_caps_escort)) != 0)
        e.entry(text_lookup("MENU_GEN_FLYTO"), forders_fly_to, true);
    if ((caps & order_caps_jump) != 0)
        e.entry(text_lookup("MENU_GEN_JUMP_AT"), forders_jump_at, true);
    if ((caps & order_caps_escort) != 0) {
        e.entry(text_lookup("MENU_GEN_ESCORT"), forders_escort, true);
        e.entry(text_lookup("MENU_GEN_DEFEND"), forders_defend, true);
        e.entry(text_lookup("MENU_GEN_ATTACK"), forders_attack, true);
    }
    if ((caps & order_caps_area) != 0) {
        e.separator();
        e.entry(text_lookup("MENU_GEN_SAD"), forders_sad);
        e.entry(text_lookup("MENU_GEN_CAP"), forders_cap);
        e.entry(text_lookup("MENU_GEN_SEAD"), forders_sead);
        e.entry(text_lookup("MENU_GEN_PATROL"), forders_patrol);
        e.entry(text_lookup("MENU_GEN_MINESWEEP"), forders_minesweep);
        e.separator();
        e.entry(text_lookup("MENU_GEN_HALT"), forders_halt);
        e.entry(text_lookup("MENU_GEN_RTB"), forders_rtb);
        if (craft_menu_debug() && !fighter_orders_wing())
            e.fragment("|Hyperjump@", forders_hyperjump);
    }
    if (order_menu_system_item != 0)
        e.fragment(text_lookup("MENU_ORDERS_SYSTEM"), forders_systems);
    return e.open(menu_fighter_orders, &fighter_orders_memory);
}

// The targeted orders differ only in the order code and in the function that opens the list, so
// both are passed in.
Menu* fighter_pick_target(Menu* menu, int32_t order, Menu* (*picker)())
{
    return craft_menu_pick_target(menu, fighter_of_menu(), order, picker);
}

Menu* fighter_orders_act(Menu* menu, int choice)
{
    // Ordinals out of range leave the menu unchanged before the entry table is consulted.
    if (choice < 1 || choice > fighter_orders_translated)
        return menu;
    switch (fighter_order_entries.code_of(choice)) {
    case forders_launch: return menu_fighter_launch(nullptr, 0);
    case forders_resume: return craft_menu_order_all([](dynamic& d) { d.follow_waypoints(); });
    case forders_fly_to: return fighter_pick_target(menu, pending_move_to, craft_open_region_targets);
    case forders_jump_at:
        // The class filter is a global, so it has to be in place before the class picker is
        // opened.
        target_class_filter = fighter_jump_class;
        return fighter_pick_target(menu, craft_pending_jump_at, craft_open_target_class);
    case forders_escort: return fighter_pick_target(menu, pending_escort, craft_open_region_targets);
    case forders_defend: return fighter_pick_target(menu, pending_order_escort, craft_open_region_targets);
    case forders_attack: return fighter_pick_target(menu, pending_strike, craft_open_region_targets);
    case forders_sad:
        // The region is looked up inside the function given to craft_menu_order_all, so it comes
        // from the craft being ordered and not from the fighter of the menu.
        return craft_menu_order_all([](dynamic& d) { d.order_sad(craft_region_index(d), fighter_any_type); });
    case forders_cap:
        return craft_menu_order_all([](dynamic& d) { d.order_cap(craft_region_index(d), fighter_any_type); });
    case forders_sead:
        return craft_menu_order_all([](dynamic& d) { d.order_sead(craft_region_index(d), fighter_any_type); });
    case forders_patrol: return craft_menu_order_all([](dynamic& d) { d.order_patrol(craft_region_index(d)); });
    case forders_minesweep:
        return craft_menu_order_all([](dynamic& d) { d.order_sweep(craft_region_index(d), fighter_sweep_mines); });
    case forders_halt: return craft_menu_order_all([](dynamic& d) { d.hold(); });
    case forders_rtb: return craft_menu_order_all([](dynamic& d) { d.return_to_base(); });
    case forders_hyperjump:
        // A hyperjump has no target object: the order waits in pending_order, and an earlier
        // destination is cleared before craft_open_hsd_quadrant is called.
        pending_order = pending_leave;
        order_destination = nullptr;
        return craft_open_hsd_quadrant();
    case forders_systems: return menu_systems(nullptr, 0);
    default: return menu;
    }
}

// Every order object still aboard takes the mission and is launched; a refused launch keeps it.
void fighter_launch_with(int16_t mission)
{
    // Capped so that the loop stays within order_object_capacity even if the count is larger.
    const int count = order_object_count < order_object_capacity ? order_object_count : order_object_capacity;
    for (int i = 0; i < count; ++i) {
        const dynamic* const object = order_objects[i];
        // The fighter slot test must come before the subtraction below, or n would index
        // gamer->fighters with a slot of another kind.
        if (object == nullptr || !object->is_fighter_slot() || craft_slots[object->slot].deploy_state == DEPLOY_OUT)
            continue;
        const int n = object->slot - craft_first_fighter_slot;
        // Stored ahead of the launch, so the mission is already in place when launch_fighter_slot
        // runs.
        if (gamer != nullptr)
            gamer->fighters[n].mission = mission;
        launch_fighter_slot(n);
    }
}

}  // namespace

Menu* menu_fighter(Menu* menu, int choice)
{
    dynamic* const fighter = fighter_of_menu();
    // The fighter may be gone by the time a choice arrives: nothing is built for a null fighter,
    // and a menu that is already open is closed.
    if (fighter == nullptr)
        return menu == nullptr ? nullptr : craft_menu_close();
    // Set on building and again on choosing, so the order object agrees with menu_craft_index even
    // if another menu changed it in between.
    set_order_object(fighter->slot);
    if (menu == nullptr)
        return fighter_build(*fighter);
    return fighter_act(menu, *fighter, choice);
}

Menu* menu_fighter_orders(Menu* menu, int choice)
{
    if (menu == nullptr)
        return fighter_orders_build();
    return fighter_orders_act(menu, choice);
}

Menu* menu_fighter_launch(Menu* menu, int choice)
{
    if (menu == nullptr) {
        std::string text = text_lookup("MENU_MISSILE_LOADOUT");
        // The entries are added without conditions, so the ordinal maps straight onto the table
        // and no entry codes are needed.
        for (const fighter_mission_entry& entry : fighter_missions) {
            text += '|';
            text += text_lookup(entry.key);
        }
        Menu* const built = menu_create(menu_style_standard);
        menu_build_from_text(&fighter_launch_memory, built, text.c_str(), menu_anchor_x, menu_anchor_y, false);
        built->handler = menu_fighter_launch;
        return built;
    }
    if (choice < 1 || choice > static_cast<int>(std::size(fighter_missions)))
        return menu;
    // Choice 2 reads row 1 and launches with mission 7; choice 8 reads row 7 and launches with
    // mission 0.
    fighter_launch_with(fighter_missions[choice - 1].mission);
    return craft_menu_close();
}
