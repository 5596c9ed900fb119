// The tactical step of persons on foot: the states of the craft machine, walked instead of flown,
// and the guard a person keeps while it stands.
#include <cstdint>

#include "ai/item_manager.h"
#include "model/dv_model.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "objects/person_states.h"
#include "objects/tactical_states.h"
#include "objects/transporter_states.h"

namespace {

// Chooses the state for this step, with later tests overruling earlier ones. A person whose
// transport delay is 1 would walk to the spot, but a running fp_action still makes it stand.
uint8_t person_working_state(dynamic& p)
{
    // The reference is one above the crew index, so crew member 0 is stored as 1.
    if (p.leader != nullptr && p.leader->is_person())
        p.leader_crew_ref = static_cast<int16_t>(p.leader->crew_index + 1);
    if (tactical_order_collides(p.order) && p.ai_state != AI_STATE_LEAVE_PLANET)
        p.ai_state = AI_STATE_COLLIDE;
    uint8_t state = p.ai_state;
    if (p.disabled != 0 || ((p.halted & 1) != 0 && p.nav_region < 0))
        state = AI_STATE_HALT;
    if (p.move_mode == MOVE_NONE && state != AI_STATE_HALT && state != AI_STATE_LAND && !p.is_stranded())
        p.move_mode = MOVE_FOLLOW;
    // Waiting for the transporter, then walking to its spot.
    if (p.transport_delay > 1)
        state = AI_STATE_HALT;
    else if (p.transport_delay == 1)
        state = AI_STATE_BREAK;
    // The delay is cleared after it was tested, so a person who has just lost its leader still
    // obeys it for this one step.
    if (p.leader == nullptr)
        p.transport_delay = 0;
    if (p.fp_action != 0)
        state = AI_STATE_HALT;
    else if (p.goal_object != nullptr)
        state = AI_STATE_COLLIDE;
    return state;
}

// Each call halves the velocity whatever the step length, so a speed of 4 falls to 2, then 1.
void person_stand(dynamic& p)
{
    p.goal_range = 0.0f;
    vec3d_scale_assign(p.vel, 0.5f);
}

// Standing: the person faces its goal, or looks where its leader aims, and guards its place.
void person_guard(dynamic& p, const person_frame& frame)
{
    // An action in progress ends the guard early: no turning, and firing is not permitted from
    // here.
    if (p.fp_action != 0) {
        person_stand(p);
        p.fp_stop();
        return;
    }
    // A person waiting for the transporter already turns toward the wander point, the spot it
    // walks to when the delay reaches 1.
    if (p.transport_delay >= 2) {
        motion_vec_b = p.wander_point;
        p.fp_turn_toward_goal(frame.dt_s);
        p.fp_stop();
        return;
    }
    steer_requested = false;
    person_stand(p);
    dynamic* const goal = p.get_goal();
    // A person can be its own goal, which gives no direction to face; it then falls back on its
    // leader's aim.
    if (goal != nullptr && goal != &p) {
        p.goal_position(motion_vec_b, false);
        p.fp_turn_toward_goal(frame.dt_s);
    } else if (p.leader != nullptr && p.leader->is_person()) {
        // The leader picks its aim first, since aim_point is read right after.
        p.leader->fp_pick_aim();
        motion_vec_b = p.leader->aim_point;
        p.fp_turn_toward_goal(frame.dt_s);
    }
    p.fp_stop();
    // Reached only by a person with no action running and no transport wait.
    fire_permitted = true;
}

// Called on every step of the beam-up. The person is held still until the effect is done, and only
// then is the effect switched off and the transfer completed.
void person_beam_up(dynamic& p)
{
    p.goal_range = 0.0f;
    p.fp_stop();
    if (!transporter_effect_done(p))
        return;
    if (p.model_instance != nullptr)
        p.model_instance->setTransporterEffect(false);
    transporter_beamed_up(p);
}

// Holds the person still in the same way; the weapon is chosen after the arrival has been
// completed.
void person_beam_down(dynamic& p)
{
    p.goal_range = 0.0f;
    p.fp_stop();
    if (!transporter_effect_done(p))
        return;
    transporter_beamed_down(p);
    p.fp_best_weapon(0);
}

}  // namespace

// Does nothing unless the leader is a person and both carry an item manager.
void dynamic::match_leader_stance()
{
    if (leader == nullptr || !leader->is_person() || items == nullptr || leader->items == nullptr)
        return;
    const int stance = leader->items->stance();
    // A stance of -1 is not copied, and an equal one is not set again.
    if (stance != items->stance() && stance != -1)
        fp_set_stance(stance);
    if (leader->items->getWeapon() != -1)
        fp_best_weapon(0);
}

// Walks the states of the craft machine on foot. Halting and the states without a case of their
// own end in the guard, while turning and reversing use the walking routine shared with craft.
void dynamic::tactical_person(int dt_ms)
{
    const person_frame frame{dt_ms, static_cast<float>(dt_ms) * 0.001f};
    const uint8_t state = person_working_state(*this);
    switch (state) {
    case AI_STATE_BREAK: person_break(*this, frame); break;
    case AI_STATE_COLLIDE: person_collide(*this, frame); break;
    case AI_STATE_ESCORT: person_escort(*this, frame); break;
    case AI_STATE_WAYFOLLOW: person_wayfollow(*this, frame); break;
    case AI_STATE_PURSUE: person_pursue(*this, frame); break;
    case AI_STATE_TARGET_SEARCH: person_target_search(*this, frame); break;
    case AI_STATE_DEPLOYING: person_deploying(*this, frame); break;
    case AI_STATE_BEAM_UP: person_beam_up(*this); break;
    case AI_STATE_BEAM_DOWN: person_beam_down(*this); break;
    case AI_STATE_WALK_AHEAD: fp_walk_toward(nullptr, frame.dt_s); break;
    case AI_STATE_WALK_PAUSE: fp_stop(); break;
    case AI_STATE_WALK_TURN_LEFT: case AI_STATE_WALK_TURN_RIGHT: case AI_STATE_WALK_REV_BACK:
    case AI_STATE_WALK_REV_LEFT: case AI_STATE_WALK_REV_RIGHT:
        tactical_walk(*this, state, dt_ms);
        break;
    default:  // HALT, DRIFT, the orbit states, LAND, WAIT, TAKEOFF, LEAVE PLANET, DEPLOY TEAM, LANDING OPS
        person_guard(*this, frame);
        break;
    }
}
