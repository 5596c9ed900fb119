// The short states of the craft tactical machine: break-off return, flying to an object and
// touching it, orbit, escort and the walking machines; and what the states share.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/object_types.h"
#include "core/region_table.h"
#include "mission/script_ids.h"
#include "mission/script_triggers.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "objects/tactical_states.h"
#include "terrain/ground_probe.h"
#include "world/craft_transit.h"
#include "world/tacops_state.h"

namespace {

// BREAK: back to the pursuit beyond this many reach distances, or this close to the wander point.
constexpr float states_break_return_reaches = 8.0f;
constexpr float states_wander_reached_margin = 25.0f;
constexpr float states_flyer_floor = 45.72f;  // 150 ft above the terrain
constexpr float states_radians_per_degree = 0.017453292f;
constexpr float states_landed_flyer_speed = 4800.0f;

constexpr double states_orbit_radius = 8000.0;
constexpr float states_orbit_entry_window = 1000.0f;
constexpr float states_orbit_window = 1000000.0f;
constexpr float states_orbit_speed = 150.0f;
constexpr vec3d states_orbit_map_cursor{0.0, 0.0, 500000.0};

constexpr float states_walk_accel = 0.4f;
constexpr float states_walk_brake = 0.8f;
constexpr float states_walk_top = 12800.0f;
constexpr float states_walk_reverse_top = -6400.0f;
// 200/65536 of a turn per frame, as a binary angle.
constexpr uint32_t states_walk_turn = 200u << 16;

bool states_flies(const dynamic& o)
{
    return (o.objdef->flags & OBJDEF_FLAG_FLIES) != 0;
}

// The radius of the tightest circle the craft flies at its speed; 0 for a type that cannot turn.
float states_turn_radius(const dynamic& o)
{
    const float rate = std::max(o.objdef->rates[0], o.objdef->rates[2]) * states_radians_per_degree;
    return rate > 0.0f ? vec3d_length(o.vel) / rate : 0.0f;
}

// The wander point is reached within the object's size, or, once the break timer has run out,
// within a turning radius: a craft that cannot tighten its turn enough would loop round the point
// for good, and two craft that broke off from one spot would loop round theirs side by side.
bool states_wander_reached(const dynamic& o)
{
    if (o.goal_range <= o.radius + states_wander_reached_margin)
        return true;
    return o.jink_timer == 0 && o.goal_range < states_turn_radius(o);
}

bool states_target_here(const dynamic& o)
{
    return o.target == nullptr || o.target->region == o.region;
}

// The wander point follows the ground: ground units on it, flyers at least 150 ft above it.
void states_wander_over_ground(dynamic& o)
{
    const float ground = std::max(pte_height_at(o.wander_point), 0.0f);
    if (!states_flies(o)) {
        o.wander_point.z = ground;
        return;
    }
    o.wander_point.z = std::max(o.wander_point.z, static_cast<double>(ground + states_flyer_floor));
    if (o.on_ground != 0) {
        o.coll_flags = static_cast<uint8_t>(o.coll_flags & ~COLL_TOWED);
        o.speed = states_landed_flyer_speed;
    }
}

// Nothing to go to: the object looks for something to do, or waits for its waypoints.
void states_collide_nowhere(dynamic& o)
{
    if (!tactical_has_slot_or_crew(o)) {
        o.ai_state = AI_STATE_TARGET_SEARCH;
        if (o.order == ORDER_TOW)
            o.return_to_base();
    } else if (o.waypoint_set() != nullptr) {
        o.ai_state = AI_STATE_WAYFOLLOW;
    }
    o.goal_range = 0.0f;
    vec3d_scale_assign(o.vel, 0.5f);
}

bool states_capture_refused(const dynamic& o, const dynamic& goal)
{
    return o.order == ORDER_CAPTURE && (goal.flags & DYN_FLAG_LIVE) != 0 &&
           ((goal.derelict & 1) == 0 || goal.capture_timer != 0);
}

// A tractor closes on the front quarter of the object it is to take in tow.
void states_tow_grip_point(const dynamic& towed)
{
    vec3d axis;
    vec3d_add_assign(motion_vec_b, vec3d_scale(axis, frame3d_get_column(axis, towed.orient, 0), towed.radius));
    vec3d_add_assign(motion_vec_b, vec3d_scale(axis, frame3d_get_column(axis, towed.orient, 1), 0.5f * towed.radius));
}

bool states_roams_area(const dynamic& o)
{
    return (o.order == ORDER_PATROL || o.order == ORDER_LAY || o.order == ORDER_SAR) && o.nav_region < 0;
}

bool states_arrived(const dynamic& o, const dynamic* goal, float reach)
{
    if (o.goal_range >= reach)
        return false;
    // A tow ends at its goal only with the tow in the beam.
    return o.order != ORDER_TOW || (o.is_towing() && o.towing != goal);
}

// The body circled: the orbit body once one is chosen, else the goal.
vec3d& states_orbit_centre(dynamic& o, vec3d& out)
{
    if (o.orbit_body != nullptr) {
        out = o.orbit_body->pos;
        return out;
    }
    return o.goal_position(out, false);
}

void states_move_orbit_point(dynamic& o)
{
    vec3d centre;
    states_orbit_centre(o, centre);
    vec3d nose;
    vec3d_add_assign(o.steer_point, vec3d_scale(nose, frame3d_get_column(nose, o.orient, 0), o.goal_range));
    vec3d out;
    vec3d_normalize(out, vec3d_sub(out, o.steer_point, centre));
    vec3d_add(o.steer_point, centre, vec3d_scale(out, out, static_cast<float>(states_orbit_radius)));
    motion_vec_b = o.steer_point;
    o.goal_range = tactical_distance(motion_vec_b, motion_vec_a);
}

void states_orbit_entered(dynamic& o)
{
    tacops_cursor = states_orbit_map_cursor;
    o.coll_flags = static_cast<uint8_t>(o.coll_flags & ~COLL_TOWED);
    o.speed = states_orbit_speed;
    o.ai_state = AI_STATE_ORBIT;
    craft_orbit_entered(&o);
    tactical_fire_reach(o, o.orbit_body, 0);
    motion_vec_a = o.pos;
}

float states_turn_of(uint8_t state)
{
    if (state == AI_STATE_WALK_TURN_LEFT || state == AI_STATE_WALK_REV_LEFT)
        return 1.0f;
    if (state == AI_STATE_WALK_TURN_RIGHT || state == AI_STATE_WALK_REV_RIGHT)
        return -1.0f;
    return 0.0f;
}

void states_walk_along(dynamic& o, const vec3d& direction)
{
    vec3d_scale(o.vel, direction, o.radius * o.walk_speed * 0.001f);
}

}  // namespace

