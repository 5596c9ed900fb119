// LAND: a craft on a planet surface flies to its landing spot, slows over it and comes down
// vertically; the ground contact of the motion step ends the landing.
#include <algorithm>
#include <cstdint>

#include "core/object_types.h"
#include "objects/craft_control.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "objects/motion_step.h"
#include "objects/tactical_states.h"
#include "terrain/ground_probe.h"
#include "world/waypoint_sets.h"

namespace {

constexpr float land_sink_per_ms = -9.7536f * 0.01f;       // 32 ft/s per second, scaled per ms
constexpr float land_touch_sink_per_ms = -9.7536f * 0.001f;
constexpr double land_align_sink_floor = -50.0;
constexpr float land_sideways_bleed = 0.001f;
constexpr float land_hover_height = 30.48f;                // 100 ft
constexpr float land_top_speed = 75.0f;
constexpr float land_drift_drag = 0.0005f;
constexpr float land_brake_drag = 0.001f;
constexpr float land_brake_height = 304.8f;                // 1000 ft
constexpr float land_brake_share = 0.5f;
constexpr float land_follow_terrain_beyond = 750.0f;
constexpr float land_settle_range = 15.0f;
constexpr float land_glide_range = 160.0f;
constexpr float land_glide_offset = 6.0f;
constexpr float land_glide_share = 0.05f;
constexpr float land_glide_floor_share = 0.1f;
constexpr float land_glide_ceiling_margin = 1.1f;
constexpr float land_settle_keep = 0.01f;
constexpr float land_descent_base = 70.0f;
constexpr float land_descent_share = 0.75f;
constexpr float land_touch_share = 0.3f;
constexpr float land_touch_turn_scale = 80.0f;             // per ms: 80000 x 0.001
constexpr int land_touch_turn_limit = 0x2000;
constexpr uint8_t land_touchdown_flag = 0x02;              // craft_control.control_flags

bool land_aligning(uint8_t mode)
{
    return mode == MOVE_AVOID_COLLISION_TURN || mode == MOVE_PITCH_ALIGN || mode == MOVE_YAW_ALIGN ||
           mode == MOVE_ROLL_ALIGN;
}

// The landing spot: the next waypoint while the object follows a set, else its entry point at
// its own height.
void land_spot(dynamic& o)
{
    if (::waypoint_set* const set = o.waypoint_set()) {
        motion_vec_b = set->position_of(o, set->active + 1);
    } else {
        motion_vec_b = o.entry_point;
        motion_vec_b.z = motion_vec_a.z;
    }
    o.goal_range = tactical_distance(motion_vec_b, motion_vec_a);
}

float land_horizontal_speed(const vec3d& v)
{
    return vec3d_length(vec3d{v.x, v.y, 0.0});
}

void land_bleed_sideways(dynamic& o, float dt)
{
    vec3d local;
    frame3d_unrotate(local, o.orient, o.vel);
    local.y *= 1.0f - dt * land_sideways_bleed;
    frame3d_rotate(o.vel, o.orient, local);
}

// Sets the speed along the velocity's line, keeping a forward part.
void land_speed_along(dynamic& o, float speed)
{
    vec3d direction;
    vec3d_normalize(direction, o.vel);
    vec3d nose;
    if (vec3d_dot(direction, frame3d_get_column(nose, o.orient, 0)) < 0.0f)
        vec3d_negate(direction, direction);
    vec3d_scale(o.vel, direction, speed);
}

// Too fast or too high over the spot: brake, harder the lower the object is, and never sink
// faster than the landing speed limit.
void land_brake(dynamic& o, float dt, float height, float limit, float horizontal)
{
    if (height <= 0.0f) {
        vec3d_scale_assign(o.vel, 1.0f - dt * land_drift_drag);
    } else {
        const float k = std::min(land_brake_share, land_brake_height / (2.0f * height));
        vec3d_scale_assign(o.vel, 1.0f - dt * land_brake_drag * k);
    }
    if (horizontal < limit) {
        const float gain = 1.0f + dt * 0.001f * (limit - horizontal);
        o.vel.x *= gain;
        o.vel.y *= gain;
    }
    o.vel.z = std::max(o.vel.z, -static_cast<double>(limit));
}

// Slow and low enough, but not yet over the spot: glide to it level.
void land_glide(dynamic& o, int dt_ms, float limit, float horizontal)
{
    o.level_up(dt_ms);
    float speed = horizontal;
    if (o.goal_range < land_glide_range)
        speed = (o.goal_range - land_glide_offset) * horizontal * land_glide_share;
    speed = std::clamp(speed, land_glide_floor_share * limit, limit - land_glide_ceiling_margin);
    vec3d toward{motion_vec_b.x - motion_vec_a.x, motion_vec_b.y - motion_vec_a.y, 0.0};
    vec3d_normalize(toward, toward);
    vec3d_scale(o.vel, toward, speed);
}

// Over the spot: sink to the hover height, then touch down. True at touchdown.
bool land_settle(dynamic& o, float dt, float height, float limit)
{
    vec3d_scale_assign(o.vel, land_settle_keep);
    o.vel.z += dt * land_touch_sink_per_ms;
    if (height >= land_hover_height) {
        land_speed_along(o, std::min(height - land_hover_height + land_descent_base, land_descent_share * limit));
        return false;
    }
    if (craft_control* const control = craft_control_of(&o))
        control->control_flags = static_cast<uint8_t>(control->control_flags | land_touchdown_flag);
    vec3d_scale(o.vel, vec3d_normalize(o.vel, o.vel), height * land_touch_share * land_descent_base / land_hover_height + 1.0f);
    vec3d up;
    o.turn_axis_toward(3, ground_normal, frame3d_get_column(up, o.orient, 2), dt * land_touch_turn_scale,
                       land_touch_turn_limit, false, nullptr);
    return true;
}

// Steers for the point on the ground under the spot.
void land_steer_low(dynamic& o, float ground, float dt_s)
{
    motion_vec_b.z = ground;
    o.steer_to_goal(dt_s);
}

}  // namespace

