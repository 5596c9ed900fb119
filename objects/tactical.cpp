// The pre-step of the craft tactical machine and the dispatch of its working state.
#include <cstdint>

#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "objects/tactical_states.h"

namespace {

// While this bit of the autopilot field is clear, the player's craft counts as flown by hand.
constexpr uint8_t tactical_autopilot_bit = 0x02;
// Jinking below this is the tail of a jink, not a new step.
constexpr int32_t tactical_jink_threshold = 100;

bool tactical_player_in_transition()
{
    const craft_control* const control = craft_control_of(player_craft);
    return control != nullptr && control->in_transition != 0;
}

// The arrival distance grows with both bodies: the object's radius, a fixed margin and, when it
// has a target, the radius of its goal.
float tactical_reach(dynamic& object)
{
    float reach = object.radius + tactical_reach_margin;
    if (object.target != nullptr)
        if (const dynamic* const goal = object.get_goal())
            reach += goal->radius;
    return reach;
}

// A fighter parked on a planet with its engines off only drifts.
bool tactical_parked_fighter(dynamic& object)
{
    const craft_control* const control = craft_control_of(&object);
    return object.is_fighter_slot() && tactical_on_surface(object) && control != nullptr && control->engine_on == 0;
}

// An object without a region gives false, which keeps tactical_navigate from picking or chasing a
// target for it.
bool tactical_region_unflagged(const dynamic& object)
{
    return object.region != nullptr && object.region->anchor_flag == 0;
}

bool tactical_elsewhere(const dynamic& object, const dynamic* other)
{
    return other != nullptr && other->region != object.region;
}

// Takes up again the order target or leader that went to another region, and finds the hop
// toward the target.
void tactical_navigate(dynamic& object)
{
    // A hop is pending while nav_region is 0 or more. It ends once the object is in the region of
    // that index; until then a missing goal is looked up again and the target stays untouched.
    if (object.nav_region >= 0) {
        if (object.region != nullptr && object.nav_region == object.region->index)
            object.nav_region = -1;
        else if (object.goal_object == nullptr)
            object.get_goal();
        return;
    }
    if (object.goal_object == nullptr && tactical_region_unflagged(object)) {
        // The order target goes before the leader; either counts only if it exists and is in
        // another region.
        dynamic* const away = tactical_elsewhere(object, object.order_target) ? object.order_target
                              : tactical_elsewhere(object, object.leader)     ? object.leader.get()
                                                                              : nullptr;
        if (away != nullptr && object.target != away)
            object.set_target(away);
    }
    if (object.target == nullptr || !tactical_region_unflagged(object))
        return;
    // A target in the same region needs no hop, so the goal object is dropped; left in place it
    // would keep forcing the collide state.
    if (object.target->region == object.region)
        object.goal_object = nullptr;
    else
        object.get_goal();
}

// Picks the state for this step without writing it to ai_state. Navigation must run first, because
// it can set or clear the goal object tested next. The halt test comes last and so overrules both
// the collide state and the drift of a parked fighter.
uint8_t tactical_working_state(dynamic& object)
{
    uint8_t state = tactical_parked_fighter(object) ? static_cast<uint8_t>(AI_STATE_DRIFT) : object.ai_state;
    tactical_navigate(object);
    if (object.goal_object != nullptr && state != AI_STATE_HALT)
        state = AI_STATE_COLLIDE;
    // A halted craft still moves while a hop is pending, but a disabled one halts regardless.
    if (object.disabled != 0 || ((object.halted & 1) != 0 && object.nav_region < 0))
        state = AI_STATE_HALT;
    // A craft left without a move mode gets one back before its state runs, unless it is halting,
    // landing or stranded.
    if (object.move_mode == MOVE_NONE && state != AI_STATE_HALT && state != AI_STATE_LAND && !object.is_stranded())
        object.move_mode = MOVE_FOLLOW;
    return state;
}

}  // namespace

// These orders make both the craft and the person step switch to the collide state.
bool tactical_order_collides(uint8_t order)
{
    switch (order) {
    case ORDER_DOCK: case ORDER_RECOVER: case ORDER_JUMP: case ORDER_GET_DRONE: case ORDER_GET_TEAM:
    case ORDER_GET_OC: case ORDER_LEAVE: case ORDER_TOW:
        return true;
    default:
        return false;
    }
}

bool tactical_player_flown(dynamic& object)
{
    const craft_control* const control = craft_control_of(&object);
    return &object == player_craft && control != nullptr && (control->autopilot & tactical_autopilot_bit) == 0;
}

// Runs one step of dt_ms milliseconds: it notes the break-off, lets a standing order replace
// ai_state, jinks, then hands over to one state routine.
void dynamic::tactical(int dt_ms)
{
    // A yaw alignment that took too long makes a pursuer break off.
    const bool break_flag = align_timer < 0;
    // The negative timer is used up here whichever state runs, so the break-off lasts for this
    // step alone.
    if (break_flag)
        align_timer = 0;
    const bool player_flown = tactical_player_flown(*this);
    // The reach is measured before navigation, so a target chosen in this step counts from the
    // next one.
    const tactical_frame frame{dt_ms, static_cast<float>(dt_ms) * 0.001f, tactical_reach(*this)};
    // Unlike the choices of the working state, this one is stored. A craft leaving a planet
    // finishes that first.
    if (tactical_order_collides(order) && ai_state != AI_STATE_LEAVE_PLANET)
        ai_state = AI_STATE_COLLIDE;
    // While the player's craft is in transition, no object jinks.
    if (!player_flown && !tactical_player_in_transition() && jink_timer > tactical_jink_threshold)
        jink_step(frame.dt_s);

    const uint8_t state = tactical_working_state(*this);
    switch (state) {
    case AI_STATE_BREAK: tactical_break(*this, frame); break;
    case AI_STATE_COLLIDE: tactical_collide(*this, frame); break;
    case AI_STATE_ENTER_ORBIT: tactical_orbit(*this, frame, true); break;
    case AI_STATE_ORBIT: tactical_orbit(*this, frame, false); break;
    case AI_STATE_ESCORT: tactical_escort(*this, frame); break;
    case AI_STATE_WAYFOLLOW: tactical_wayfollow(*this, frame); break;
    case AI_STATE_PURSUE: tactical_pursue(dt_ms, break_flag); break;
    case AI_STATE_TARGET_SEARCH:
        // A search that returns false passes straight on to pursuit within the same step.
        if (!tactical_target_search(*this, frame))
            tactical_pursue(dt_ms, break_flag);
        break;
    case AI_STATE_LEAVE_PLANET: tactical_leave_planet(dt_ms); break;
    case AI_STATE_DEPLOY_TEAM: tactical_deploy_team(dt_ms); break;
    case AI_STATE_BEAM_UP: tactical_beam_up(dt_ms); break;
    case AI_STATE_BEAM_DOWN: tactical_beam_down(dt_ms); break;
    case AI_STATE_HALT: tactical_halt(dt_ms); break;
    case AI_STATE_LAND: tactical_land(dt_ms); break;
    case AI_STATE_LANDING_OPS: tactical_landing_ops(dt_ms); break;
    case AI_STATE_WALK_AHEAD: case AI_STATE_WALK_PAUSE: case AI_STATE_WALK_TURN_LEFT: case AI_STATE_WALK_TURN_RIGHT:
    case AI_STATE_WALK_REV_BACK: case AI_STATE_WALK_REV_LEFT: case AI_STATE_WALK_REV_RIGHT:
        tactical_walk(*this, state, dt_ms);
        break;
    default:  // DRIFT, WAIT, TAKEOFF, DEPLOYING: nothing
        break;
    }
}
