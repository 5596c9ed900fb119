/*
 * Carries out the order that the command menus have assembled in the globals below.
 * execute_pending_order first launches a craft if one was asked for, then either handles the code
 * directly (targets, map views, priority list, designations) or passes it to orders_carry_out,
 * which needs a first receiver. Some orders go to every receiver that menu_takes_orders accepts,
 * others only to order_objects[0]. The target, destination and receivers must therefore be set
 * before the executor runs.
 */
#include "menus/menu_orders.h"

#include <algorithm>
#include <iterator>

#include "ai/bay_launches.h"
#include "core/command_switches.h"
#include "core/diagnostics.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "menus/order_menus.h"
#include "menus/priority_menus.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/radar_selection.h"
#include "terrain/terrain_frame.h"
#include "world/command_state.h"
#include "world/contact_list.h"
#include "world/craft_transit.h"
#include "world/launch_readiness.h"
#include "world/menu_selection.h"
#include "world/recent_objects.h"
#include "world/region_load.h"
#include "world/tacops_state.h"
#include "world/tacops_view.h"
#include "world/transitions.h"

// Entry 0 has a special part: it receives the orders meant for one craft, and it is the carrier
// when launch_before_order is set.
dynamic* order_objects[order_object_capacity] = {};
int32_t order_object_count = 0;
int32_t pending_order = 0;
dynamic* order_target = nullptr;
region* order_destination = nullptr;
int32_t launch_before_order = 0;
dynamic* preset_target = nullptr;
region* menu_region = nullptr;
int32_t target_class_filter = 0;
dynamic* priority_pending = nullptr;
dynamic* order_group_leader = nullptr;
int32_t order_group_type = 0;
int32_t designation_weapon = 0;
int32_t priority_menu_mode = 0;