void dynamic::tactical_land(int dt_ms)
{
    if (!tactical_on_surface(*this))
        return;
    const float dt = static_cast<float>(dt_ms);
    const float dt_s = dt * 0.001f;
    vec3d nose;
    if (vec3d_dot(vel, frame3d_get_column(nose, orient, 0)) <= 0.0f) {
        level_up(dt_ms);
        recover_forward(dt_ms);
        return;
    }
    if (land_aligning(move_mode)) {
        land_spot(*this);
        steer_to_goal(dt_s);
        if (move_mode == MOVE_YAW_ALIGN && vel.z > land_align_sink_floor)
            vel.z = std::max(vel.z + dt * land_sink_per_ms, land_align_sink_floor);
        return;
    }
    land_bleed_sideways(*this, dt);
    if (on_ground != 0) {
        vec3d_scale_assign(vel, 0.5f);
        return;
    }
    land_spot(*this);
    steer_requested = true;
    const float ground_below = ground_height();
    const float ground = std::max(motion_surface_along(*this, motion_vec_a, world_up) - ground_below, 0.0f);
    const float height = std::max(static_cast<float>(motion_vec_a.z) - ground_below - ground, 0.0f);
    const float arrive = objdef->arrive_range;
    if (move_mode != MOVE_NONE && goal_range < 2.0f * arrive)
        move_mode = MOVE_NONE;
    if (goal_range >= 3.0f * arrive || move_mode != MOVE_NONE) {
        if (move_mode == MOVE_NONE)
            move_mode = MOVE_FOLLOW;
        land_steer_low(*this, ground, dt_s);
        if (height > land_hover_height)
            vel.z += dt * land_sink_per_ms;
        return;
    }

    const float limit = std::min(land_top_speed, static_cast<float>(objdef->vcruise));
    const float horizontal = land_horizontal_speed(vel);
    if (goal_range > land_follow_terrain_beyond)
        terrain_follow(dt_ms);
    bool steers = true;
    bool touched = false;
    if (horizontal > limit || height > land_hover_height) {
        land_brake(*this, dt, height, limit, horizontal);
    } else if (goal_range >= land_settle_range) {
        land_glide(*this, dt_ms, limit, horizontal);
        steers = false;
    } else {
        touched = land_settle(*this, dt, height, limit);
    }
    coll_flags = static_cast<uint8_t>(coll_flags | COLL_TOWED);
    if (steers && !touched) {
        move_mode = MOVE_FOLLOW;
        land_steer_low(*this, ground, dt_s);
    }
}
