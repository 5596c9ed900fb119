// The orders of one commandable craft or base, the craft in its bays, its missiles and its
// system switches.
#include "menus/object_menus.h"
#include "menus/order_menus.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "ai/bay_launches.h"
#include "ai/break_off.h"
#include "core/diagnostics.h"
#include "core/object_types.h"
#include "core/text_table.h"
#include "draw/camera_view.h"
#include "menus/craft_menu_entries.h"
#include "menus/craft_menu_targets.h"
#include "menus/craft_menus.h"
#include "menus/menu_service.h"
#include "menus/popup_menu.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "objects/weapon_records.h"
#include "ship/player_frame.h"
#include "world/command_state.h"
#include "world/menu_selection.h"
#include "world/recent_objects.h"
#include "world/transit_craft.h"

namespace {

// Codes stored with the entries of the order menu. Which entries appear depends on the craft, so
// group_act gets the code through group_entries and does not use the ordinal itself.
enum group_code : int32_t {
    group_zoom_back = 1,
    group_priority = 2,
    group_carriers = 3,
    group_cruisers = 4,
    group_fighters = 5,
    group_transports = 6,
    group_shuttles = 7,
    group_missiles = 8,
    group_fly_to = 9,
    group_jump_at = 10,
    group_escort = 11,
    group_defend_command = 12,
    group_defend = 13,
    group_attack = 14,
    group_sad = 15,
    group_cap = 16,
    group_sead = 17,
    group_patrol = 18,
    group_minelay = 19,
    group_minesweep = 20,
    group_tow = 21,
    group_cargo_sweep = 23,
    group_collect = 25,
    group_halt = 26,
    group_rtb = 27,
    group_hyperjump = 28,
    group_systems = 29,
    group_deliver = 30,
    group_not_operational = 31,
    group_marines = 32,
};

// Separate numbering for craft still in a bay: Escort is 3 here and 11 in group_code, so these
// codes are decoded through launch_entries only.
enum launch_code : int32_t {
    launch_fly_to = 1,
    launch_jump_at = 2,
    launch_escort = 3,
    launch_defend_command = 4,
    launch_defend = 5,
    launch_attack = 6,
    launch_sad = 7,
    launch_cap = 8,
    launch_sead = 9,
    launch_patrol = 10,
    launch_minelay = 11,
    launch_minesweep = 12,
    launch_tow = 13,
    launch_collect = 14,
    launch_cargo_sweep = 15,
    launch_halt = 17,
    launch_hyperjump = 18,
};

// The bay craft entries: code, key and the object type code they count.
struct group_bay_kind {
    int32_t code;
    const char* key;
    int16_t type;
};
constexpr group_bay_kind group_bay_kinds[] = {
    {group_carriers, "MENU_GEN_CARRIERS", 24},   {group_cruisers, "MENU_GEN_CRUISERS", 23},
    {group_fighters, "MENU_GEN_FIGHTERS", 22},   {group_transports, "MENU_GEN_TRANSPORTS", 21},
    {group_shuttles, "MENU_GEN_SHUTTLES", 20},
};
// Kept out of the table because its key is printed directly as the label, without text_lookup, and
// because it is offered only in debug mode.
constexpr group_bay_kind group_marines_kind = {group_marines, "Marines", 7};

constexpr int16_t group_shuttle_type = 20;
constexpr int16_t group_transport_type = 21;
constexpr int16_t group_fighter_type = 22;
constexpr int16_t group_cruiser_type = 23;
constexpr int16_t group_carrier_type = 24;
constexpr int16_t group_base_type = 25;
constexpr int16_t group_station_type = 26;
// The health and level_b tests are strict: a value of 15 still hides the entries, 16 shows them.
constexpr uint8_t group_least_level = 15;
constexpr int group_any_type = -1;
// Second argument of order_lay and of order_sweep. The cargo sweep uses the same order_sweep call
// with group_cargo, so this number is what tells the two sweeps apart.
constexpr int group_mines = 10;
constexpr int group_cargo = 4;
constexpr int32_t group_jump_class = 2;
constexpr int32_t group_cargo_pod_class = 12;
constexpr int32_t group_pending_launch_order = 27;
constexpr int32_t group_pending_missile = 26;
constexpr int group_bay_kind_limit = 50;
// Applies on top of craft_menu_debug(): both conditions must hold for the Halt box to show.
constexpr int group_debug_controls_level = 2;
constexpr uint8_t group_fleet_mark = 0x08;
constexpr int group_recent_ordered = 1;

// Fixed numbers of the control entries, equal to their position in the shown array of
// controls_number_of plus one. Reordering them means changing that array and the text in
// controls_build as well.
enum controls_number : int32_t {
    controls_weapons = 1,
    controls_launches = 2,
    controls_cloaking = 3,
    controls_minelay = 4,
    controls_halt = 5,
    controls_done = 6,
    controls_recall = 7,
};

int32_t group_memory = 0;
int32_t controls_memory = 0;
int32_t bay_memory = 0;
int32_t launch_memory = 0;
int32_t missile_memory = 0;
// The tables are filled when a menu is built and read when a choice comes back in a later call, so
// they have to outlive the build function.
menu_entries group_entries;
menu_entries launch_entries;

// The bay craft kinds of the type, first fit, with their counts; bay_craft_kind[i] is an object
// type index.
int bay_craft_kind[group_bay_kind_limit] = {};
// Runs parallel to bay_craft_kind. Only the first bay_craft_kinds elements of both are valid; what
// lies behind them is left from earlier counts.
int bay_craft_counts[group_bay_kind_limit] = {};
int bay_craft_kinds = 0;

// An index outside the type table gives 0, which matches none of the bay kinds, so such a bay is
// not counted.
int16_t group_type_of(int type_index)
{
    return type_index >= 0 && type_index < object_type_count ? object_types[type_index].type : 0;
}

// Gives an empty string and not null when there is no type file or name, because the result goes
// into a "%s" format.
const char* group_type_name(int type_index)
{
    const object_type_file* const file = object_type_file_at(type_index);
    return file != nullptr && file->display_name != nullptr ? file->display_name : "";
}

// Groups the bays whose state is 0 by type index, in order of first appearance. Bays holding A, B,
// A of the wanted type give the kinds A, B and the counts 2, 1. The result replaces that of the
// previous call.
void group_count_bay_craft(const dynamic& object, int16_t type)
{
    bay_craft_kinds = 0;
    for (int i = 0; object.bays != nullptr && i < object.n_fighters; ++i) {
        const bay_entry& bay = object.bays[i];
        if (bay.state != 0 || group_type_of(bay.craft_type) != type)
            continue;
        int k = 0;
        while (k < bay_craft_kinds && bay_craft_kind[k] != bay.craft_type)
            ++k;
        if (k == bay_craft_kinds) {
            // With the table full a new kind is dropped, but the loop goes on so that bays of
            // kinds already listed are still counted.
            if (bay_craft_kinds == group_bay_kind_limit)
                continue;
            bay_craft_kind[k] = bay.craft_type;
            bay_craft_counts[k] = 0;
            ++bay_craft_kinds;
        }
        ++bay_craft_counts[k];
    }
}

int group_bay_total(const dynamic& object, int16_t type)
{
    // This overwrites the shared kind list, so after group_bay_entries the list holds just the
    // last kind counted. menu_select_bay_craft therefore counts again for the kind it shows.
    group_count_bay_craft(object, type);
    int total = 0;
    for (int k = 0; k < bay_craft_kinds; ++k)
        total += bay_craft_counts[k];
    return total;
}

int group_missile_total(const dynamic& object)
{
    int total = 0;
    for (int i = 0; object.missile_load != nullptr && i < object.n_missile_kinds; ++i)
        total += std::max<int>(object.missile_load[i].count, 0);
    return total;
}

// Builds one entry with its count, such as "|Marines (3)@", and files it under the code.
void group_counted(menu_entries& e, const char* label, int count, int32_t code)
{
    char entry[96];
    std::snprintf(entry, sizeof entry, "|%s (%d)@", label, count);
    e.fragment(entry, code);
}

bool group_operational(const dynamic& object)
{
    return object.status == STATUS_ACTIVE && object.disabled == 0;
}

// Guards the entry for defending the command craft. That order escorts craft_slots[0], so it is
// offered only while that craft is out.
bool group_command_craft_in_play()
{
    return player_career() == 0 && craft_slots[0].deploy_state == DEPLOY_OUT;
}

// Bay craft are offered only for objects with a negative slot, with bit 0 of script_flag_c clear
// and with health above 15. The Launches box of the system controls toggles that same byte, so
// switching launches off removes these entries.
void group_bay_entries(menu_entries& e, const dynamic& object)
{
    if (object.slot >= 0 || (object.script_flag_c & 1) != 0 || object.health <= group_least_level)
        return;
    for (const group_bay_kind& kind : group_bay_kinds) {
        if (const int n = group_bay_total(object, kind.type); n > 0)
            group_counted(e, text_lookup(kind.key), n, kind.code);
    }
    if (craft_menu_debug()) {
        // n lives only inside the if, and a kind with a total of 0 gets no entry.
        if (const int n = group_bay_total(object, group_marines_kind.type); n > 0)
            group_counted(e, group_marines_kind.key, n, group_marines_kind.code);
    }
}

void group_order_entries(menu_entries& e, const dynamic& object, int16_t type)
{
    // Three groups share this function. Bases and stations get no entries from it, shuttles and
    // transports get movement and hauling orders, and the remaining types get movement and combat
    // orders. A cruiser, type 23, is thus offered Minelay but not CAP, which only type 22 gets.
    const bool station = type == group_base_type || type == group_station_type;
    const bool hauler = type == group_shuttle_type || type == group_transport_type;
    if (!station) {
        e.entry(text_lookup("MENU_GEN_FLYTO"), group_fly_to, true);
        e.entry(text_lookup("MENU_GEN_JUMP_AT"), group_jump_at, true);
        e.entry(text_lookup("MENU_GEN_ESCORT"), group_escort, true);
    }
    if (!station && !hauler) {
        if (group_command_craft_in_play())
            e.entry(text_lookup("MENU_GEN_DEFENDBC"), group_defend_command);
        e.entry(text_lookup("MENU_GEN_DEFEND"), group_defend, true);
        e.entry(text_lookup("MENU_GEN_ATTACK"), group_attack, true);
        e.separator();
        e.entry(text_lookup("MENU_GEN_SAD"), group_sad);
        if (type == group_fighter_type)
            e.entry(text_lookup("MENU_GEN_CAP"), group_cap);
        e.entry(text_lookup("MENU_GEN_SEAD"), group_sead);
        e.entry(text_lookup("MENU_GEN_PATROL"), group_patrol);
        if (type == group_cruiser_type || type == group_carrier_type)
            e.entry(text_lookup("MENU_GEN_MINELAY"), group_minelay);
        e.entry(text_lookup("MENU_GEN_MINESWEEP"), group_minesweep);
    }
    if (hauler) {
        e.entry(text_lookup("MENU_GEN_TOW"), group_tow, true);
        // Delivery needs something in tow, so the entry appears only while the object is towing.
        if (object.is_towing())
            e.entry(text_lookup("MENU_GEN_DELIVER_TO"), group_deliver, true);
        e.entry(text_lookup("MENU_GEN_CARGOSWEEP"), group_cargo_sweep);
        e.entry(text_lookup("MENU_GEN_COLLECT"), group_collect, true);
    }
    if (station)
        return;
    e.separator();
    e.entry(text_lookup("MENU_GEN_HALT"), group_halt);
    // The command craft itself gets no return to base.
    if (!object.is_command_craft())
        e.entry(text_lookup("MENU_GEN_RTB"), group_rtb);
    if (craft_menu_debug())
        e.fragment("|Hyperjump@", group_hyperjump);
}

// Builds the entries from the object's present state and from order_group_type, which has to match
// the object because it decides which orders are offered.
Menu* group_build(dynamic& object)
{
    menu_entries& e = group_entries;
    e.start(text_lookup("MENU_GEN_ORDERS_FOR"));
    e.text() += ' ';
    menu_append_name(e.text(), object_display_name(&object));
    e.text() += "|-";
    if (menu_zoom_back != 0) {
        e.entry(text_lookup("MENU_GEN_ZOOM_BACK"), group_zoom_back);
        craft_priority_entry(e, group_priority, &object);
        e.separator();
    }
    // An object that is inactive or disabled gets the one line and nothing else below the top
    // entries. Its code has no case in group_act, so choosing it just closes the menu.
    if (!group_operational(object)) {
        e.separator();
        e.entry("Not Operational", group_not_operational);
        return e.open(menu_orders_for, &group_memory);
    }
    group_bay_entries(e, object);
    // The Weapons box of the system controls switches hold_fire, so holding fire also takes the
    // missile entry away.
    if (object.slot < 0 && object.hold_fire == 0 && object.level_b > group_least_level) {
        if (const int n = group_missile_total(object); n > 0)
            group_counted(e, text_lookup("MENU_GEN_MISSILES"), n, group_missiles);
    }
    const int16_t type = static_cast<int16_t>(order_group_type);
    group_order_entries(e, object, type);
    // The range runs from fighter, 22, to station, 26. Shuttles and transports get the controls
    // only with the debug settings.
    if ((type >= group_fighter_type && type <= group_station_type) ||
        (craft_menu_debug() && debug_level >= group_debug_controls_level))
        e.fragment("|Systems Controls@", group_systems);
    return e.open(menu_orders_for, &group_memory);
}

// Falls back step by step: the object's own region, the region on the map, that of the player's
// craft, and null if none of them is known.
region* group_region_of(const dynamic* object)
{
    if (object != nullptr && object->region != nullptr)
        return object->region;
    if (map_region != nullptr)
        return map_region;
    return player_craft != nullptr ? player_craft->region : nullptr;
}

// The order is stored before the picker opens, since the target is chosen in a later step and the
// order has to wait for it.
Menu* group_pick(int32_t order, Menu* (*picker)())
{
    pending_order = order;
    return picker();
}

// Like group_pick, but for the class picker. It narrows the list by class and drops a target
// preset by an earlier menu.
Menu* group_class_pick(int32_t order, int32_t filter)
{
    pending_order = order;
    target_class_filter = filter;
    preset_target = nullptr;
    return craft_open_target_class();
}

// For orders that need no target. The function is a plain pointer, so the lambdas passed to it
// cannot capture; what they need they take from the craft.
Menu* group_now(dynamic& object, void (*give)(dynamic&))
{
    give(object);
    return craft_menu_close();
}

Menu* group_bay_craft(int16_t type)
{
    // menu_select_bay_craft filters the bays by this type, and launch_orders_build later chooses
    // the entries by it, so it must be set first.
    menu_craft_type = type;
    menu_region = group_region_of(order_objects[0]);
    return menu_select_bay_craft(nullptr, 0);
}

Menu* group_act(dynamic& object, int choice)
{
    // Resolved up front from the first order object; the tow, deliver and collect cases replace it
    // with the region of the object itself.
    menu_region = group_region_of(order_objects[0]);
    const int32_t code = group_entries.code_of(choice);
    // The five bay kinds differ only in their type, so they are handled from the table and need no
    // cases in the switch below.
    for (const group_bay_kind& kind : group_bay_kinds) {
        if (code == kind.code)
            return group_bay_craft(kind.type);
    }
    switch (code) {
    case group_zoom_back: craft_pop_map_view(); return craft_menu_close();
    case group_priority:
        if (Menu* const list = craft_priority_toggle(selected_object))
            return list;
        return craft_menu_close();
    case group_marines: return group_bay_craft(group_marines_kind.type);
    // menu_select_missile lists the load of selected_object, so that is pointed at the first order
    // object before the call.
    case group_missiles: selected_object = order_objects[0]; return menu_select_missile(nullptr, 0);
    case group_fly_to: return group_pick(pending_move_to, craft_open_region_targets);
    case group_jump_at: return group_class_pick(craft_pending_jump_at, group_jump_class);
    case group_escort: return group_pick(pending_escort, craft_open_region_targets);
    case group_defend: return group_pick(pending_order_escort, craft_open_region_targets);
    case group_attack: return group_pick(pending_strike, craft_open_region_targets);
    case group_defend_command: object.escort(&craft_slots[0]); return craft_menu_close();
    case group_sad: return group_now(object, [](dynamic& d) { d.order_sad(craft_region_index(d), group_any_type); });
    case group_cap: return group_now(object, [](dynamic& d) { d.order_cap(craft_region_index(d), group_any_type); });
    case group_sead: return group_now(object, [](dynamic& d) { d.order_sead(craft_region_index(d), group_any_type); });
    case group_patrol: return group_now(object, [](dynamic& d) { d.order_patrol(craft_region_index(d)); });
    case group_minelay: return group_now(object, [](dynamic& d) { d.order_lay(craft_region_index(d), group_mines); });
    case group_minesweep:
        return group_now(object, [](dynamic& d) { d.order_sweep(craft_region_index(d), group_mines); });
    case group_cargo_sweep:
        return group_now(object, [](dynamic& d) { d.order_sweep(craft_region_index(d), group_cargo); });
    case group_halt: return group_now(object, [](dynamic& d) { d.hold(); });
    case group_rtb: return group_now(object, [](dynamic& d) { d.return_to_base(); });
    // The targets are looked for in the region of the craft that will tow, which may differ from
    // the region set at the top.
    case group_tow: menu_region = object.region; return group_pick(pending_tow_home, craft_open_tac_targets);
    case group_deliver: menu_region = object.region; return group_pick(pending_tow_to, craft_open_tac_targets);
    case group_collect: menu_region = object.region; return group_class_pick(pending_recover, group_cargo_pod_class);
    case group_hyperjump:
        // A destination left from an earlier order must not carry over into this one.
        order_destination = nullptr;
        return group_pick(pending_leave, craft_open_hsd_quadrant);
    case group_systems: return menu_system_controls(nullptr, 0);
    default: return craft_menu_close();
    }
}

// A check-box entry: its format takes "~*" when checked as shown, else "~".
void controls_box(std::string& text, const char* format, bool checked)
{
    // With hold_fire at 0 the weapons format gives "|Weapons~*", otherwise "|Weapons~".
    char entry[48];
    std::snprintf(entry, sizeof entry, format, checked ? "~*" : "~");
    text += entry;
}

// Returns a pointer into the object, so the caller's toggle takes effect at once. Null marks the
// numbers without a byte of their own: Minelay, Done, Recall and 0.
uint8_t* controls_byte(dynamic& object, int number)
{
    switch (number) {
    case controls_weapons: return &object.hold_fire;
    case controls_launches: return &object.script_flag_c;
    case controls_cloaking: return &object.cloak_detector;
    case controls_halt: return &object.halted;
    default: return nullptr;
    }
}

Menu* controls_build(dynamic& object)
{
    const int16_t type = static_cast<int16_t>(order_group_type);
    const bool ship = type >= group_cruiser_type && type <= group_station_type;
    std::string text = "System Controls|-";
    // Weapons, Launches and Cloaking are checked while their byte is 0, because the bytes forbid
    // something. Halt works the other way round and is checked while its byte is set.
    controls_box(text, "|Weapons%s", object.hold_fire == 0);
    if (ship)
        controls_box(text, "|Launches%s", object.script_flag_c == 0);
    if (type == group_carrier_type)
        controls_box(text, "|Cloaking%s", object.cloak_detector == 0);
    if (type == group_fighter_type)
        text += "|Minelay~";
    if (craft_menu_debug() && debug_level >= group_debug_controls_level)
        controls_box(text, "|Halt%s", object.halted != 0);
    text += "|Done";
    if (ship)
        text += "|-|Recall ships";
    Menu* const menu = menu_create(menu_style_standard);
    menu_build_from_text(&controls_memory, menu, text.c_str(), menu_anchor_x, menu_anchor_y, false);
    menu->handler = menu_system_controls;
    return menu;
}

// The number of the entry the ordinal chose; the entries that do not show are skipped.
int controls_number_of(int choice)
{
    // The conditions must repeat those of controls_build exactly, or a choice would land on a
    // neighbouring entry.
    const int16_t type = static_cast<int16_t>(order_group_type);
    const bool ship = type >= group_cruiser_type && type <= group_station_type;
    // For a carrier without debug mode the entries 1, 2, 3, 6 and 7 show, so choice 4 gives 6,
    // Done, and choice 5 gives 7, Recall.
    const bool shown[] = {true, ship, type == group_carrier_type, type == group_fighter_type,
        craft_menu_debug() && debug_level >= group_debug_controls_level, true, ship};
    int ordinal = 0;
    for (int n = 0; n < static_cast<int>(std::size(shown)); ++n) {
        if (shown[n] && ++ordinal == choice)
            return n + 1;
    }
    // No entry has this number, so menu_system_controls leaves the menu open and changes nothing.
    return 0;
}

// The craft to be ordered is still in its bay, so there is no object to ask: the title comes from
// the type index in launch_before_order and the choice of entries from menu_craft_type.
Menu* launch_orders_build()
{
    const int16_t type = static_cast<int16_t>(menu_craft_type);
    const bool hauler = type == group_shuttle_type || type == group_transport_type;
    menu_entries& e = launch_entries;
    e.start(group_type_name(launch_before_order));
    e.text() += ' ';
    e.text() += text_lookup("MENU_GEN_ORDERS");
    e.entry(text_lookup("MENU_GEN_FLYTO"), launch_fly_to, true);
    e.entry(text_lookup("MENU_GEN_JUMP_AT"), launch_jump_at, true);
    e.entry(text_lookup("MENU_GEN_ESCORT"), launch_escort, true);
    if (!hauler) {
        if (group_command_craft_in_play())
            e.entry(text_lookup("MENU_GEN_DEFENDBC"), launch_defend_command);
        e.entry(text_lookup("MENU_GEN_DEFEND"), launch_defend, true);
        e.entry(text_lookup("MENU_GEN_ATTACK"), launch_attack, true);
        e.entry(text_lookup("MENU_GEN_SAD"), launch_sad);
        if (type == group_fighter_type)
            e.entry(text_lookup("MENU_GEN_CAP"), launch_cap);
        e.entry(text_lookup("MENU_GEN_SEAD"), launch_sead);
        e.entry(text_lookup("MENU_GEN_PATROL"), launch_patrol);
        if (type == group_cruiser_type || type == group_carrier_type)
            e.entry(text_lookup("MENU_GEN_MINELAY"), launch_minelay);
        e.entry(text_lookup("MENU_GEN_MINESWEEP"), launch_minesweep);
    } else {
        e.entry(text_lookup("MENU_GEN_TOW"), launch_tow, true);
        e.entry(text_lookup("MENU_GEN_COLLECT"), launch_collect, true);
        e.entry(text_lookup("MENU_GEN_CARGOSWEEP"), launch_cargo_sweep);
    }
    e.separator();
    e.entry(text_lookup("MENU_GEN_HALT"), launch_halt);
    if (craft_menu_debug())
        e.fragment("|Hyperjump@", launch_hyperjump);
    return e.open(menu_launch_orders, &launch_memory);
}

// True for the orders that are complete without a target, so the launch can happen at once. The
// rest lead to a picker and leave launch_before_order set meanwhile.
bool launch_immediate(int32_t code)
{
    switch (code) {
    case launch_defend_command:
    case launch_sad:
    case launch_cap:
    case launch_sead:
    case launch_patrol:
    case launch_minelay:
    case launch_minesweep:
    case launch_cargo_sweep:
    case launch_halt: return true;
    default: return false;
    }
}

// One craft of the kind leaves the bays of order_objects[0] and takes the order's place as its
// receiver; false when none came out.
bool launch_one_now()
{
    dynamic* const carrier = order_objects[0];
    // Taken out and cleared before the attempt, so the request is spent even when no craft comes
    // out.
    const int kind = launch_before_order;
    launch_before_order = 0;
    dynamic* const launched = carrier != nullptr ? launch_from_bays(*carrier, nullptr, 0, kind, 1) : nullptr;
    if (launched == nullptr)
        return false;
    recent_objects_add(group_recent_ordered, launched);
    // Added with OR, so the other bits of coll_flags keep their values.
    launched->coll_flags |= group_fleet_mark;
    order_objects[0] = launched;
    order_object_count = 1;
    return true;
}

void launch_give(dynamic& craft, int32_t code)
{
    // Asked of the craft that receives the order, which after a launch is the new craft and not
    // its carrier.
    const int where = craft_region_index(craft);
    switch (code) {
    case launch_defend_command: craft.escort(&craft_slots[0]); break;
    case launch_sad: craft.order_sad(where, group_any_type); break;
    case launch_cap: craft.order_cap(where, group_any_type); break;
    case launch_sead: craft.order_sead(where, group_any_type); break;
    case launch_patrol: craft.order_patrol(where); break;
    case launch_minelay: craft.order_lay(where, group_mines); break;
    case launch_minesweep: craft.order_sweep(where, group_mines); break;
    case launch_cargo_sweep: craft.order_sweep(where, group_cargo); break;
    case launch_halt: craft.hold(); break;
    default: break;
    }
}

Menu* launch_act(Menu* menu, int choice)
{
    if (choice < 1)
        return menu;
    // Must come before launch_one_now, which puts the launched craft in place of the carrier in
    // order_objects[0].
    menu_region = group_region_of(order_objects[0]);
    const int32_t code = launch_entries.code_of(choice);
    if (launch_immediate(code)) {
        // A value of 0 means nothing has to be launched, and the order goes to order_objects[0] as
        // it stands. If a launch is wanted but fails, no order is given, so the carrier does not
        // receive it by mistake.
        if (launch_before_order != 0 && !launch_one_now())
            return craft_menu_close();
        if (order_objects[0] != nullptr)
            launch_give(*order_objects[0], code);
        return craft_menu_close();
    }
    // The remaining orders need a target or a destination. Nothing is launched here; the pending
    // order and launch_before_order are left in place for the step that follows the pick.
    switch (code) {
    case launch_fly_to: return group_pick(pending_move_to, craft_open_region_targets);
    case launch_jump_at: return group_class_pick(craft_pending_jump_at, group_jump_class);
    case launch_escort: return group_pick(pending_escort, craft_open_region_targets);
    case launch_defend: return group_pick(pending_order_escort, craft_open_region_targets);
    case launch_attack: return group_pick(pending_strike, craft_open_region_targets);
    case launch_tow: return group_pick(pending_tow_home, craft_open_tac_targets);
    case launch_collect: return group_class_pick(pending_recover, group_cargo_pod_class);
    case launch_hyperjump: order_destination = nullptr; return group_pick(pending_leave, craft_open_hsd_quadrant);
    default: return craft_menu_close();
    }
}

}  // namespace

