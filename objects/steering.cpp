/*
 * Turns an object toward goal_direction for one frame, as a state machine on move_mode. steer
 * measures the goal against the object's axes, gathers the result in a steer_context and runs the
 * handler of the current mode; a handler turns orient, picks the mode for the next call, or does
 * both. Small errors are corrected while following, and large ones go to roll, pitch or yaw
 * alignment until the goal is nearly ahead. goal_direction is shared and must be set, at unit
 * length, before the call.
 */
#include <cmath>
#include <cstdint>

#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "objects/turn_rates.h"

namespace {

constexpr int16_t steer_type_close_air = 19;
constexpr int16_t steer_type_shuttle = 20;

// Caps (degrees a frame) and divisors of the turns: plain, the gentle pitch-and-yaw near the goal
// and the fast pitch-over.
constexpr float steer_cap = 75.0f;
constexpr int steer_divisor = 2;
constexpr float steer_gentle_cap = 15.0f;
constexpr int steer_gentle_divisor = 4;
constexpr float steer_pitch_over_cap = 180.0f;
constexpr int steer_pitch_over_divisor = 3;

// Coarse angles: 1024 a right angle.
constexpr int steer_half_turn = 2048;
constexpr int steer_gentle_angle = 640;       // about 56 degrees
constexpr int steer_pitch_done = 17;          // about 1.5 degrees
// About 3.5 degrees.
constexpr int steer_pitch_behind = 40;
// Types turning no faster than this (degrees a second) get the wider thresholds.
constexpr float steer_slow_rate = 20.0f;

// About 37 degrees out of the object's own nose-and-lateral plane.
constexpr double steer_steep_goal = 0.6;      // |local z| of the goal direction
// Met when the up axis leans more than 120 degrees from the world's.
constexpr double steer_upside_down_z = -0.5;    // world z of the up axis
constexpr float steer_leader_match_range = 1000.0f;
constexpr float steer_goal_match_range = 500.0f;
constexpr float steer_avoid_reach_radii = 5.0f;
constexpr float steer_brake_space = 0.15f;
constexpr float steer_brake_surface = 0.35f;

// What the handlers need for one frame. behind is measured once, before any turn, and stays fixed;
// axis() reads the live orient, so a second turn in the same frame is measured from the attitude
// the first one left.
struct steer_context {
    dynamic& object;
    const ::objdef& type;
    float dt;
    bool surface;
    bool flyer;
    bool behind;