namespace {

constexpr int16_t orders_cargo_pod_type = 4;
constexpr int16_t orders_first_group_type = 19;
constexpr int16_t orders_last_group_type = 26;
constexpr int16_t orders_player_tow_mode = 4;
constexpr int orders_first_designation = 1;
constexpr int orders_shuttle_first_slot = 17;
// The region flag that lets the map centre on an object there.
constexpr uint32_t orders_mapped_region_flag = 0x10;
// The map shows a centred object at this many times its radius.
constexpr float orders_centre_zoom_radii = 4.0f;

void orders_clear_receivers()
{
    // Only the first entry is emptied; later ones keep old pointers, so they may be read only
    // below order_object_count.
    order_objects[0] = nullptr;
    order_object_count = 0;
}

int orders_receiver_count()
{
    // The count is a plain global, so it is held within the array's bounds before any loop uses
    // it.
    return std::clamp(order_object_count, 0, order_object_capacity);
}

// The carrier sends one craft of the bay-entry kind out, on search and destroy; null when none
// comes out.
dynamic* orders_launch_first(dynamic* carrier, int32_t kind)
{
    if (carrier == nullptr)
        return nullptr;
    return launch_from_bays(*carrier, nullptr, 0, kind, 1);
}

void orders_launch_before()
{
    dynamic* const launched = orders_launch_first(order_objects[0], launch_before_order);
    if (launched != nullptr) {
        recent_objects_add(1, launched);
        launched->coll_flags |= 0x08;
    }
    // The launched craft takes the carrier's place as sole receiver. If none came out, entry 0
    // becomes null and an order that needs a receiver is dropped.
    order_objects[0] = launched;
    order_object_count = 1;
    // Reset so that the next order does not launch another craft.
    launch_before_order = 0;
}

// Every receiver that can take the order now gets it.
template <class Give>
void orders_each_receiver(Give give)
{
    for (int i = 0; i < orders_receiver_count(); ++i) {
        dynamic* const receiver = order_objects[i];
        // The check can itself launch a stowed craft, so it runs once per receiver, directly
        // before the order is given.
        if (menu_takes_orders(receiver))
            give(*receiver);
    }
}

bool orders_player_vehicle(const dynamic& object)
{
    return object.slot >= 0;
}

void orders_dock(dynamic& first)
{
    // The command craft never docks, and a craft is not sent to dock with its own launcher.
    if (first.is_command_craft() || order_target == first.launcher)
        return;
    first.order_dock(order_target, 10, 0x39);
}

void orders_hyper_jump(dynamic& first)
{
    if (order_destination == nullptr)
        return;
    transit_hyper_jump(&first, nullptr, region_name(order_destination));
    // With debugging or cheats on, the recharge is cleared after the jump, so the next one need
    // not wait.
    if (debug_level > 0 || cheats_enabled != 0)
        first.jump_recharge = 0;
}

void orders_show_region()
{
    if (order_destination == nullptr)
        return;
    map_region = region_load(order_destination, true, true);
    // Set only when a region is opened on purpose; orders_centre_map changes map_region but leaves
    // this one alone.
    map_region_opened = map_region;
    planet_texture_cache_reset();
    tacops_reset(1);
}

void orders_centre_map()
{
    region* const where = order_target != nullptr ? order_target->region : nullptr;
    // A non-zero debug_level lifts the need for the region flag, but the target must still be in a
    // region.
    if (where == nullptr || (debug_level == 0 && (where->flags & orders_mapped_region_flag) == 0))
        return;
    // The region is loaded and the map reset only when the target lies outside the one already
    // shown.
    if (where != map_region) {
        map_region = region_load(where, true, true);
        planet_texture_cache_reset();
        tacops_reset(1);
    }
    tacops_object = order_target;
    // A target with a radius of 50 is shown at a zoom of 200.
    tacops_set_zoom(orders_centre_zoom_radii * order_target->radius);
}

// The first free designation of the command craft takes the target for the chosen weapon.
void orders_designate()
{
    craft_control& command = craft_slots[0];
    if (command.mtd_states == nullptr || order_target == nullptr)
        return;
    // Entry 0 is never handed out here. When all the others have a target, the request is dropped
    // without a change.
    for (int i = orders_first_designation; i < mtd_states_command_craft; ++i) {
        lock_record& record = command.mtd_states[i];
        if (record.target != nullptr)
            continue;
        mtd_state_reset(record);
        record.target = order_target;
        record.weapon_slot = static_cast<uint8_t>(designation_weapon & 0xFF);
        // With a count of -1, contact_under_pointer finds nothing until the count is set again.
        contact_count = -1;
        radar_select_target(0);
        return;
    }
}

Menu* orders_group(dynamic* target)
{
    // The old code is cleared before the next menu opens, so that menu starts without a pending
    // order.
    pending_order = 0;
    const ::objdef* const type = target != nullptr ? target->type_record() : nullptr;
    if (type == nullptr || type->type < orders_first_group_type || type->type > orders_last_group_type)
        return nullptr;
    // The leader is recorded even when it then refuses player orders; the type and the receiver
    // list change only once it accepts.
    order_group_leader = target;
    if (!target->accepts_player_orders())
        return nullptr;
    order_group_type = type->type;
    order_objects[0] = target;
    order_object_count = 1;
    preset_target = nullptr;
    return menu_orders_for(target);
}

// A priority target goes in front while the list has room; a full list opens its menu to replace
// one.
Menu* orders_priority()
{
    if (order_target == nullptr || priority_targets_has(order_target))
        return nullptr;
    if (priority_targets_has_room()) {
        recent_objects_add(2, order_target);
        return nullptr;
    }
    // The target moves to priority_pending, where it waits while the player picks the entry to
    // replace.
    priority_pending = order_target;
    order_target = nullptr;
    order_objects[0] = nullptr;
    priority_menu_mode = priority_menu_replace;
    return menu_priority_list(nullptr, 0);
}

void orders_carry_out(dynamic& first)
{
    switch (pending_order) {
    case pending_move_to:
        // order_target is a global, so the lambdas need no capture; the target must not change
        // while the loop runs.
        orders_each_receiver([](dynamic& d) { d.move_to_object(order_target); });
        break;
    case pending_go_through_link:
        // Gates, flux fields and wormholes are passed by flying into their object.
        orders_each_receiver([](dynamic& d) { d.move_to_region_item(order_target); });
        break;
    case pending_strike:
        orders_each_receiver([](dynamic& d) { d.order_strike(order_target); });
        break;
    case pending_escort:
        orders_each_receiver([](dynamic& d) { d.escort(order_target); });
        break;
    case pending_order_escort:
        orders_each_receiver([](dynamic& d) { d.order_escort(order_target); });
        break;
    case pending_tow_home:
        // Home is the craft that launched the receiver. Craft in the player's slots tow in mode 4,
        // others in mode 0.
        first.tow(order_target, 0, first.launcher, orders_player_vehicle(first) ? orders_player_tow_mode : 0);
        break;
    case pending_tow_to:
        // Here order_target is the destination; what each receiver tows stays the same.
        orders_each_receiver([](dynamic& d) { d.tow(d.towing, 0, order_target, 0); });
        break;
    case pending_recover: {
        const ::objdef* const type = order_target != nullptr ? order_target->type_record() : nullptr;
        // Cargo pods are recovered with 0, everything else with 1, including a target without a
        // type record.
        first.order_recover(order_target, type != nullptr && type->type == orders_cargo_pod_type ? 0 : 1);
        break;
    }
    case pending_leave:
        if (order_destination != nullptr)
            first.leave_to_region(order_destination->index);
        break;
    case pending_dock:
        orders_dock(first);
        break;
    case pending_hyper_jump:
        orders_hyper_jump(first);
        break;
    default:
        break;
    }
}

}  // namespace

