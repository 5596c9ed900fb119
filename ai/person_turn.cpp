// Turning and aiming of persons the player does not control, and the aim ray of any person.
#include <algorithm>
#include <cmath>

#include "ai/aim_ray.h"
#include "ai/first_person_view.h"
#include "ai/item_manager.h"
#include "ai/person_figure.h"
#include "model/dv_model.h"
#include "model/model_tag.h"
#include "objects/craft_control.h"
#include "objects/dynamic.h"
#include "objects/model_tags.h"
#include "objects/motion_scratch.h"
#include "objects/turn_rates.h"
#include "world/transit_state.h"

namespace {

// Counted in the units of turn_half_round. Taking 2048 as half a circle, 20 is about 1.8 degrees.
constexpr int turn_avoid_done = 20;
constexpr float turn_cap = 75.0f;
constexpr int turn_divisor = 2;
constexpr int turn_half_round = 2048;
constexpr double turn_path_reach = 0.5;
constexpr float turn_aim_gain = 50.0f;
constexpr float turn_aim_lowest = -1.0f;
constexpr float turn_aim_highest = 2.0f;
constexpr double turn_aim_cone = 0.5;
constexpr uint32_t turn_transit_done = 5;
constexpr double aim_ray_space = 1000000.0;
constexpr double aim_ray_surface = 10000.0;

// Reads objdef without a check, so callers must have passed turn_allowed first. The orientation is
// changed in place, and an angle measured before this call no longer holds after it.
void turn_yaw(dynamic& p, int angle, int side, float dt)
{
    frame3d_rotate_z(p.orient,
                     steer_rate_angle(p.turn_rate_step(angle, side, p.yaw_rate, p.objdef->rates[0], dt, turn_cap, turn_divisor)));
}

// How far a direction lies left or right of the nose, about the up axis.
int turn_yaw_angle(const dynamic& p, const vec3d& direction, int& side)
{
    // Up crossed with the direction drops its vertical part and lands on axis 1 when the direction
    // is straight ahead: in an unturned frame (0,0,1) x (1,0,0) = (0,1,0), so the angle is zero.
    const vec3d up = steer_axis(p.orient, 2);
    vec3d v;
    return steer_angle(vec3d_cross(v, up, direction), steer_axis(p.orient, 1), up, side);
}

// Follows the avoid path: its current point, or the next once within reach.
void turn_follow_path(dynamic& p)
{
    if (!p.is_avoiding())
        return;
    // A path that is missing or used up ends the avoiding. Only the path-following mode frees the
    // path here; other avoiding modes just go back to following.
    if (p.move_mode != MOVE_AVOID_FOLLOW || p.evade == nullptr || p.evade_index >= p.n_evade) {
        if (p.move_mode == MOVE_AVOID_FOLLOW)
            p.evade_path_free();
        p.move_mode = MOVE_FOLLOW;
        return;
    }
    const vec3d point = p.evade[p.evade_index].pos;
    // The point takes the person's own height, so the reach test below measures horizontal
    // distance only. The goal point is overwritten for the rest of the step.
    motion_vec_b = vec3d{point.x, point.y, motion_vec_a.z};
    vec3d to;
    if (vec3d_length(vec3d_sub(to, motion_vec_b, motion_vec_a)) >= turn_path_reach)
        return;
    // motion_vec_b still holds the point just reached, so the next one is steered at from the next
    // call on. With three points, reaching index 2 makes the index 3 and frees the path.
    if (++p.evade_index >= p.n_evade) {
        p.evade_path_free();
        p.move_mode = MOVE_FOLLOW;
    }
}

// Pitches the body until the nose is horizontal. The flattened nose crossed with the side axis
// gives the up axis exactly when the body is already level, which makes the angle zero.
void turn_level(dynamic& p, float dt)
{
    const vec3d nose = steer_axis(p.orient, 0);
    const vec3d level{nose.x, nose.y, 0.0};
    int side = 0;
    const vec3d lateral = steer_axis(p.orient, 1);
    vec3d v;
    const int angle = steer_angle(vec3d_cross(v, level, lateral), steer_axis(p.orient, 2), lateral, side);
    frame3d_rotate_y(p.orient,
                     steer_rate_angle(p.turn_rate_step(angle, side, p.pitch_rate, p.objdef->rates[2], dt, turn_cap, turn_divisor)));
}

// Points the weapon at the goal; returns the direction the body turns to.
vec3d turn_aim(dynamic& p, float dt)
{
    vec3d direction;
    vec3d_sub(direction, motion_vec_b, motion_vec_a);
    const dvModel* const weapon = p.fp_weapon_model();
    vec3d start;
    vec3d end;
    // Without a weapon or its gun tag there is nothing to aim, and the body turns along the line
    // between the two motion points.
    if (weapon == nullptr || !model_find_tag(weapon, start, end, TAG_GUN, weapon->worldMatrix))
        return direction;
    vec3d muzzle;
    // The tag points are in the body's axes, so they are rotated by the orientation before the
    // position is added. The direction is then measured from the muzzle, not from the body.
    vec3d_add(muzzle, p.pos, frame3d_rotate(muzzle, p.orient, start));
    vec3d_sub(direction, motion_vec_b, muzzle);
    vec3d aim_local;
    vec3d_sub(aim_local, end, start);
    vec3d aim;
    frame3d_rotate(aim, p.orient, aim_local);
    vec3d a;
    vec3d g;
    vec3d_normalize(a, aim);
    vec3d_normalize(g, direction);
    const double c = vec3d_dot(a, g);
    // Off the ground the whole body rolls instead of the hand moving. The angle is zero when the
    // goal lies on the up side of the body: in an unturned frame a goal at (0.8,0,0.6) crossed
    // with the nose gives (0,0.6,0), along axis 1.
    if (p.on_ground == 0) {
        int side = 0;
        const vec3d nose = steer_axis(p.orient, 0);
        vec3d v;
        const int angle = steer_angle(vec3d_cross(v, g, nose), steer_axis(p.orient, 1), nose, side);
        frame3d_rotate_x(p.orient, steer_rate_angle(p.turn_rate_step(angle, side, p.roll_rate, p.objdef->rates[1], dt,
                                                                      turn_cap, turn_divisor)));
        return direction;
    }
    // Beyond 60 degrees of error the hand keeps its angle until the body has turned closer. Inside
    // the cone a cosine of 0.9 already gives a change of 5, more than the whole range from -1 to
    // 2, so the clamp decides.
    if (c >= turn_aim_cone) {
        const float change = turn_aim_gain * static_cast<float>(1.0 - c);
        p.clearance = std::clamp(p.clearance + (g.z > a.z ? change : -change), turn_aim_lowest, turn_aim_highest);
    }
    dvModel* const child = fp_hand_model(p);
    if (child != nullptr)
        child->setRotation(dvVector(p.clearance, 0.0f, 0.0f));
    return direction;
}

// Also guarantees the objdef that the turning helpers read. The transit state holds back only the
// player's own person.
bool turn_allowed(const dynamic& p)
{
    if (p.status != STATUS_ACTIVE || p.move_mode == MOVE_BEACHED || p.objdef == nullptr)
        return false;
    return !p.is_player_person() || transit_state == 0 || transit_state == turn_transit_done;
}

}  // namespace

