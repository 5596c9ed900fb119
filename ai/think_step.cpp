// The think step of craft, vehicles, ships and installations: what the object does next, from its
// order and AI state.
#include "ai/ai_links.h"
#include "ai/rescue.h"
#include "ai/target_choice.h"
#include "ai/think_shared.h"
#include "core/diagnostics.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "world/transit_state.h"

namespace {

// objdef.flags: no threat scan; carrier-launched craft.
constexpr int32_t craft_no_scan = 0x8000;
constexpr int32_t craft_carrier_launched = 0x20;
// diagnostic_flags: the threat scan is switched off.
constexpr int craft_scan_off_switch = 1;
// ai_flags: cloaks when it can; is cloaking.
constexpr uint8_t craft_may_cloak = 4;
constexpr uint8_t craft_cloaking = 2;
constexpr int16_t craft_cloak_least_integrity = 50;
// A subtype that keeps its target once it has one.
constexpr uint8_t craft_keeps_target_subtype = 9;
// Full shields for the fleet.
constexpr int craft_shields_full = 2;
constexpr double craft_defend_radius = 75000.0;
// An escort farther than this from its charge does not take up its threats.
constexpr double craft_escort_leash = 160000.0;

void craft_fleet_shields(dynamic& o)
{
    const craft_control* const control = craft_control_of(&o);
    if (o.in_player_fleet() && control != nullptr && control->shield_setting == 0 && !o.is_towing())
        o.set_shield_level(craft_shields_full, 0);
}

void craft_cloak(dynamic& o)
{
    if (o.integrity > craft_cloak_least_integrity && (o.ai_flags & craft_may_cloak) != 0 && o.cloak == 0) {
        o.ai_flags |= craft_cloaking;
        o.cloak_begin();
    }
}

bool craft_scans(const dynamic& o)
{
    return !ai_type_has(o, craft_no_scan) && diagnostic_flags[craft_scan_off_switch] == 0 && o.disabled == 0;
}

// Transports and cruisers mend slowly, carriers, bases and stations faster; nothing else mends.
void craft_repair_hull(dynamic& o)
{
    if (o.hull >= o.hull_max)
        return;
    int step = 0;
    switch (ai_type_code(o)) {
    case OBJTYPE_TRANSPORT:
    case OBJTYPE_CRUISER:
        step = 1;
        break;
    case OBJTYPE_CARRIER:
    case OBJTYPE_BASE:
    case OBJTYPE_STATION:
        step = 5;
        break;
    default:
        break;
    }
    o.hull = o.hull + step > o.hull_max ? o.hull_max : o.hull + step;
}

// Ground and naval types keep fighting under HOLD.
bool craft_holds_and_fights(int type)
{
    switch (type) {
    case 14: case 17: case 18: case 27: case 28: case 32: case 33:
        return true;
    default:
        return false;
    }
}

// False when the order ends the step.
bool craft_order_goes_on(dynamic& o, const dynamic* old_target)
{
    switch (o.order) {
    case ORDER_DOCK:
        if (o.dock_target == nullptr)
            o.flee(nullptr);
        return false;
    case ORDER_STRIKE:
    case ORDER_CAPTURE:
        if (o.order_target == nullptr)
            think_order_sad(o);
        return true;
    case ORDER_ESCORT:
        if (o.leader == nullptr) {
            think_order_sad(o);
            if (o.is_person() && o.leader_crew_ref != 0)
                o.hold();
        }
        return true;
    case ORDER_LAY:
    case ORDER_SWEEP:
    case ORDER_NAVIGATE:
    case ORDER_STANDARD_ORBIT:
    case ORDER_ENTER_ATMOSPHERE:
        return false;
    case ORDER_HOLD:
        return craft_holds_and_fights(ai_type_code(o));
    case ORDER_LEAVE:
        if (old_target == nullptr)
            o.flee(nullptr);
        return false;
    default:
        return true;
    }
}

bool craft_unarmed(const dynamic& o)
{
    return o.objdef->gun_count <= 0 && o.objdef->tube_count <= 0 && o.objdef->subtype == 0;
}

struct craft_charge {
    dynamic* live_leader = nullptr;
    dynamic* protect = nullptr;
};

// Whom the object protects; false when it went after a charge in another region instead.
bool craft_find_charge(dynamic& o, craft_charge& charge)
{
    if (o.leader != nullptr && !ai_is_live(o.leader))
        o.leader = nullptr;
    if (o.leader != nullptr) {
        if (o.leader->region != o.region) {
            o.set_target(o.leader);
            return false;
        }
        charge.live_leader = o.leader;
        charge.protect = o.leader;
    }
    if (o.escort_target != nullptr && !ai_is_live(o.escort_target))
        o.escort_target = nullptr;
    if (o.escort_target != nullptr) {
        if (o.escort_target->region != o.region && charge.live_leader == nullptr) {
            o.set_target(o.escort_target);
            return false;
        }
        charge.protect = o.escort_target;
    }
    return true;
}

// True when the object turned on a threat to its charge or to itself.
bool craft_defend(dynamic& o, const craft_charge& charge)
{
    dynamic* hit = think_find_threat(o, charge.protect, craft_defend_radius);
    if (hit != nullptr && o.order == ORDER_ESCORT && o.escort_target != nullptr &&
        ai_distance(*o.escort_target, o) > craft_escort_leash)
        hit = nullptr;
    if (hit == nullptr || (charge.live_leader != nullptr && o.escort_target == nullptr))
        return false;
    o.order_target = o.set_target(hit);
    if (o.ai_state != AI_STATE_HALT)
        o.ai_state = AI_STATE_PURSUE;
    return true;
}

void craft_keep_targets(dynamic& o)
{
    if (o.order_target != nullptr && !ai_is_live(o.order_target))
        o.order_target = nullptr;
    if (o.target != nullptr && !ai_is_live(o.target)) {
        o.set_target(nullptr);
        o.order = ORDER_NONE;
        o.ai_state = AI_STATE_WAYFOLLOW;
    }
    if (o.target == nullptr && o.order_target != nullptr) {
        o.set_target(o.order_target);
        o.ai_state = AI_STATE_PURSUE;
    }
    if (o.order_target != nullptr)
        return;
    o.set_target(think_fresh_target(o));
    if (o.target != nullptr)
        o.ai_state = AI_STATE_PURSUE;
}

// The next region of the object's tour becomes its goal.
void craft_tour_step(dynamic& o)
{
    o.list_word_a = static_cast<int16_t>((o.list_word_a + 1) % o.n_known_regions);
    o.nav_region = o.known_regions[o.list_word_a];
}

// Without anything to do, a unit goes home from its mission and a stray tours or leaves.
void craft_idle(dynamic& o)
{
    if (o.in_player_fleet() || think_has_task(o))
        return;
    if (o.launcher == nullptr) {
        if (o.n_known_regions > 0 && o.known_regions != nullptr) {
            craft_tour_step(o);
            o.order_target = nullptr;
        } else {
            o.flee(nullptr);
        }
    } else if (ai_on_mission_order(o)) {
        o.break_off();
    }
}

// The part of the step from the order on.
void craft_choose(dynamic& o, const dynamic* old_target)
{
    if (!craft_order_goes_on(o, old_target))
        return;
    think_drop_towed_order_target(o);
    if (craft_unarmed(o)) {
        if (ai_on_surface(o) && ai_type_has(o, craft_carrier_launched))
            think_ground_patrol(o);
        return;
    }
    craft_charge charge;
    if (!craft_find_charge(o, charge) || (charge.protect != nullptr && craft_defend(o, charge)))
        return;
    craft_keep_targets(o);
    think_settle_target(o, old_target);
    if (ai_on_surface(o)) {
        think_ground_patrol(o);
        return;
    }
    if (!think_area_order(o))
        craft_idle(o);
}

}  // namespace

void dynamic::ai(int ms)
{
    (void)ms;
    coll_flags &= static_cast<uint8_t>(~COLL_COUNTERMEASURES);
    craft_fleet_shields(*this);
    craft_cloak(*this);
    if (craft_scans(*this))
        scan_threats();
    if (transit_state != 0 || this == player_craft)
        return;
    if (slot < 0) {
        rescue_units(*this);
        craft_repair_hull(*this);
    }
    if (order == ORDER_NONE || order == ORDER_BAIL_OUT) {
        if (ai_state != AI_STATE_TARGET_SEARCH)
            return;
        order = ORDER_SAD;
    }
    if (think_state_ends(*this) || (objdef->subtype == craft_keeps_target_subtype && target != nullptr))
        return;
    if (goal_object != nullptr && target != nullptr) {
        if (goal_object->region != target->region)
            return;
        goal_object = nullptr;
    }
    craft_choose(*this, target);
}
