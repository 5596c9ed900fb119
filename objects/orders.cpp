/*
 * Turns commands into the state that steers an object: its order, AI state, targets, leader and
 * navigation region. These methods move nothing themselves; they set fields for the behaviour code
 * to act on, so each has to leave a consistent set and clear pointers of the previous task that
 * would compete with the new one. Commands that cannot apply, such as one aimed at the object
 * itself, mostly return early. accepts_player_orders is the separate question of whether the
 * player may command the object, and the order methods do not ask it.
 */
#include "core/diagnostics.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/type_tables.h"
#include "ship/fleet_command.h"
#include "world/recent_objects.h"
#include "world/route_search.h"
#include "world/routes.h"
#include "world/waypoint_sets.h"

namespace {

// The recent-objects list of the objects that follow the player.
constexpr int orders_followers_list = 2;

// Accepts null, so callers can pass an optional object without a check of their own.
bool orders_is_live(const dynamic* object)
{
    return object != nullptr && (object->flags & DYN_FLAG_LIVE) != 0;
}

bool orders_planet_like(const region_item& item)
{
    return item.type == REGION_ITEM_PLANET || item.type == REGION_ITEM_MOON || item.type == REGION_ITEM_BODY3;
}

// Type codes the fleet command may take over: persons, naval and space craft, installations.
bool orders_commandable_type(int16_t code)
{
    return code == 5 || (code >= 7 && code <= 9) || (code >= 17 && code <= 26) || (code >= 32 && code <= 37);
}

}  // namespace

void dynamic::escort(dynamic* new_leader)
{
    if (new_leader == this)
        return;
    // Null ends the escort. The order and AI state stay as they were; only the links to the leader
    // go.
    if (new_leader == nullptr) {
        if (leader != nullptr) {
            // Each pointer is cleared only if it still names the old leader, so a target assigned
            // since then survives. This has to happen before leader itself is reset.
            if (order_target == leader)
                order_target = nullptr;
            if (target == leader)
                target = nullptr;
            if (escort_target == leader)
                escort_target = nullptr;
        }
        leader = nullptr;
        return;
    }
    order = ORDER_ESCORT;
    ai_state = AI_STATE_PURSUE;
    set_target(new_leader);
    escort_target = new_leader;
    leader = new_leader;
    order_target = new_leader;
    // The check keeps an object that is told to follow again from being listed twice.
    if (new_leader == player_craft && !recent_objects_contains(orders_followers_list, this))
        recent_objects_add(orders_followers_list, this);
}

void dynamic::hold()
{
    set_target(nullptr);
    nav_region = -1;
    ai_state = AI_STATE_HALT;
    // This order also keeps think_point from starting the activity counter.
    order = ORDER_HOLD;
    effects_stop();
    if (is_person())
        fp_stop();
}

// Works in two stages. The first call sends this craft after the object; a second call for the
// same object, once it is held, carries it to the goal. A null object ends the tow.
void dynamic::tow(dynamic* object, int16_t param, dynamic* goal, int16_t param2)
{
    if (object == this)
        return;
    // Provisional values: carrying to a goal replaces them with 0 and 1, holding in place with 2
    // and 1.
    order_param = param;
    order_param2 = param2;
    // The old load is released only if it still names this craft, so a tow taken over by another
    // craft is not broken.
    if (towing != nullptr && towing != object && towing->towed_by == this)
        towing->towed_by = nullptr;
    if (object == nullptr) {
        if (order_target == towing)
            order_target = nullptr;
        if (target == towing)
            target = nullptr;
        towing = nullptr;
        return;
    }
    if (!orders_is_live(object))
        return;
    order = ORDER_TOW;
    // Both sides must point at each other. This method sets towing but never sets towed_by, so
    // having asked for a tow is not enough to count as holding the object.
    if (towing == object && object->towed_by == this) {
        // Already in the beam: take it to the goal.
        tow_goal = goal;
        set_target(goal);
        ai_state = AI_STATE_COLLIDE;
        order_param = 0;
        order_param2 = 1;
        if (order_target == object)
            order_target = nullptr;
        return;
    }
    set_target(object);
    order_target = object;
    towing = object;
    ai_state = AI_STATE_PURSUE;
    if (goal == object) {
        // Hold it where it is.
        tow_goal = nullptr;
        order_param = 2;
        order_param2 = 1;
    } else {
        tow_goal = goal;
    }
}

void dynamic::move_to_region_item(dynamic* item_object)
{
    ::region_item* const item = item_object != nullptr ? item_object->region_item() : nullptr;
    // An item needs at least one linked region, even for gates and fields, although only the
    // planet branch reads the link.
    if (item == nullptr || item->link_count <= 0 || item->links == nullptr || item->links[0] == nullptr)
        return;
    if (orders_planet_like(*item)) {
        ::region* const destination = item->links[0];
        nav_region = destination->index;
        // The destination may lie several regions away, so the craft heads for the next gate on
        // the route while nav_region remembers the final region.
        goal_object = route_next_gate(region, destination);
        target = nullptr;
        order_target = nullptr;
    } else {
        // Gates and fields are reached by flying into their object.
        nav_region = -1;
        goal_object = item->object;
        target = item->object;
        order_target = item->object;
    }
    route_lists_free();
    move_pc = nullptr;
    dock_target = nullptr;
    // The dock target has just been cleared, so a DOCK order would have nothing to dock with;
    // other orders stay.
    if (order == ORDER_DOCK)
        order = ORDER_SAD;
    if (objdef != nullptr)
        speed_set = static_cast<float>(objdef->vcruise);
    leader = nullptr;
    ai_state = AI_STATE_COLLIDE;
    if (craft_control* const control = craft_control_of(this)) {
        control->target = item_object;
        control->mfd1_page = 1;
        control->mfd_sub_page = 1;
        // Bit 1 is the engaged autopilot, which makes think_flown_by_ai let the tactical step fly
        // the player's craft.
        control->autopilot |= 1;
    }
}