// Opens the menu for the object given and returns null for a null object. The choices made in it
// arrive at the other overload, which works on order_group_leader.
Menu* menu_orders_for(dynamic* object)
{
    if (object == nullptr)
        return nullptr;
    return group_build(*object);
}

Menu* menu_orders_for(Menu* menu, int choice)
{
    dynamic* const object = order_group_leader;
    // Without a leader there is nothing to build or to order, so an open menu is closed.
    if (object == nullptr)
        return menu == nullptr ? nullptr : craft_menu_close();
    if (menu == nullptr)
        return group_build(*object);
    return group_act(*object, choice);
}

Menu* menu_system_controls(Menu* menu, int choice)
{
    dynamic* const object = order_objects[0];
    if (object == nullptr)
        return menu == nullptr ? nullptr : craft_menu_close();
    if (menu == nullptr)
        return controls_build(*object);
    const int number = controls_number_of(choice);
    // A value of 0 becomes 1 and any other value becomes 0, which clears all bits of the byte. The
    // check mark is flipped along with it and the menu stays open, so several switches can be set
    // in one visit.
    if (uint8_t* const byte = controls_byte(*object, number)) {
        *byte = *byte != 0 ? 0 : 1;
        menu_toggle_current_check(menu);
        return menu;
    }
    if (number == controls_done)
        return craft_menu_close();
    if (number == controls_recall) {
        // The ships are called back by the script id of this object, which is what connects them
        // to it here.
        objects_break_off(object->get_script_id());
        return craft_menu_close();
    }
    return menu;
}

