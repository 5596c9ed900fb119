// PURSUE: a craft closes on its goal, leads it with its guns' projectile speed, matches its speed
// when close and breaks off before it rams it.
#include <algorithm>
#include <cstdint>

#include "core/diagnostics.h"
#include "core/object_types.h"
#include "mission/script_triggers.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "objects/tactical_states.h"
#include "world/lead_intercept.h"
#include "world/waypoint_sets.h"

namespace {

constexpr int32_t pursuit_carrier_craft = 0x20;
constexpr int32_t pursuit_instant_hit = 0x20000;
constexpr float pursuit_instant_speed = 1000000.0f;
// The AI's guns stay quiet while the diagnostic switch "Disable Gun Tracking" is on.
constexpr int pursuit_no_ai_fire_switch = 3;
constexpr float pursuit_navigate_reaches = 3.0f;
constexpr int32_t pursuit_break_ms = 750;
// A full turn of 60 degrees at the slower of pitch and roll is the time a pursuer needs to
// turn away.
constexpr float pursuit_turn_degrees = 60.0f;

// Speed matching: within 10 km, between a near and a far distance from the goal.
constexpr float pursuit_match_range = 10000.0f;
constexpr float pursuit_match_bleed = 0.999f;
constexpr float pursuit_near_share = 30.0f;   // of both radii
constexpr float pursuit_near_floor = 50.0f;
constexpr float pursuit_near_margin = 1500.0f;
constexpr float pursuit_near_breaks = 4.0f;
constexpr float pursuit_far_factor = 1.2f;
constexpr float pursuit_catch_up = 1.15f;
constexpr float pursuit_trail_share = 0.3f;
constexpr float pursuit_close_share = 0.85f;
constexpr float pursuit_close_bleed = 0.99f;

struct pursuit_goal {
    dynamic* object = nullptr;
    float radius = 0.0f;
    bool live_other = false;
};

float pursuit_forward_speed(const dynamic& o)
{
    vec3d nose;
    return vec3d_dot(o.vel, frame3d_get_column(nose, o.orient, 0));
}

bool pursuit_carrier_launched(const dynamic& o)
{
    return (o.objdef->flags & pursuit_carrier_craft) != 0 && (o.objdef->flags & OBJDEF_FLAG_MUNITION) == 0;
}

// Seconds to turn away: 60 degrees at the slower of the pitch and roll rates. A type that cannot
// turn on an axis leaves that axis out rather than take forever.
float pursuit_turn_away_s(const ::objdef& type)
{
    float seconds = 0.0f;
    for (const float rate : {type.rates[2], type.rates[1]})
        if (rate > 0.0f)
            seconds = std::max(seconds, pursuit_turn_degrees / rate);
    return seconds;
}

// Distance at which a carrier-launched pursuer breaks off: what it covers toward the goal while
// it turns away, plus both radii.
float pursuit_break_distance(const dynamic& o, const pursuit_goal& goal)
{
    vec3d closing = o.vel;
    if (goal.live_other)
        vec3d_sub(closing, o.vel, goal.object->vel);
    return vec3d_length(closing) * pursuit_turn_away_s(*o.objdef) + o.radius + goal.radius;
}

float pursuit_projectile_speed(const dynamic& o)
{
    if (o.guns == nullptr || o.objdef->gun_count <= 0)
        return o.speed;
    const int16_t round = o.guns[0].ammo;
    if (round < 0 || round >= object_type_count)
        return o.speed;
    const ::objdef& type = object_types[round];
    if ((type.flags & pursuit_instant_hit) != 0)
        return pursuit_instant_speed;
    const float muzzle = static_cast<float>(type.vmax);
    return pursuit_forward_speed(o) >= 0.0f ? muzzle + o.speed : muzzle;
}

// The point to aim at: the goal's formation point led by the projectile's flight time.
bool pursuit_lead(dynamic& o, const pursuit_goal& goal)
{
    vec3d offset;
    vec3d aim;
    vec3d_add(aim, motion_vec_c, frame3d_rotate(offset, goal.object->orient, o.goal));
    vec3d intercept;
    if (!lead_intercept(motion_vec_a, aim, goal.object->vel, pursuit_projectile_speed(o), intercept))
        return false;
    motion_vec_b = intercept;
    steer_requested = true;
    o.goal_range = tactical_distance(motion_vec_b, motion_vec_a) - o.radius - goal.radius;
    return true;
}

// Matches the goal's speed when close; true when it set the speed itself.
bool pursuit_match_speed(dynamic& o, const pursuit_goal& goal, float break_distance, int dt_ms)
{
    vec3d_scale_assign(o.vel, pursuit_match_bleed);
    const float goal_forward = pursuit_forward_speed(*goal.object);
    const float own_forward = pursuit_forward_speed(o);
    const float both = o.radius + goal.radius;
    const float quantum = pursuit_carrier_launched(o) ? break_distance : o.radius;
    float near = std::min(std::max(both * pursuit_near_share, pursuit_near_floor), both + pursuit_near_margin);
    near = std::max(near, pursuit_near_breaks * quantum);
    const float far = pursuit_far_factor * near;
    o.effects_start();
    if (goal_forward < 0.0f || own_forward <= 0.0f)
        return false;
    float desired = 0.0f;
    if (o.goal_range > far) {
        desired = pursuit_catch_up * goal_forward;
        vec3d_scale_assign(o.vel, pursuit_close_bleed);
    } else if (o.goal_range > near) {
        desired = goal_forward * (pursuit_trail_share + pursuit_close_share * (o.goal_range - near) / (far - near));
    } else {
        desired = pursuit_trail_share * goal_forward;
        vec3d_scale_assign(o.vel, pursuit_close_bleed);
    }
    desired = std::clamp(desired, static_cast<float>(o.objdef->vmin), static_cast<float>(o.objdef->vmax));
    o.speed = (desired - own_forward) * static_cast<float>(dt_ms) / 1000.0f;
    o.coll_flags = static_cast<uint8_t>(o.coll_flags & ~COLL_TOWED);
    if (craft_control* const control = craft_control_of(&o); control != nullptr && &o == player_craft)
        control->throttle = static_cast<int32_t>(vec3d_length(o.vel));
    return true;
}

// A scripted flight reached its goal: the script moves it on. True when the frame ends here.
bool pursuit_navigate(dynamic& o, const pursuit_goal& goal, float reach, float dt_s)
{
    if (o.goal_range >= o.objdef->arrive_range && o.goal_range >= pursuit_navigate_reaches * reach)
        return false;
    tactical_fire_reach(o, goal.object, 0);
    motion_vec_a = o.pos;
    script_next_movement(&o);
    dynamic* const next = o.get_goal();
    if (next == &o)
        return false;
    if (next != nullptr)
        tactical_approach(o, next, dt_s);
    return true;
}

// ENTER ATMOSPHERE: the planet of the next waypoint is entered once close.
void pursuit_enter_atmosphere(dynamic& o, pursuit_goal& goal, float dt_s)
{
    if (::waypoint_set* const set = o.waypoint_set()) {
        dynamic* const planet = o.target == nullptr ? tactical_entry_object(*set) : nullptr;
        if (planet != nullptr) {
            o.set_target(planet);
            goal.object = o.get_goal();
            o.goal_position(motion_vec_c, true);
            motion_vec_b = motion_vec_c;
            o.goal_range = tactical_distance(motion_vec_b, motion_vec_a);
        }
        if (o.target != nullptr && o.enter_planet(o.target, o.goal_range, set))
            return;
    }
    o.hyperspace_jump(goal.object);
    o.steer_to_goal(dt_s);
}

void pursuit_break(dynamic& o, dynamic* goal, float dt_s)
{
    o.pick_wander_point();
    motion_vec_a = o.pos;
    o.ai_state = AI_STATE_BREAK;
    o.jink_timer = pursuit_break_ms;
    motion_vec_b = o.wander_point;
    o.goal_range = tactical_distance(motion_vec_b, motion_vec_a);
    tactical_approach(o, goal, dt_s);
}

}  // namespace