void dynamic::leave_to_region(int index)
{
    if (index < 0 || index >= region_count)
        return;
    // Only whether a route exists matters here; the goal logic finds it again on the way.
    route* const found = route_find_plain(region, &regions[index]);
    if (found == nullptr)
        return;
    // The route found here belongs to this method and is released at once. Nothing has been
    // changed before this point, so a failed search leaves the current order intact.
    route_release(found);
    set_target(nullptr);
    escort_target = nullptr;
    leader = nullptr;
    order_target = nullptr;
    move_pc = nullptr;
    dock_target = nullptr;
    nav_region = static_cast<int16_t>(index);
    order = ORDER_LEAVE;
}

void dynamic::move_to_object(dynamic* object)
{
    if (object == nullptr || object == this)
        return;
    move_pc = nullptr;
    if (order == ORDER_DOCK)
        order = ORDER_SAD;
    if (objdef != nullptr)
        speed_set = static_cast<float>(objdef->vcruise);
    escort_target = nullptr;
    // A leader is kept while the goal lies in the same region and dropped when the craft has to
    // leave it.
    if (object->region != region)
        leader = nullptr;
    // order_target takes what set_target returns rather than the argument, so the two stay in
    // step.
    order_target = set_target(object);
    // A live object is pursued; anything else is simply flown into.
    ai_state = orders_is_live(object) ? AI_STATE_PURSUE : AI_STATE_COLLIDE;
    if (craft_control* const control = craft_control_of(this))
        control->autopilot |= 1;
}

// A live craft sets off to pick the object up (by running into it); otherwise the object only
// becomes its target.
bool dynamic::order_recover(dynamic* recovered, int param)
{
    if (recovered == nullptr || recovered == this)
        return false;
    target = recovered;
    order_target = recovered;
    if ((flags & DYN_FLAG_LIVE) != 0) {
        order = ORDER_RECOVER;
        ai_state = AI_STATE_COLLIDE;
        order_param = static_cast<int16_t>(param);
        order_param2 = static_cast<int16_t>(param);
    }
    // True means the object was accepted as target, even when this craft is not live and received
    // no RECOVER order.
    return true;
}

void dynamic::order_patrol(int index)
{
    // An index out of range keeps the previous region, and the patrol is ordered all the same.
    if (index >= 0 && index < region_count)
        nav_region = static_cast<int16_t>(index);
    order = ORDER_PATROL;
}

void dynamic::order_sweep(int index, int16_t param)
{
    // Each new sweep order restarts the timer, even if a sweep was already under way.
    sweep_timer = 7500;
    order_target = nullptr;
    if (index >= 0 && index < region_count)
        nav_region = static_cast<int16_t>(index);
    order_param = param;
    order = ORDER_SWEEP;
}

void dynamic::follow_waypoints()
{
    const craft_control* const control = craft_control_of(this);
    if (control != nullptr && control->deploy_state == 5)
        return;
    // Without a control block, an object needs a crew index of 0 or more to follow waypoints.
    if (control == nullptr && crew_index < 0)
        return;
    ai_state = AI_STATE_WAYFOLLOW;
    ::waypoint_set* const set = waypoint_set();
    if (set == nullptr)
        return;
    // The active waypoint is the one last reached, so the craft heads for the next: with active at
    // 2 it flies to 3.
    const int heading = set->active + 1;
    set_target(set->object_at(heading));
    ::region* const destination = waypoint_set_region(*set, heading);
    // Within the same region the target set above is enough, and the region fields and other
    // targets stay untouched.
    if (destination == nullptr || destination == region)
        return;
    escort_target = nullptr;
    order_target = nullptr;
    nav_region = -1;
    home_region = destination;
    if (destination->surface_kind == 0) {
        nav_region = destination->index;
    } else if (destination->parent == region) {
        // The surface lies directly below this region, so nav_region stays -1 and the entry
        // object, if there is one, replaces the waypoint as target.
        order = ORDER_ENTER_ATMOSPHERE;
        if (destination->entry_item != nullptr && destination->entry_item->object != nullptr)
            set_target(destination->entry_item->object);
    } else {
        // Through its space region first.
        nav_region = destination->index;
    }
}

// The tests run in order and the first that applies decides. Slots, deployed probes and followers
// of the player are accepted before scripts or fleet command are looked at, so those later rules
// cannot refuse them.
bool dynamic::accepts_player_orders() const
{
    if (!orders_is_live(this))
        return false;
    if (slot >= 0 || is_deployed_probe())
        return true;
    if (leader != nullptr && (leader == &craft_slots[player_person_slot] || leader == player_craft))
        return true;
    // A scripted object that is not a fixed site refuses orders, unless the debug log is open.
    if (script != nullptr && fixed_site == 0 && debug_log == nullptr)
        return false;
    if (fleet_command_state == 0)
        return false;
    const bool same_colours =
        player_craft != nullptr && race == player_craft->race && side == player_craft->side;
    // State 2 commands any race and side; other non-zero states need both to match the player's
    // craft, and without a player craft nothing matches.
    if (fleet_command_state != 2 && !same_colours)
        return false;
    const ::objdef* const type = type_record();
    return type != nullptr && orders_commandable_type(type->type);
}
