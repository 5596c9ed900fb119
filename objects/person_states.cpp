// The close-quarter states of persons on foot: standing to fight (BREAK), walking up to an object
// (COLLIDE), keeping formation (ESCORT) and closing on the target (PURSUE).
#include <algorithm>
#include <cstdint>

#include "core/diagnostics.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "mission/script_triggers.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "objects/person_states.h"
#include "objects/tactical_states.h"
#include "world/relations.h"

namespace {

// The AI's fire stays off while the diagnostic switch "Disable Gun Tracking" is on.
constexpr int person_no_ai_fire_switch = 3;
constexpr float person_hostile_reach = 60.0f;
constexpr float person_break_reach = 4.0f;
constexpr float person_pursue_reach = 3.0f;
constexpr float person_arrive_reach = 10.0f;
constexpr float person_navigate_reaches = 3.0f;
constexpr int32_t person_break_ms = 750;
// A follower walks this far to the side of its leader, not into him.
constexpr float person_beside_leader = 2.0f;
// The transporter: the follower steps on within 3 m of its spot, and the pads are looked for
// within 5 km.
constexpr float person_transporter_step = 3.0f;
constexpr float person_transporter_range = 5000.0f;

bool person_target_here(const dynamic& p)
{
    return p.target == nullptr || p.target->region == p.region;
}

// The transporter pad of the region nearest to the point, within range; null without one.
dynamic* person_nearest_pad(::region* where, const vec3d& at)
{
    if (where == nullptr)
        return nullptr;
    dynamic* nearest = nullptr;
    float best = person_transporter_range;
    for (dynamic* object = where->objects; object != nullptr; object = object->next) {
        if (!object->is_djp())
            continue;
        const float distance = tactical_distance(object->pos, at);
        if (distance < best) {
            best = distance;
            nearest = object;
        }
    }
    return nearest;
}

// Following its leader through the transporter: the person walks to its spot and steps on the pad
// nearest to it, to come out at the pad nearest to the leader.
void person_to_transporter(dynamic& p, const person_frame& frame)
{
    motion_vec_b = p.wander_point;
    person_walk(p, nullptr, frame);
    if (p.leader == nullptr || tactical_distance(p.wander_point, p.pos) >= person_transporter_step)
        return;
    dynamic* const arrival = person_nearest_pad(p.leader->region, p.leader->pos);
    if (arrival != nullptr && person_nearest_pad(p.region, p.pos) != nullptr)
        p.use_transporter(arrival, arrival->pos);
}

// The person walks beside its leader rather than into him.
void person_step_beside(dynamic& p)
{
    vec3d to_goal;
    vec3d_sub(to_goal, motion_vec_b, p.pos);
    vec3d nose;
    vec3d side;
    vec3d up;
    frame3d_get_column(nose, p.orient, 0);
    frame3d_get_column(side, p.orient, 1);
    frame3d_get_column(up, p.orient, 2);
    vec3d cross;
    const float s = vec3d_dot(vec3d_cross(cross, to_goal, nose), up);
    vec3d_scale_assign(side, s >= 0.0f ? -person_beside_leader : person_beside_leader);
    vec3d_add_assign(motion_vec_b, side);
}

// A scripted walk: near the goal the script's next movement starts. True when it did.
bool person_navigate(dynamic& p, dynamic* goal, const person_frame& frame)
{
    float reach = p.radius + person_arrive_reach + person_hostile_margin(p, p.target);
    if (p.target != nullptr)
        reach += p.target->radius;
    if (p.goal_range >= p.objdef->arrive_range && p.goal_range >= person_navigate_reaches * reach)
        return false;
    tactical_fire_reach(p, goal, 0);
    motion_vec_a = p.pos;
    script_next_movement(&p);
    dynamic* const next = p.get_goal();
    if (next != nullptr)
        p.goal_position(motion_vec_b, false);
    person_walk(p, next, frame);
    return true;
}

}  // namespace

void person_walk(dynamic& person, dynamic* goal, const person_frame& frame)
{
    person.fp_walk_toward(goal, frame.dt_s);
    person.fp_turn_toward_goal(frame.dt_s);
}

