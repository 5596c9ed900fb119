// The craft tactical machine's travel states: along the waypoint set the player planned
// (WAYFOLLOW), and along the object's own route list or holding its place (TARGET SEARCH).
#include <algorithm>
#include <cstdint>

#include "core/object_types.h"
#include "core/region_table.h"
#include "mission/script_triggers.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "objects/tactical_states.h"
#include "terrain/ground_probe.h"
#include "world/waypoint_sets.h"

namespace {

// Without a set a fast object loses half its speed at once.
constexpr float wayfollow_fast = 3200.0f;
constexpr float wayfollow_drag_per_ms = 0.0005f;
constexpr float wayfollow_halt_drag_per_ms = 0.0009f;
// Landing waypoints count as reached this many arrival ranges out while the object is fast.
constexpr float wayfollow_landing_reach = 4.0f;
constexpr float wayfollow_fast_share = 15.0f;

constexpr uint8_t route_kind_land = 1;
constexpr uint8_t route_kind_quiet = 2;
constexpr float route_land_descent_ranges = 6.0f;
constexpr float route_land_reach_ranges = 4.0f;
// Leaders this far beyond both radii are followed; nearer the object holds its place.
constexpr float search_leader_range = 160000.0f;

void wayfollow_drag(dynamic& o, int dt_ms)
{
    vec3d_scale_assign(o.vel, 1.0f - static_cast<float>(dt_ms) * wayfollow_drag_per_ms);
}

// A craft ordered into the atmosphere heads for the planet of its next waypoint and enters it.
void wayfollow_enter_atmosphere(dynamic& o, ::waypoint_set& set, const tactical_frame& frame)
{
    if (o.target == nullptr)
        if (dynamic* const planet = tactical_entry_object(set))
            o.set_target(planet);
    o.goal_position(motion_vec_b, false);
    steer_requested = true;
    o.goal_range = tactical_distance(motion_vec_b, motion_vec_a);
    const dynamic* const goal = o.get_goal();
    if (goal == nullptr || !goal->is_planet_item() || o.target == nullptr)
        tactical_approach(o, nullptr, frame.dt_s);
    else if (!o.enter_planet(o.target, o.goal_range, &set))
        tactical_approach(o, o.target, frame.dt_s);
}

// One waypoint: still on the way, landing, or its action done and the set moved on.
wayfollow_step wayfollow_waypoint(dynamic& o, ::waypoint_set& set, int start, int dt_ms)
{
    const int next = set.active + 1;
    motion_vec_b = set.position_of(o, next);
    steer_requested = true;
    o.goal_range = tactical_distance(motion_vec_b, motion_vec_a);
    const int32_t dwell = set.dwell_ms();
    float reach = o.objdef->arrive_range;
    if (dwell != 0 && tactical_on_surface(o) && vec3d_length(o.vel) > o.goal_range / wayfollow_fast_share) {
        reach *= wayfollow_landing_reach;
        motion_vec_b.z = pte_height_at(motion_vec_b);
    }
    if (reach <= o.goal_range)
        return wayfollow_step::travel;
    if (dwell != 0 && !o.in_atv_slots()) {
        o.entry_point = motion_vec_b;
        o.land_reach_id = -1;
        o.ai_state = AI_STATE_LAND;
        return wayfollow_step::stay;
    }
    if (dwell != 0) {
        o.goal_range = 0.0f;
        const float keep = std::clamp(1.0f - static_cast<float>(dt_ms) * wayfollow_halt_drag_per_ms, 0.5f, 0.99f);
        vec3d_scale_assign(o.vel, keep);
    }
    return tactical_waypoint_reached(o, set, start);
}

// The route point that was reached: land on it, or tell the scripts. False when the scripts
// took the route list away.
bool search_point_reached(dynamic& o, const route_point& point, bool surface)
{
    const int16_t reach_id = static_cast<int16_t>(point.reach_id);
    if (surface && point.kind == route_kind_land && !o.in_atv_slots()) {
        o.entry_point = motion_vec_b;
        o.land_reach_id = reach_id;
        o.ai_state = AI_STATE_LAND;
        ++o.waypoint_index;
        script_fire_reach(&o, reach_id, 1);
    } else if (point.reach_id < 0) {
        ++o.waypoint_index;
    } else {
        script_fire_reach(&o, reach_id, point.kind == route_kind_quiet ? 0 : 1);
    }
    return o.waypoints != nullptr;
}

// Past the last point: on a planet a new patrol route starts from here; in space the list ends.
bool search_route_over(dynamic& o, bool surface)
{
    motion_vec_b = o.waypoints[0].pos;
    o.waypoints_free();
    if (!surface)
        return false;
    o.patrol_point(motion_vec_b);
    return true;
}

void search_route_step(dynamic& o, const tactical_frame& frame)
{
    const bool surface = tactical_on_surface(o);
    if (o.waypoint_index >= 0 && o.waypoint_index < o.n_waypoints) {
        const route_point& point = o.waypoints[o.waypoint_index];
        motion_vec_b = point.pos;
        if (surface)
            motion_vec_b.z = motion_vec_a.z;
        steer_requested = true;
        o.goal_range = tactical_distance(motion_vec_b, motion_vec_a);
        bool reached = o.goal_range < o.objdef->arrive_range;
        if (surface && point.kind == route_kind_land) {
            const float distance = o.goal_range;
            if (o.on_ground == 0 && distance < route_land_descent_ranges * o.objdef->arrive_range)
                motion_vec_b.z = std::max(pte_height_at(motion_vec_b), 0.0f);
            if (distance < route_land_reach_ranges * o.objdef->arrive_range) {
                o.goal_range = distance * 0.25f;
                reached = true;
            }
        }
        if (reached && !search_point_reached(o, point, surface))
            return;
    }
    if (o.waypoint_index >= o.n_waypoints && !search_route_over(o, surface))
        return;
    o.lift_off();
    tactical_approach(o, nullptr, frame.dt_s);
}

// No target and no route: keep station on the leader when it is far, else hold the place.
void search_hold(dynamic& o, const tactical_frame& frame)
{
    motion_vec_b = o.sweep_from;
    steer_requested = true;
    o.goal_range = 0.0f;
    if (o.leader != nullptr) {
        vec3d formation;
        vec3d_add(formation, o.leader->pos, frame3d_rotate(formation, o.leader->orient, o.goal));
        const float distance = tactical_distance(formation, motion_vec_a);
        if (distance > o.radius + o.leader->radius + search_leader_range) {
            motion_vec_b = formation;
            o.goal_range = distance;
            tactical_approach(o, o.leader, frame.dt_s);
            return;
        }
    }
    wayfollow_drag(o, frame.dt_ms);
}

}  // namespace