// Not a plain query: for a stowed fighter or shuttle, true means that it has just been launched.
// Call it only when an order follows at once.
bool menu_takes_orders(dynamic* object)
{
    if (object == nullptr)
        return false;
    if (object->slot < 0)
        return true;
    craft_control* const control = craft_control_of(object);
    if (control == nullptr)
        return false;
    if (control->is_deployed())
        return true;
    // A craft that is not deployed must have deploy_state 0; any other state refuses the order, as
    // does a slot that is neither fighter nor shuttle.
    if (control->deploy_state != 0 || !(object->is_fighter_slot() || object->is_shuttle_slot()))
        return false;
    // The readiness lists count from 0: fighter slot 1 is entry 0, and so is shuttle slot 17.
    const bool ready = object->is_fighter_slot() ? fighter_ready(object->slot - 1)
                                                 : shuttle_ready(object->slot - orders_shuttle_first_slot);
    dynamic& carrier = craft_slots[0];
    // The launch is tried only when the craft is ready, and a failed launch refuses the order.
    return ready && transit_launch(craft_slots[object->slot], &carrier, carrier.region);
}

Menu* execute_pending_order()
{
    // Must come before the switch, because it replaces the receiver that the order will use.
    if (launch_before_order != 0)
        orders_launch_before();
    switch (pending_order) {
    case pending_take_target: {
        craft_control* const control = craft_control_of(player_craft);
        if (control != nullptr)
            control->target = order_target;
        selected_object = order_target;
        break;
    }
    case pending_show_region:
        orders_show_region();
        break;
    case pending_group_orders:
        // Returning here skips the clearing below, so the new menu still finds its receiver;
        // without a menu the list is emptied as usual.
        if (Menu* const menu = orders_group(order_target))
            return menu;
        break;
    case pending_priority:
        if (Menu* const menu = orders_priority())
            return menu;
        break;
    case pending_centre_map:
        orders_centre_map();
        break;
    case pending_designate:
        orders_designate();
        break;
    default:
        // Checked before the dereference below, since the launch above may have left no receiver.
        if (order_objects[0] == nullptr)
            return nullptr;
        orders_carry_out(*order_objects[0]);
        break;
    }
    orders_clear_receivers();
    return nullptr;
}
