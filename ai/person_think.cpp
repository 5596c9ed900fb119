// The think step of persons on foot: the craft step's shape with a soldier's distances and
// habits (no type filter under HOLD, close escorts, targets dropped without giving up orders).
#include "ai/ai_links.h"
#include "ai/target_choice.h"
#include "ai/think_shared.h"
#include "core/diagnostics.h"
#include "objects/craft_slots.h"
#include "world/transit_state.h"

namespace {

constexpr int32_t person_no_scan = 0x8000;
constexpr int person_scan_off_switch = 1;
// While travelling a person only answers attackers this close.
constexpr double person_travel_defence = 1000.0;
// Threats to the escorted object are taken up this close to it; the escort keeps this close.
constexpr double person_escort_reach = 110.0;
constexpr double person_escort_leash = 10.0;

bool person_scans(const dynamic& p)
{
    return !ai_type_has(p, person_no_scan) && diagnostic_flags[person_scan_off_switch] == 0 && p.disabled == 0;
}

void person_pursue(dynamic& p, dynamic* at)
{
    p.order_target = p.set_target(at);
    if (p.ai_state != AI_STATE_HALT)
        p.ai_state = AI_STATE_PURSUE;
}

// False when the order ends the step.
bool person_order_goes_on(dynamic& p, const dynamic* old_target)
{
    switch (p.order) {
    case ORDER_DOCK:
        if (p.dock_target == nullptr)
            p.flee(nullptr);
        return false;
    case ORDER_STRIKE:
    case ORDER_CAPTURE:
        if (p.order_target != nullptr && p.order_target->region != p.region) {
            p.order_target = nullptr;
            p.order = ORDER_SAD;
        }
        return true;
    case ORDER_ESCORT:
        if (p.leader == nullptr) {
            think_order_sad(p);
            if (p.leader_crew_ref != 0)
                p.hold();
        }
        return true;
    case ORDER_LAY:
    case ORDER_SWEEP:
    case ORDER_NAVIGATE:
    case ORDER_STANDARD_ORBIT:
    case ORDER_ENTER_ATMOSPHERE:
        return false;
    case ORDER_LEAVE:
        if (old_target == nullptr)
            p.flee(nullptr);
        return false;
    default:
        return true;
    }
}

struct person_charge {
    dynamic* live_leader = nullptr;
    dynamic* protect = nullptr;
};

// Whom the person protects; false when its leader went to another region.
bool person_find_charge(dynamic& p, person_charge& charge)
{
    if (p.leader != nullptr && !ai_is_live(p.leader))
        p.leader = nullptr;
    if (p.leader != nullptr) {
        if (p.leader->region != p.region) {
            p.leader = nullptr;
            return false;
        }
        charge.live_leader = p.leader;
        charge.protect = p.leader;
    }
    if (p.escort_target != nullptr && (!ai_is_live(p.escort_target) || p.escort_target->region != p.region))
        p.escort_target = nullptr;
    if (p.escort_target != nullptr)
        charge.protect = p.escort_target;
    return true;
}

// True when the person turned on a threat, or back to the object it escorts.
bool person_defend(dynamic& p, const person_charge& charge)
{
    dynamic* pick = think_find_threat(p, charge.protect, person_escort_reach);
    const dynamic* const escorted = p.order == ORDER_ESCORT ? p.escort_target : nullptr;
    if (escorted != nullptr &&
        ((pick != nullptr && ai_distance(*pick, *escorted) > person_escort_reach) ||
         ai_distance(p, *escorted) > person_escort_leash))
        pick = p.escort_target;
    if (pick == nullptr || (charge.live_leader != nullptr && p.escort_target == nullptr))
        return false;
    person_pursue(p, pick);
    return true;
}

void person_keep_targets(dynamic& p, const person_charge& charge)
{
    if (p.order_target != nullptr && !ai_is_live(p.order_target))
        p.order_target = nullptr;
    if (p.target != nullptr && !ai_is_live(p.target))
        p.set_target(nullptr);
    if (p.target == nullptr && p.order_target != nullptr)
        p.set_target(p.order_target);
    if (p.order_target == nullptr && (charge.live_leader == nullptr || p.escort_target != nullptr))
        p.set_target(think_fresh_target(p));
}

bool person_typed_hunt(const dynamic& p)
{
    return (p.order == ORDER_SAD || p.order == ORDER_SEAD || p.order == ORDER_CAP) && p.order_param != -1;
}

// With nothing to do: a typed hunt that met its type takes any type from now on; a stray leaves,
// a unit on a mission goes home.
void person_idle(dynamic& p)
{
    if (think_has_task(p))
        return;
    if (person_typed_hunt(p)) {
        if (p.order_param2 != 0) {
            p.order_param2 = 0;
            p.order_param = -1;
        }
        return;
    }
    if (p.in_player_fleet())
        return;
    if (p.launcher == nullptr)
        p.flee(nullptr);
    else if (ai_on_mission_order(p))
        p.break_off();
}

void person_choose(dynamic& p, const dynamic* old_target)
{
    if (p.goal_object != nullptr && p.target != nullptr) {
        dynamic* const attacker = choose_target(p, &p, person_travel_defence, choose_targeting_chooser);
        if (attacker == nullptr)
            return;
        person_pursue(p, attacker);
    }
    if (!person_order_goes_on(p, old_target))
        return;
    if (think_drop_towed_order_target(p)) {
        p.order_param = -1;
        p.order_param2 = 0;
    }
    person_charge charge;
    if (!person_find_charge(p, charge) || (charge.protect != nullptr && person_defend(p, charge)))
        return;
    person_keep_targets(p, charge);
    think_settle_target(p, old_target);
    if (ai_is_live_object(p.target) && ai_type_code(*p.target) == p.order_param)
        p.order_param2 = 1;
    if (ai_on_surface(p)) {
        if (p.ai_state != AI_STATE_HALT)
            think_ground_patrol(p);
        return;
    }
    if (!think_area_order(p))
        person_idle(p);
}

}  // namespace

void dynamic::fp_ai(int ms)
{
    (void)ms;
    coll_flags &= static_cast<uint8_t>(~COLL_COUNTERMEASURES);
    if (person_scans(*this))
        scan_threats();
    if (transit_state != 0 || this == player_craft)
        return;
    if (order == ORDER_NONE || order == ORDER_BAIL_OUT) {
        if (ai_state != AI_STATE_TARGET_SEARCH)
            return;
        order = ORDER_SAD;
    }
    if (!think_state_ends(*this))
        person_choose(*this, target);
}