dynamic* tactical_entry_object(const ::waypoint_set& set)
{
    const ::region* const there = waypoint_set_region(set, set.active + 1);
    return there != nullptr && there->entry_item != nullptr ? there->entry_item->object : nullptr;
}

::waypoint_set* tactical_wayfollow_set(dynamic& o, bool& searching)
{
    o.goal_range = 0.0f;
    searching = false;
    ::waypoint_set* const set = o.waypoint_set();
    if (set != nullptr)
        return set;
    if (vec3d_length(o.vel) > wayfollow_fast) {
        vec3d_scale_assign(o.vel, 0.5f);
        o.speed = 0.0f;
    }
    if (!tactical_has_slot_or_crew(o)) {
        o.ai_state = AI_STATE_TARGET_SEARCH;
        searching = true;
    }
    return nullptr;
}

wayfollow_step tactical_waypoint_reached(dynamic& o, ::waypoint_set& set, int start)
{
    if (o.waypoint_action(&set) == 0)
        return wayfollow_step::stay;
    switch (o.waypoint_advance(&set, start)) {
    case 0: return wayfollow_step::end_frame;
    case 2: return wayfollow_step::next;
    default: return wayfollow_step::stay;
    }
}

void tactical_wayfollow(dynamic& o, const tactical_frame& frame)
{
    bool searching = false;
    ::waypoint_set* const set = tactical_wayfollow_set(o, searching);
    if (searching)
        return;
    o.recover_forward(frame.dt_ms);
    dynamic* heading_for = nullptr;
    if (set != nullptr) {
        const int start = set->active;
        wayfollow_step step = wayfollow_step::next;
        while (step == wayfollow_step::next) {
            if (o.order == ORDER_ENTER_ATMOSPHERE) {
                wayfollow_enter_atmosphere(o, *set, frame);
                return;
            }
            step = wayfollow_waypoint(o, *set, start, frame.dt_ms);
            if (step == wayfollow_step::travel)
                heading_for = set->object_at(set->active + 1);
        }
        if (step == wayfollow_step::end_frame)
            return;
    }
    if (!steer_requested) {
        wayfollow_drag(o, frame.dt_ms);
        return;
    }
    o.lift_off();
    tactical_approach(o, heading_for, frame.dt_s);
}

bool tactical_target_search(dynamic& o, const tactical_frame& frame)
{
    o.lift_off();
    o.recover_forward(frame.dt_ms);
    if (o.target != nullptr) {
        o.ai_state = AI_STATE_PURSUE;
        return false;
    }
    if (tactical_has_slot_or_crew(o) && o.waypoint_set() != nullptr) {
        o.ai_state = AI_STATE_WAYFOLLOW;
        return true;
    }
    if (o.waypoints != nullptr)
        search_route_step(o, frame);
    else
        search_hold(o, frame);
    return true;
}