    // The rates are stored as yaw, roll, pitch, while the axes run nose, lateral, up: roll turns
    // about axis 0, pitch about 1 and yaw about 2.
    float yaw_deg() const { return type.rates[0]; }
    float roll_deg() const { return type.rates[1]; }
    float pitch_deg() const { return type.rates[2]; }
    vec3d axis(int i) const { return steer_axis(object.orient, i); }
};

int steer_threshold(float type_rate, int slow, int fast)
{
    // With 20 and 8, a type turning 15 degrees a second stops within 20 units (1.8 degrees), one
    // turning 60 within 8 (0.7 degrees).
    return type_rate <= steer_slow_rate ? slow : fast;
}

void steer_yaw(steer_context& c, int angle, int side, float cap, int divisor)
{
    dynamic& o = c.object;
    frame3d_rotate_z(o.orient, steer_rate_angle(o.turn_rate_step(angle, side, o.yaw_rate, c.yaw_deg(), c.dt, cap, divisor)));
}

void steer_pitch(steer_context& c, int angle, int side, float cap, int divisor)
{
    dynamic& o = c.object;
    frame3d_rotate_y(o.orient,
                     steer_rate_angle(o.turn_rate_step(angle, side, o.pitch_rate, c.pitch_deg(), c.dt, cap, divisor)));
}

void steer_roll(steer_context& c, int angle, int side)
{
    dynamic& o = c.object;
    frame3d_rotate_x(o.orient,
                     steer_rate_angle(o.turn_rate_step(angle, side, o.roll_rate, c.roll_deg(), c.dt, steer_cap, steer_divisor)));
}

// Rolls the lateral axis toward v (a direction across the nose); nothing for a zero v.
void steer_roll_toward(steer_context& c, const vec3d& v)
{
    if (vec3d_length(v) == 0.0f)
        return;
    int side = 0;
    const int angle = steer_angle(v, c.axis(1), c.axis(0), side);
    steer_roll(c, angle, side);
}

vec3d steer_level_lateral(const steer_context& c)
{
    vec3d v;
    // The lateral axis of a craft with level wings. It is zero when the nose points straight up or
    // down, and steer_roll_toward then leaves the roll alone.
    return vec3d_cross(v, world_up, c.axis(0));
}

// How far the goal lies above or below the nose, about the lateral axis.
int steer_pitch_angle(const steer_context& c, int& side)
{
    const vec3d lateral = c.axis(1);
    vec3d v;
    // The cross product drops the goal's sideways part. With the goal dead ahead it equals the up
    // axis, so the angle is 0.
    return steer_angle(vec3d_cross(v, goal_direction, lateral), c.axis(2), lateral, side);
}

// How far a direction lies left or right of the nose, about the up axis.
int steer_yaw_angle(const steer_context& c, const vec3d& direction, int& side)
{
    const vec3d up = c.axis(2);
    vec3d v;
    // Here the part along the up axis drops out, so a goal straight above the nose line needs no
    // yaw.
    return steer_angle(vec3d_cross(v, up, direction), c.axis(1), up, side);
}

bool steer_upside_down(const steer_context& c)
{
    return c.axis(2).z < steer_upside_down_z;
}

// Types that may not pitch over or roll to the goal turn by yaw alone.
bool steer_pitch_barred(const steer_context& c)
{
    const int16_t type = c.type.type;
    return !c.flyer || type == steer_type_close_air ||
           (type == steer_type_shuttle && c.surface && c.object.ai_state != AI_STATE_LEAVE_PLANET);
}

// A type that rolls faster than it yaws turns by rolling and pitching, except when landing.
bool steer_prefers_roll(const steer_context& c)
{
    return c.yaw_deg() < c.roll_deg() && c.object.ai_state != AI_STATE_LAND;
}

void steer_avoid_path(dynamic& o)
{
    // A missing or used-up path falls back to plain following, and the index is never used outside
    // 0 to n_evade - 1.
    if (o.evade == nullptr || o.evade_index < 0 || o.evade_index >= o.n_evade) {
        o.move_mode = MOVE_FOLLOW;
        return;
    }
    const vec3d& point = o.evade[o.evade_index].pos;
    vec3d offset;
    // A point counts as reached within five radii: an object of radius 20 moves on to the next one
    // at 100. The new point affects goal_direction only when that is next computed from
    // motion_vec_b.
    if (vec3d_longer_than(vec3d_sub(offset, point, motion_vec_a), steer_avoid_reach_radii * o.radius)) {
        motion_vec_b = point;
        return;
    }
    ++o.evade_index;
    if (o.evade_index >= o.n_evade)
        o.move_mode = MOVE_FOLLOW;
    else
        motion_vec_b = o.evade[o.evade_index].pos;
}

// Ground vehicles turn only about their up axis.
void steer_ground_vehicle(steer_context& c)
{
    int side = 0;
    int angle = steer_half_turn;
    // With the goal behind, only the side is taken from it. The angle stays at a half turn, which
    // passes the threshold, so the vehicle keeps turning until the goal is ahead.
    if (c.behind)
        side = vec3d_dot(goal_direction, c.axis(1)) >= 0.0f ? -1 : 1;
    else
        angle = steer_yaw_angle(c, goal_direction, side);
    if (angle > steer_threshold(c.yaw_deg(), 20, 8))
        steer_yaw(c, angle, side, steer_cap, steer_divisor);
}

// Flyers bank with their leader or, close in, with the object they head for; else level.
void steer_match_roll(steer_context& c)
{
    dynamic& o = c.object;
    const vec3d nose = c.axis(0);
    const dynamic* model = nullptr;
    if (o.leader != nullptr && o.goal_range < steer_leader_match_range)
        model = o.leader;
    else if (o.goal_range < steer_goal_match_range)
        model = o.get_goal();
    vec3d v = steer_level_lateral(c);
    // The model's up axis crossed with this object's nose gives the lateral axis that matches the
    // model's bank without moving the nose. With no model the level lateral stays.
    if (model != nullptr)
        vec3d_cross(v, steer_axis(model->orient, 2), nose);
    steer_roll_toward(c, v);
}

void steer_follow(steer_context& c, int angle)
{
    dynamic& o = c.object;
    if (!c.flyer) {
        if (angle != 0)
            steer_ground_vehicle(c);
        return;
    }
    // A goal behind only changes the mode; the turn itself starts on the next call.
    if (c.behind) {
        o.move_mode = steer_prefers_roll(c) ? MOVE_ROLL_ALIGN : MOVE_YAW_ALIGN;
        return;
    }
    if (angle < steer_gentle_angle) {
        int side = 0;
        const int pitch = steer_pitch_angle(c, side);
        steer_pitch(c, pitch, side, steer_gentle_cap, steer_gentle_divisor);
        // Yaw is measured after the pitch turn, from the axes that turn has already moved.
        const int yaw = steer_yaw_angle(c, goal_direction, side);
        steer_yaw(c, yaw, side, steer_gentle_cap, steer_gentle_divisor);
    } else {
        o.move_mode = MOVE_YAW_ALIGN;
        vec3d local;
        if (!c.surface && std::abs(frame3d_unrotate(local, o.orient, goal_direction).z) > steer_steep_goal)
            o.move_mode = MOVE_PITCH_ALIGN;
        // The roll preference comes last because it overrides both choices above: a type with yaw
        // rate 30 and roll rate 60 that is not landing rolls first, however steep the goal.
        if (steer_prefers_roll(c))
            o.move_mode = MOVE_ROLL_ALIGN;
    }
    steer_match_roll(c);
}

void steer_roll_align(steer_context& c)
{
    dynamic& o = c.object;
    if (steer_pitch_barred(c)) {
        o.move_mode = MOVE_YAW_ALIGN;
        return;
    }
    const vec3d nose = c.axis(0);
    vec3d v;
    int side = 0;
    // Rolls until the goal lies in the plane of the nose and up axes, on the up side, where pitch
    // alone can bring the nose onto it.
    const int angle = steer_angle(vec3d_cross(v, goal_direction, nose), c.axis(1), nose, side);
    const bool aligned = angle <= steer_threshold(c.roll_deg(), 32, 16);
    if (aligned || (c.surface && c.behind && c.axis(2).z < 0.0)) {
        // steer_pitch_align also calls this to trim the roll while it pitches, and its mode must
        // not change here. Only a roll alignment proper moves on to pitch.
        if (o.move_mode == MOVE_ROLL_ALIGN)
            o.move_mode = MOVE_PITCH_ALIGN;
        return;
    }
    steer_roll(c, angle, side);
}

void steer_pitch_align(steer_context& c)
{
    dynamic& o = c.object;
    if (steer_pitch_barred(c)) {
        o.move_mode = MOVE_YAW_ALIGN;
        return;
    }
    int side = 1;
    // A goal behind keeps this half turn and fixed side, so the pitch-over continues one way and
    // cannot count as done until the goal is ahead.
    int angle = steer_half_turn;
    if (!c.behind)
        angle = steer_pitch_angle(c, side);
    else if (c.surface && steer_upside_down(c))
        steer_roll_toward(c, steer_level_lateral(c));
    if (angle < steer_pitch_done) {
        o.move_mode = MOVE_FOLLOW;
        return;
    }
    steer_pitch(c, angle, side, steer_pitch_over_cap, steer_pitch_over_divisor);
    steer_roll_align(c);
}

void steer_yaw_align(steer_context& c)
{
    dynamic& o = c.object;
    int side = 1;
    int angle = steer_half_turn;
    if (!c.behind)
        angle = steer_yaw_angle(c, goal_direction, side);
    if (angle <= steer_threshold(c.yaw_deg(), 20, 10)) {
        o.move_mode = MOVE_FOLLOW;
        return;
    }
    steer_yaw(c, angle, side, steer_cap, steer_divisor);
    // Turning hard costs speed, more in air than in space.
    vec3d brake;
    // At dt 0.1 this takes 3.5 percent of the velocity over a surface and 1.5 percent elsewhere.
    vec3d_sub(o.vel, o.vel, vec3d_scale(brake, o.vel, c.dt * (c.surface ? steer_brake_surface : steer_brake_space)));
    if (!c.flyer || !c.behind)
        return;
    // A goal behind and well off in pitch may be reached sooner by pitching over, so yaw alignment
    // can hand over to it from here.
    int pitch_side = 0;
    if (steer_pitch_angle(c, pitch_side) <= steer_pitch_behind)
        return;
    // Landing objects, the close-air type and a shuttle not leaving a planet stay with yaw. For
    // the close-air type steer_pitch_align would only switch straight back.
    const int16_t type = c.type.type;
    if (c.surface && steer_upside_down(c))
        o.move_mode = MOVE_FOLLOW;
    else if (o.ai_state != AI_STATE_LAND && type != steer_type_close_air &&
             (type != steer_type_shuttle || o.ai_state == AI_STATE_LEAVE_PLANET))
        o.move_mode = MOVE_PITCH_ALIGN;
}

void steer_avoid_collision(steer_context& c)
{
    dynamic& o = c.object;
    // level_up gets milliseconds: dt 0.05 gives 50.
    o.level_up(static_cast<int>(c.dt * 1000.0f));
    int side = 0;
    // The turn follows avoid_dir, not the goal. Once the nose is near it, the mode settles on
    // MOVE_AVOID_COLLISION, which keeps running this handler and turns again if the direction
    // drifts.
    const int angle = steer_yaw_angle(c, o.avoid_dir, side);
    if (angle > steer_threshold(c.yaw_deg(), 20, 8))
        steer_yaw(c, angle, side, steer_cap, steer_divisor);
    else
        o.move_mode = MOVE_AVOID_COLLISION;
}

}  // namespace