// Expects the start in motion_vec_a and the goal in motion_vec_b. A collision turn takes the whole
// call; otherwise the avoid path may replace the goal, the body levels when off the ground, and
// then it either swings round or aims and yaws.
void dynamic::fp_turn_toward_goal(float dt)
{
    if (!turn_allowed(*this))
        return;
    if (move_mode == MOVE_AVOID_COLLISION_TURN) {
        int side = 0;
        const int angle = steer_angle(avoid_dir, steer_axis(orient, 1), steer_axis(orient, 2), side);
        if (angle > turn_avoid_done)
            turn_yaw(*this, angle, side, dt);
        else
            move_mode = MOVE_AVOID_COLLISION;
        return;
    }
    // Must come before the goal direction is taken, since it may rewrite motion_vec_b.
    turn_follow_path(*this);
    vec3d to_goal;
    vec3d_sub(to_goal, motion_vec_b, motion_vec_a);
    const bool behind = vec3d_dot(to_goal, steer_axis(orient, 0)) < 0.0;
    if (on_ground == 0)
        turn_level(*this, dt);
    int side = 0;
    if (behind) {
        // Called only for the side. The turn asks for a full half round, and side 0 becomes 1 so
        // that a goal straight behind still gets a direction to turn in.
        turn_yaw_angle(*this, to_goal, side);
        turn_yaw(*this, turn_half_round, side != 0 ? side : 1, dt);
        return;
    }
    const vec3d direction = turn_aim(*this, dt);
    // Measured after aiming, because turn_aim may have rolled the body and changed its axes.
    const int angle = turn_yaw_angle(*this, direction, side);
    if (angle != 0)
        turn_yaw(*this, angle, side, dt);
}

dynamic* dynamic::fp_pick_aim()
{
    const float height = items != nullptr ? fp_speed_factor() : 1.0f;
    // Unarmed persons look from one unit ahead of the body, level along the nose: b minus a is
    // (1,0,0).
    vec3d a{1.0, 0.0, height};
    vec3d b{2.0, 0.0, height};
    const dvModel* const weapon = fp_weapon_model();
    // A weapon without a gun tag gives no ray, and aim_point keeps its earlier value.
    if (weapon != nullptr && !model_find_tag(weapon, a, b, TAG_GUN, weapon->worldMatrix))
        return nullptr;
    vec3d along;
    vec3d_sub(along, b, a);
    // The view rotations apply in the body's axes, so they must come before the turn into world
    // axes by orient below.
    if (craft_control* const control = craft_control_of(this))
        frame3d_rotate(along, control->view_frame, along);
    if (is_player_person() && items != nullptr && items->getWeapon() == 0)
        frame3d_rotate(along, fp_camera, along);
    vec3d start;
    vec3d_add(start, pos, frame3d_rotate(start, orient, a));
    vec3d direction;
    vec3d_normalize(direction, frame3d_rotate(direction, orient, along));
    const double length = fp_flying != 0 ? aim_ray_space : aim_ray_surface;
    dynamic* const hit = region != nullptr ? aim_ray_hit(*this, start, direction, length) : nullptr;
    // Anything hit that is not active and live counts as a miss, and aim_point then goes to the
    // far end of the ray, past that object.
    if (hit != nullptr && hit->status == STATUS_ACTIVE && (hit->flags & DYN_FLAG_LIVE) != 0) {
        aim_point = hit->pos;
        return hit;
    }
    vec3d reach;
    vec3d_add(aim_point, start, vec3d_scale(reach, direction, static_cast<float>(length)));
    return nullptr;
}