bool tactical_on_surface(const dynamic& object)
{
    return object.region != nullptr && object.region->surface_kind != 0;
}

bool tactical_has_slot_or_crew(const dynamic& object)
{
    return object.slot >= 0 || object.crew_index >= 0;
}

float tactical_distance(const vec3d& a, const vec3d& b)
{
    vec3d d;
    return vec3d_length(vec3d_sub(d, a, b));
}

void tactical_approach(dynamic& object, dynamic* goal, float dt_s)
{
    if (object.ground_timer == 0)
        object.hyperspace_jump(goal);
    if (object.ground_timer < tactical_steer_grace_ms)
        object.steer_to_goal(dt_s);
}

void tactical_fire_reach(dynamic& object, const dynamic* goal, int flag)
{
    script_fire_reach(&object, script_id_of(object.region, goal), flag);
}

void tactical_break(dynamic& o, const tactical_frame& frame)
{
    vec3d_clear(o.goal);
    o.recover_forward(frame.dt_ms);
    if (!states_target_here(o) || o.get_goal() == nullptr) {
        o.ai_state = AI_STATE_PURSUE;
        return;
    }
    if (tactical_on_surface(o))
        states_wander_over_ground(o);
    o.goal_position(motion_vec_c, false);
    if (o.jink_timer == 0 && tactical_distance(motion_vec_c, motion_vec_a) > states_break_return_reaches * frame.reach) {
        o.ai_state = AI_STATE_PURSUE;
        return;
    }
    motion_vec_b = o.wander_point;
    if (tactical_on_surface(o))
        motion_vec_b.z = std::max(motion_vec_b.z, motion_vec_a.z);
    steer_requested = true;
    o.goal_range = tactical_distance(motion_vec_b, motion_vec_a);
    if (states_wander_reached(o))
        o.ai_state = AI_STATE_PURSUE;
    else
        tactical_approach(o, nullptr, frame.dt_s);
}

