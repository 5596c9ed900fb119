// Walking of persons the player does not control: gait, walking speed and velocity toward the
// goal point the tactical step leaves in motion_vec_b.
#include "ai/person_walk_steps.h"

#include <cmath>

#include "ai/item_manager.h"
#include "ai/person_gait.h"
#include "core/object_types.h"
#include "core/random.h"
#include "core/region_table.h"
#include "model/dv_model.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"

namespace {

enum class walk_gait { stop, step, walk, run };

// The defaults overlap: stopping at 3.0 wins over stepping from 2.5, so single steps happen from
// 3.0 up to 9.0.
struct walk_plan {
    float speed = 0.0f;
    walk_gait gait = walk_gait::walk;
    uint8_t step_code = 0;
    float stop_radius = 3.0f;
    float slow_radius = 2.5f;
    float far_radius = 9.0f;
    bool to_spot = false;
};

constexpr float walk_goal_speed = 4.0f;
constexpr float walk_avoid_speed = 1.28f;
constexpr float walk_far_range = 20.0f;
constexpr float walk_run_speed = 8.0f;
constexpr float walk_swim_speed = 3.0f;
constexpr float walk_standing = 0.1f;
constexpr float walk_step_speed = 1.0f;
constexpr float walk_fly_goal = 250.0f;
constexpr float walk_fly_speed = 128.0f;
constexpr int walk_arrival_gesture = 16;
constexpr uint8_t walk_code_standing = 255;
constexpr uint8_t walk_code_left = 1;
constexpr uint8_t walk_code_back = 2;
constexpr uint8_t walk_code_right = 3;

// Only regions with a surface can make a person fall; elsewhere lacking support means nothing.
bool walk_falling(const dynamic& p)
{
    const bool surface = p.region != nullptr && p.region->surface_kind != 0;
    return surface && p.support == nullptr && p.on_ground == 0 && p.move_mode != MOVE_SUNK && !p.is_afloat();
}

// The goal point in the person's axes, from the frame's start point.
vec3d walk_goal_local(const dynamic& p)
{
    vec3d to;
    vec3d_sub(to, motion_vec_b, motion_vec_a);
    vec3d local;
    return frame3d_unrotate(local, p.orient, to);
}

// Needs a goal_object. The goal is an offset in that object's axes, so the point follows the
// platform as it moves and turns. The smaller radii let the person come within 0.5 of it.
void walk_to_spot(dynamic& p, walk_plan& plan)
{
    vec3d offset;
    frame3d_rotate(offset, p.goal_object->orient, p.goal);
    vec3d_add(motion_vec_b, p.goal_object->pos, offset);
    vec3d to;
    p.goal_range = static_cast<float>(vec3d_length(vec3d_sub(to, motion_vec_b, p.pos)));
    plan.stop_radius = 0.5f;
    plan.slow_radius = 1.0f;
    plan.far_radius = 2.5f;
    plan.to_spot = true;
}

// Steps 2-4: the row of the walking table and the reference object.
const dynamic* walk_reference(dynamic& p, walk_plan& plan)
{
    // The leader counts only without a goal object or transport delay. A null result later passes
    // for a standing reference, which is what permits single steps near a platform spot.
    const dynamic* reference = p.leader;
    if (p.goal_object != nullptr || p.transport_delay != 0) {
        reference = nullptr;
        plan.speed = walk_goal_speed;
        if (p.goal_object != nullptr && p.goal_object->status == STATUS_ACTIVE) {
            reference = p.goal_object;
            if (p.goal_object->is_supply_platform() && p.goal_spot_index >= 0) {
                walk_to_spot(p, plan);
                reference = nullptr;
            }
        }
    }
    // Comes last so that the slow avoiding speed replaces any speed chosen above.
    if (p.move_mode == MOVE_AVOID_FOLLOW) {
        plan.speed = walk_avoid_speed;
        reference = nullptr;
    }
    return reference;
}

// Matches the speed of the person followed: one moving at 2.0 gives a walk at 2.0, one at 8.0 a
// run. A standing one leaves the planned speed alone.
void walk_follow_reference(const dynamic& p, const dynamic* reference, walk_plan& plan)
{
    if (reference == nullptr || !reference->is_person())
        return;
    const float speed = reference->speed;
    if (speed >= (p.is_afloat() ? walk_swim_speed : walk_run_speed))
        plan.gait = walk_gait::run;
    if (speed != 0.0f)
        plan.speed = speed;
}

void walk_far_goal(const dynamic& p, walk_plan& plan)
{
    if (p.goal_range < walk_far_range)
        return;
    if (p.move_mode == MOVE_AVOID_FOLLOW) {
        const vec3d local = walk_goal_local(p);
        // On an avoid path the person runs only when the point lies within about 18 degrees of
        // straight ahead. A local (30,9) gives 27 against 30 and runs; (30,11) gives 33 and keeps
        // the slow speed.
        if (3.0 * std::fabs(local.y) > local.x)
            return;
    }
    plan.speed = p.is_afloat() ? walk_swim_speed : walk_run_speed;
    plan.gait = walk_gait::run;
}

// Near a standing reference: one step toward the goal in the direction that dominates. False
// when the person stops first.
void walk_step_toward(const dynamic& p, walk_plan& plan)
{
    const vec3d local = walk_goal_local(p);
    // Codes are 0 ahead, 1 left, 2 back and 3 right. A local (2,-5) gives 1; equal parts choose
    // ahead or back.
    uint8_t code = local.x >= 0.0 ? 0 : walk_code_back;
    if (std::fabs(local.y) > std::fabs(local.x))
        code = local.y < 0.0 ? walk_code_left : walk_code_right;
    // A step in another direction than the current one is not started directly: the plan becomes a
    // stop.
    if (p.fp_move_state == walk_code_standing || p.fp_move_state == code) {
        plan.speed = walk_step_speed;
        plan.gait = walk_gait::step;
        plan.step_code = code;
    } else {
        plan.speed = 0.0f;
        plan.gait = walk_gait::stop;
    }
}

void walk_arrive(dynamic& p, walk_plan& plan)
{
    if (plan.to_spot) {
        // The goal point moves from the approach offset to the goal_spot offset, both in the
        // platform's axes. The gesture starts only when no gesture or action is under way, so it
        // is not restarted on each call.
        vec3d offset;
        frame3d_rotate(offset, p.goal_object->orient, p.goal_spot);
        vec3d_add(motion_vec_b, p.goal_object->pos, offset);
        if (p.fp_gesture_ms == 0 && p.fp_action == 0)
            p.fp_gesture(walk_arrival_gesture, 0);
    }
    plan.speed = 0.0f;
    plan.gait = walk_gait::stop;
}

// Later rules override earlier ones: reference speed, far goal, single step, arrival, then flight.
// Changing their order changes which one wins.
walk_plan walk_choose(dynamic& p)
{
    // Measured here: some callers leave the goal point without its range.
    vec3d to;
    p.goal_range = static_cast<float>(vec3d_length(vec3d_sub(to, motion_vec_b, motion_vec_a)));
    walk_plan plan;
    const dynamic* const reference = walk_reference(p, plan);
    walk_follow_reference(p, reference, plan);
    walk_far_goal(p, plan);
    const bool reference_standing = reference == nullptr || reference->speed < walk_standing;
    // Both bounds are exclusive. For a platform spot this is 1.0 to 2.5, so between 0.5 and 1.0
    // the person keeps the planned walk.
    if (reference_standing && p.goal_range > plan.slow_radius && p.goal_range < plan.far_radius)
        walk_step_toward(p, plan);
    if (p.goal_range < plan.stop_radius)
        walk_arrive(p, plan);
    // The object's arrive_range brings flying forward: with 50, a goal 200 away already reaches
    // the limit of 250.
    const float extra = p.objdef != nullptr ? p.objdef->arrive_range : 0.0f;
    if (p.fp_flying != 0 && !p.is_afloat() && p.goal_range + extra >= walk_fly_goal) {
        plan.speed = walk_fly_speed;
        plan.gait = walk_gait::run;
    }
    return plan;
}

// Step 9: false while the gait hold keeps the gait.
bool walk_change_gait(dynamic& p, walk_plan plan)
{
    const bool stopped = p.items->motion() == GAIT_STOP;
    // The item manager has stopped although the stored speed matches the plan. Clearing it makes
    // the comparison below fail, so the gait starts again.
    if (p.walk_speed == plan.speed && stopped)
        p.walk_speed = 0.0f;
    if (plan.speed == 0.0f && !stopped) {
        // Any nonzero value serves: it makes the stored speed differ from the planned 0, so the
        // stop branch runs even if walk_speed was already 0.
        p.walk_speed = 1.0f;
        plan.gait = walk_gait::stop;
    }
    if (p.walk_speed == plan.speed)
        return true;
    int anim = -1;
    if (plan.gait == walk_gait::stop) {
        p.fp_move_state = 0;
        anim = fp_gait_stop(p, p.fp_state_text);
        p.walk_speed = 0.0f;
    } else {
        // The hold delays only starting or changing a moving gait; stopping is never delayed.
        if (p.fp_timer_a > 0)
            return false;
        p.fp_move_state = plan.gait == walk_gait::step ? plan.step_code : 0;
        anim = plan.gait == walk_gait::run ? fp_gait_run(p, p.fp_state_text) : fp_gait_walk(p, p.fp_state_text);
    }
    // Stops renew the hold too, so a person who has just stopped cannot set off again until it
    // runs out.
    fp_walk_hold_gait(p);
    p.walk_speed = plan.speed;
    fp_walk_start_animation(p, anim);
    return true;
}

// Uses the motion the item manager is in, not the plan, so movement agrees with the gait. Axis 0
// is ahead and axis 1 to the right, hence the minus signs for left and back; any other motion
// clears the velocity.
void walk_velocity(dynamic& p)
{
    vec3d axis;
    switch (p.items->motion()) {
    case GAIT_WALK:
    case GAIT_RUN: vec3d_scale(p.vel, frame3d_get_column(axis, p.orient, 0), p.walk_speed); break;
    case GAIT_WALKLEFT: vec3d_scale(p.vel, frame3d_get_column(axis, p.orient, 1), -p.walk_speed); break;
    case GAIT_WALKRIGHT: vec3d_scale(p.vel, frame3d_get_column(axis, p.orient, 1), p.walk_speed); break;
    case GAIT_4:
    case GAIT_RUNBACK: vec3d_scale(p.vel, frame3d_get_column(axis, p.orient, 0), -p.walk_speed); break;
    default: vec3d_clear(p.vel); break;
    }
}

}  // namespace

void fp_walk_hold_gait(dynamic& p)
{
    p.fp_timer_a = 1000 + game_rand() % 1000;
}

void fp_walk_start_animation(dynamic& p, int anim)
{
    dvModel* const body = p.items != nullptr ? p.items->bodyModel() : nullptr;
    if (body == nullptr)
        return;
    body->setAnimation(anim >= 0 ? anim : body->findAnimation("None"), 1);
    body->setFrame(0);
}

void dynamic::fp_walk_toward(dynamic* goal, float dt)
{
    (void)goal;
    // The gait lives in the item manager: a person not yet equipped is equipped first.
    if (!fp_ensure_equipped(*this) || walk_falling(*this) || items->isBusy()) {
        fp_stop();
        return;
    }
    // While jumping or diving prone the person may still turn to the goal but does not walk.
    const int stance = items->stance();
    if (stance == STANCE_JUMP || stance == STANCE_PRONEDIVE) {
        fp_turn_toward_goal(dt);
        fp_stop();
        return;
    }
    speed = 0.0f;
    // The plan is always made, even under a gait hold, so goal_range and motion_vec_b are updated
    // either way.
    if (walk_change_gait(*this, walk_choose(*this)))
        walk_velocity(*this);
}