// Lists the kinds counted for menu_craft_type in the bays of the first order object. The list
// stays in bay_craft_kind until the choice comes back, so ordinal 2 picks element 1.
Menu* menu_select_bay_craft(Menu* menu, int choice)
{
    if (menu == nullptr) {
        std::string text = text_lookup("MENU_SELECT_CRAFT");
        text += "|-";
        // Counted anew on each build, because the order menu has reused the same arrays for its
        // totals.
        if (order_objects[0] != nullptr)
            group_count_bay_craft(*order_objects[0], static_cast<int16_t>(menu_craft_type));
        else
            bay_craft_kinds = 0;
        for (int k = 0; k < bay_craft_kinds; ++k) {
            char entry[96];
            std::snprintf(entry, sizeof entry, "|%s (%d)@", group_type_name(bay_craft_kind[k]), bay_craft_counts[k]);
            text += entry;
        }
        Menu* const built = menu_create(menu_style_standard);
        menu_build_from_text(&bay_memory, built, text.c_str(), menu_anchor_x, menu_anchor_y, false);
        built->handler = menu_select_bay_craft;
        return built;
    }
    // Also covers a list without entries: with bay_craft_kinds at 0, any choice closes the menu.
    if (choice < 1 || choice > bay_craft_kinds)
        return craft_menu_close();
    // Stores the type index, not the type code. launch_orders_build names the craft by it, and
    // launch_one_now passes it on as the kind to launch.
    launch_before_order = bay_craft_kind[choice - 1];
    pending_order = group_pending_launch_order;
    preset_target = nullptr;
    return menu_launch_orders(nullptr, 0);
}

Menu* menu_launch_orders(Menu* menu, int choice)
{
    if (menu == nullptr)
        return launch_orders_build();
    return launch_act(menu, choice);
}

Menu* menu_select_missile(Menu* menu, int choice)
{
    if (menu != nullptr) {
        if (choice < 1)
            return craft_menu_close();
        launch_before_order = choice - 1;
        pending_order = group_pending_missile;
        return craft_open_tac_targets();
    }
    std::string text = text_lookup("MENU_SELECT_MISSILE");
    text += "|-";
    // Without a selected object or a missile load the menu still opens, with its title alone.
    const dynamic* const object = selected_object;
    for (int i = 0; object != nullptr && object->missile_load != nullptr && i < object->n_missile_kinds; ++i) {
        const missile_entry& load = object->missile_load[i];
        if (load.count <= 0)
            continue;
        char entry[96];
        std::snprintf(entry, sizeof entry, "|%s (%d)@", group_type_name(load.type), load.count);
        text += entry;
    }
    Menu* const built = menu_create(menu_style_standard);
    menu_build_from_text(&missile_memory, built, text.c_str(), menu_anchor_x, menu_anchor_y, false);
    built->handler = menu_select_missile;
    return built;
}