void tactical_collide(dynamic& o, const tactical_frame& frame)
{
    o.recover_forward(frame.dt_ms);
    dynamic* const goal = o.get_goal();
    if (goal == nullptr)
        return;
    if (goal == &o) {
        states_collide_nowhere(o);
        return;
    }
    o.lift_off();
    o.goal_position(motion_vec_c, false);
    motion_vec_b = motion_vec_c;
    steer_requested = true;
    if (states_capture_refused(o, *goal)) {
        o.dock_target = nullptr;
        o.ai_state = AI_STATE_PURSUE;
        return;
    }
    if (o.order == ORDER_TOW && o.towing != nullptr && !o.is_towing())
        states_tow_grip_point(*o.towing);
    o.goal_range = tactical_distance(motion_vec_b, motion_vec_a);
    if (goal->is_planet_item()) {
        if (!o.enter_planet(goal, o.goal_range, nullptr))
            tactical_approach(o, goal, frame.dt_s);
        return;
    }
    if (!states_roams_area(o) && states_arrived(o, goal, frame.reach)) {
        o.arrive(o.goal_object != nullptr && o.goal_object == goal ? o.goal_object : o.target);
        tactical_fire_reach(o, goal, 0);
        motion_vec_a = o.pos;
        return;
    }
    tactical_approach(o, goal, frame.dt_s);
}

void tactical_orbit(dynamic& o, const tactical_frame& frame, bool entering)
{
    o.recover_forward(frame.dt_ms);
    // Entering needs the body alone; the orbit itself circles the target.
    const bool halts = entering ? o.target != nullptr : o.target == nullptr;
    if (halts) {
        o.ai_state = AI_STATE_HALT;
        return;
    }
    motion_vec_b = o.steer_point;
    steer_requested = true;
    o.goal_range = tactical_distance(motion_vec_b, motion_vec_a);
    if (o.goal_range < (entering ? states_orbit_entry_window : states_orbit_window))
        states_move_orbit_point(o);
    if (entering && o.goal_range < o.objdef->arrive_range)
        states_orbit_entered(o);
    tactical_approach(o, nullptr, frame.dt_s);
}

bool tactical_escort_point(dynamic& o)
{
    if (o.leader == nullptr) {
        o.ai_state = AI_STATE_TARGET_SEARCH;
        return false;
    }
    if (o.target == nullptr) {
        const bool both_here = o.escort_target != nullptr && o.escort_target->region == o.region &&
                               o.leader->region == o.region;
        o.set_target(both_here ? o.escort_target : o.leader);
    }
    vec3d offset;
    vec3d_add(motion_vec_b, o.target->sweep_from, frame3d_rotate(offset, o.leader->orient, o.goal));
    steer_requested = true;
    o.goal_range = tactical_distance(motion_vec_b, motion_vec_a);
    return true;
}

void tactical_escort(dynamic& o, const tactical_frame& frame)
{
    if (!tactical_escort_point(o))
        return;
    o.hyperspace_jump(o.leader);
    o.steer_to_goal(frame.dt_s);
}

void tactical_walk(dynamic& o, uint8_t state, int dt_ms)
{
    const float dt = static_cast<float>(dt_ms);
    const float turn = states_turn_of(state);
    if (turn != 0.0f)
        frame3d_rotate_z(o.orient, turn > 0.0f ? states_walk_turn : 0u - states_walk_turn);
    if (state == AI_STATE_WALK_TURN_LEFT || state == AI_STATE_WALK_TURN_RIGHT)
        return;
    o.speed = 0.0f;
    vec3d nose;
    frame3d_get_column(nose, o.orient, 0);
    if (state == AI_STATE_WALK_AHEAD) {
        o.walk_speed = std::min(o.walk_speed + dt * states_walk_accel, states_walk_top);
        states_walk_along(o, nose);
        return;
    }
    if (state != AI_STATE_WALK_PAUSE) {
        o.walk_speed = std::max(o.walk_speed - dt * states_walk_brake, states_walk_reverse_top);
        states_walk_along(o, nose);
        return;
    }
    if (o.walk_speed > 0.0f)
        o.walk_speed = std::max(o.walk_speed - dt * states_walk_accel, 0.0f);
    else if (o.walk_speed < 0.0f)
        o.walk_speed = std::min(o.walk_speed + dt * states_walk_brake, 0.0f);
    if (o.walk_speed == 0.0f) {
        vec3d_clear(o.vel);
        return;
    }
    // The pause keeps the way the object is going, forward or back.
    vec3d heading;
    vec3d_scale(o.vel, vec3d_normalize(heading, o.vel), o.radius * std::abs(o.walk_speed) * 0.001f);
}