void dynamic::tactical_pursue(int dt_ms, bool break_flag)
{
    const float dt_s = static_cast<float>(dt_ms) * 0.001f;
    recover_forward(dt_ms);
    lift_off();
    pursuit_goal chased;
    chased.object = get_goal();
    chased.radius = chased.object != nullptr ? chased.object->radius : 0.0f;
    chased.live_other = chased.object != nullptr && chased.object != this && (chased.object->flags & DYN_FLAG_LIVE) != 0;
    goal_position(motion_vec_c, true);
    motion_vec_b = motion_vec_c;
    steer_requested = true;
    vec3d ahead;
    vec3d nose;
    const bool behind = vec3d_dot(vec3d_sub(ahead, motion_vec_b, motion_vec_a), frame3d_get_column(nose, orient, 0)) < 0.0f;
    goal_range = tactical_distance(motion_vec_b, motion_vec_a);
    const float reach = radius + tactical_reach_margin + (target != nullptr ? chased.radius : 0.0f);

    if (order == ORDER_CAPTURE && order_target != nullptr && (order_target->flags & DYN_FLAG_LIVE) != 0 &&
        (order_target->derelict & 1) != 0 && order_target->capture_timer == 0) {
        dock_target = order_target;
        ai_state = AI_STATE_COLLIDE;
        return;
    }
    if (order == ORDER_NAVIGATE && pursuit_navigate(*this, chased, reach, dt_s))
        return;
    if (order == ORDER_ENTER_ATMOSPHERE) {
        pursuit_enter_atmosphere(*this, chased, dt_s);
        return;
    }
    if (target == nullptr) {
        ai_state = waypoint_set() != nullptr ? AI_STATE_WAYFOLLOW : AI_STATE_TARGET_SEARCH;
        return;
    }

    float break_distance = 0.0f;
    if (pursuit_carrier_launched(*this) && chased.object != nullptr && !chased.object->is_planet_item()) {
        if (leader != nullptr && leader->region != region && tactical_on_surface(*this)) {
            ai_state = AI_STATE_LEAVE_PLANET;
            return;
        }
        break_distance = pursuit_break_distance(*this, chased);
        if (goal_range < break_distance) {
            tactical_fire_reach(*this, chased.object, 0);
            break_flag = true;
        }
    }
    if (break_flag) {
        pursuit_break(*this, chased.object, dt_s);
        return;
    }

    const bool goal_orbits = chased.object != nullptr && chased.object->move_mode == MOVE_FIXED_ORBIT;
    bool speed_set_here = false;
    if (!behind && chased.live_other && !goal_orbits && pursuit_lead(*this, chased) && goal_range < pursuit_match_range)
        speed_set_here = pursuit_match_speed(*this, chased, break_distance, dt_ms);
    if (!speed_set_here && ground_timer == 0)
        hyperspace_jump(chased.object);
    if (ground_timer < tactical_steer_grace_ms)
        steer_to_goal(dt_s);
    if (!tactical_player_flown(*this) && diagnostic_flags[pursuit_no_ai_fire_switch] == 0)
        fire_permitted = true;
}