void person_may_fire(dynamic& person)
{
    if (!tactical_player_flown(person) && diagnostic_flags[person_no_ai_fire_switch] == 0)
        fire_permitted = true;
}

float person_hostile_margin(const dynamic& person, const dynamic* other)
{
    return other != nullptr && is_hostile(&person, other, false) ? person_hostile_reach : 0.0f;
}

void person_break(dynamic& p, const person_frame& frame)
{
    if (p.transport_delay == 1) {
        person_to_transporter(p, frame);
        return;
    }
    p.match_leader_stance();
    dynamic* const goal = p.get_goal();
    if (!person_target_here(p) || goal == nullptr || goal == &p) {
        p.ai_state = AI_STATE_PURSUE;
        return;
    }
    p.goal_position(motion_vec_c, false);
    float reach = p.radius + person_break_reach + person_hostile_margin(p, goal);
    if (p.target != nullptr)
        reach += goal->radius;
    if (tactical_distance(motion_vec_c, motion_vec_a) >= reach) {
        p.ai_state = AI_STATE_PURSUE;
        return;
    }
    motion_vec_b = motion_vec_c;
    if (tactical_on_surface(p))
        motion_vec_b.z = std::max(motion_vec_b.z, motion_vec_a.z);
    person_walk(p, goal, frame);
    person_may_fire(p);
}

void person_collide(dynamic& p, const person_frame& frame)
{
    dynamic* const goal = p.get_goal();
    if (goal == nullptr)
        return;
    if (goal == &p) {
        // Nothing to go to.
        if (!tactical_has_slot_or_crew(p))
            p.ai_state = AI_STATE_TARGET_SEARCH;
        else if (p.waypoint_set() != nullptr)
            p.ai_state = AI_STATE_WAYFOLLOW;
        p.goal_range = 0.0f;
        vec3d_scale_assign(p.vel, 0.5f);
        return;
    }
    p.goal_position(motion_vec_c, false);
    motion_vec_b = motion_vec_c;
    steer_requested = true;
    p.goal_range = tactical_distance(motion_vec_b, motion_vec_a);
    const bool roams = (p.order == ORDER_PATROL || p.order == ORDER_LAY || p.order == ORDER_SAR) && p.nav_region < 0;
    if (!roams && p.goal_object == nullptr && p.goal_range < p.radius + person_arrive_reach) {
        p.arrive(p.target);
        tactical_fire_reach(p, goal, 0);
        motion_vec_a = p.pos;
        return;
    }
    person_walk(p, goal, frame);
}

void person_escort(dynamic& p, const person_frame& frame)
{
    if (!tactical_escort_point(p))
        return;
    p.fp_turn_toward_goal(frame.dt_s);
    p.fp_walk_toward(p.leader, frame.dt_s);
}

void person_pursue(dynamic& p, const person_frame& frame)
{
    dynamic* const goal = p.get_goal();
    p.goal_position(motion_vec_b, false);
    if (goal != nullptr && goal == p.leader) {
        p.match_leader_stance();
        person_step_beside(p);
    }
    p.goal_range = tactical_distance(motion_vec_b, motion_vec_a);
    if (p.order == ORDER_NAVIGATE && person_navigate(p, goal, frame))
        return;
    if (p.target == nullptr) {
        p.ai_state = p.waypoint_set() != nullptr ? AI_STATE_WAYFOLLOW : AI_STATE_TARGET_SEARCH;
        return;
    }
    float reach = p.radius + person_pursue_reach + person_hostile_margin(p, p.target);
    if (goal != nullptr)
        reach += goal->radius;
    if (p.move_mode == MOVE_AVOID_FOLLOW || p.goal_range >= reach) {
        person_walk(p, goal, frame);
        fire_permitted = true;
        return;
    }
    // Close enough: it stands and fights.
    tactical_fire_reach(p, goal, 0);
    motion_vec_a = p.pos;
    p.ai_state = AI_STATE_BREAK;
    p.jink_timer = person_break_ms;
    p.wander_point = p.pos;
}