void dynamic::steer(float dt)
{
    const ::objdef* const type = type_record();
    if (type == nullptr)
        return;
    // Must come before the switch, since it can change move_mode.
    if (move_mode == MOVE_AVOID_FOLLOW)
        steer_avoid_path(*this);
    const vec3d nose = steer_axis(orient, 0);
    int side = 0;
    const int angle = vec3d_turn_angle(nose, goal_direction, steer_axis(orient, 2), side);
    steer_context c{*this,
                    *type,
                    dt,
                    region != nullptr && region->surface_kind != 0,
                    (type->flags & OBJDEF_FLAG_FLIES) != 0,
                    vec3d_dot_negative(goal_direction, nose)};
    switch (move_mode) {
    case MOVE_FOLLOW:
    case MOVE_AVOID_FOLLOW:
        steer_follow(c, angle);
        break;
    case MOVE_PITCH_ALIGN:
        steer_pitch_align(c);
        break;
    case MOVE_ROLL_ALIGN:
        steer_roll_align(c);
        break;
    case MOVE_YAW_ALIGN:
        steer_yaw_align(c);
        break;
    case MOVE_AVOID_COLLISION:
    case MOVE_AVOID_COLLISION_TURN:
        steer_avoid_collision(c);
        break;
    // Other modes leave the attitude as it is.
    default:
        break;
    }
}
