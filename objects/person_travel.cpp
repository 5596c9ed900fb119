// Persons on foot on their way: along the waypoint set of their crew slot (WAYFOLLOW), along their
// own patrol route or after their leader (TARGET SEARCH), and out of the craft that brought them
// (DEPLOYING).
#include <cstdint>

#include "core/object_types.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "objects/person_states.h"
#include "objects/tactical_states.h"
#include "ship/crew_classes.h"
#include "world/waypoint_sets.h"

namespace {

constexpr float travel_drag_per_ms = 0.0005f;
// A follower farther than this beyond both radii walks after its leader.
constexpr float travel_leader_range = 160000.0f;
// A person let out of a craft first walks this far from it.
constexpr float travel_deploy_distance = 50.0f;

void travel_drag(dynamic& p, int dt_ms)
{
    vec3d_scale_assign(p.vel, 1.0f - static_cast<float>(dt_ms) * travel_drag_per_ms);
}

// One waypoint of the set: still on the way, landing (every person, whatever its slot), or its
// action done and the set moved on.
wayfollow_step travel_waypoint(dynamic& p, ::waypoint_set& set, int start, dynamic*& heading_for)
{
    const int next = set.active + 1;
    motion_vec_b = set.position_of(p, next);
    steer_requested = true;
    p.goal_range = tactical_distance(motion_vec_b, motion_vec_a);
    if (p.objdef->arrive_range <= p.goal_range) {
        heading_for = set.object_at(next);
        return wayfollow_step::travel;
    }
    if (set.dwell_ms() != 0) {
        p.entry_point = motion_vec_b;
        p.land_reach_id = -1;
        p.ai_state = AI_STATE_LAND;
        return wayfollow_step::stay;
    }
    return tactical_waypoint_reached(p, set, start);
}

// The person's own patrol route on a planet; a new one starts where the last one ended.
void travel_route(dynamic& p, const person_frame& frame)
{
    if (p.waypoint_index >= 0 && p.waypoint_index < p.n_waypoints) {
        motion_vec_b = p.waypoints[p.waypoint_index].pos;
        p.goal_range = tactical_distance(motion_vec_b, motion_vec_a);
        if (p.goal_range < p.objdef->arrive_range)
            ++p.waypoint_index;
    }
    if (p.waypoint_index >= p.n_waypoints) {
        p.waypoints_free();
        p.patrol_point(motion_vec_b);
    }
    steer_requested = true;
    person_walk(p, nullptr, frame);
}

// Holding its place: it walks after a leader that is far away, else stands facing him.
void travel_hold(dynamic& p, const person_frame& frame)
{
    p.goal_range = 0.0f;
    if (p.leader == nullptr) {
        p.fp_stop();
        return;
    }
    vec3d formation;
    vec3d_add(formation, p.leader->pos, frame3d_rotate(formation, p.leader->orient, p.goal));
    const float distance = tactical_distance(formation, motion_vec_a);
    if (distance > p.radius + p.leader->radius + travel_leader_range) {
        motion_vec_b = formation;
        p.goal_range = distance;
        person_walk(p, p.leader, frame);
        return;
    }
    motion_vec_b = p.leader->pos;
    p.fp_turn_toward_goal(frame.dt_s);
    p.fp_stop();
}

bool travel_craft_unloading(const dynamic* craft)
{
    return craft != nullptr && craft->status == STATUS_ACTIVE &&
           (craft->ai_state == AI_STATE_LANDING_OPS || craft->ai_state == AI_STATE_DEPLOY_TEAM);
}

}  // namespace

void person_wayfollow(dynamic& p, const person_frame& frame)
{
    bool searching = false;
    ::waypoint_set* const set = tactical_wayfollow_set(p, searching);
    if (searching)
        return;
    dynamic* heading_for = nullptr;
    if (set != nullptr) {
        const int start = set->active;
        wayfollow_step step = wayfollow_step::next;
        while (step == wayfollow_step::next)
            step = travel_waypoint(p, *set, start, heading_for);
        if (step == wayfollow_step::end_frame)
            return;
    }
    if (!steer_requested) {
        travel_drag(p, frame.dt_ms);
        return;
    }
    person_walk(p, heading_for, frame);
}

void person_target_search(dynamic& p, const person_frame& frame)
{
    if (p.target != nullptr) {
        p.ai_state = AI_STATE_PURSUE;
        return;
    }
    if (p.crew_index >= 0 && p.waypoint_set() != nullptr) {
        p.ai_state = AI_STATE_WAYFOLLOW;
        return;
    }
    if (tactical_on_surface(p) && p.waypoints != nullptr)
        travel_route(p, frame);
    else
        travel_hold(p, frame);
}

void person_deploying(dynamic& p, const person_frame& frame)
{
    const dynamic* const craft = p.launcher;
    if (travel_craft_unloading(craft)) {
        // Out from the craft the way the person came out, and no farther.
        vec3d out{p.pos.x - craft->pos.x, p.pos.y - craft->pos.y, 0.0};
        vec3d_normalize(out, out);
        vec3d_scale_assign(out, travel_deploy_distance);
        vec3d_add(motion_vec_b, craft->pos, out);
        motion_vec_b.z = p.pos.z;
        person_walk(p, nullptr, frame);
        p.goal_range = travel_deploy_distance;
        return;
    }
    p.fp_best_weapon(0);
    if (p.order != ORDER_HOLD && p.order != ORDER_BAIL_OUT && p.crew_index >= crew_first_marine &&
        p.crew_index <= crew_last_marine) {
        p.order_sad(-1, -1);
        p.ai_state = AI_STATE_TARGET_SEARCH;
        return;
    }
    p.hold();
}
