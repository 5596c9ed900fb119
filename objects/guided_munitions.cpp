#include "objects/guided_munitions.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "core/diagnostics.h"
#include "core/object_types.h"
#include "core/random.h"
#include "core/region_table.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "objects/object_names.h"
#include "terrain/ground_probe.h"

float nearest_contact_distance = 0.0f;
vec3d nearest_contact_pos;
uint8_t crash_violation_pending = 0;

namespace {

// How near a planet's object an orbital strike starts its fall, beyond the two radii.
constexpr double guided_drop_reach = 50000.0;
// Lead in seconds of target motion: none close in, behind the target at middle range, ahead of
// it far out.
constexpr float guided_lead_most = 2.0f;
constexpr float guided_lead_least = -1.5f;
// A target's disruptor answers only a munition that has flown this long.
constexpr int32_t guided_emd_after_ms = 10000;
constexpr uint8_t guided_autopilot_on = 0x2;
// A quarter turn a second, in binary-angle units per millisecond (x 0.001).
constexpr double guided_behind_turn = 90.0 * 11930464.0;

float guided_lead(float range)
{
    float k = 0.0f;
    if (range > 1000.0f)
        k = (range - 1000.0f) * 0.001f;
    else if (range > 500.0f)
        k = -(range - 500.0f) * 0.001f;
    return std::clamp(k, guided_lead_least, guided_lead_most);
}

bool guided_on_surface(const dynamic& munition)
{
    return munition.region != nullptr && munition.region->surface_kind != 0;
}

bool guided_hits_ground(const dynamic& munition)
{
    return guided_on_surface(munition) && munition.order != ORDER_OTS_TARGET_LOCK &&
           pte_height_at(motion_vec_a) > motion_vec_a.z;
}

bool guided_reached_planet(dynamic& munition)
{
    dynamic* const goal = munition.get_goal();
    if (goal == nullptr || !goal->is_planet_item())
        return false;
    vec3d at;
    vec3d offset;
    munition.goal_position(at, false);
    const double reach = goal->radius + guided_drop_reach + munition.radius;
    return vec3d_shorter_than(vec3d_sub(offset, at, motion_vec_a), static_cast<float>(reach));
}

// The velocity swings toward the nose, so the munition flies where it points.
void guided_align_velocity(dynamic& munition)
{
    munition.speed = vec3d_length(munition.vel);
    if (munition.speed <= 0.5f)
        return;
    vec3d nose;
    vec3d direction;
    frame3d_get_column(nose, munition.orient, 0);
    vec3d_normalize(direction, munition.vel);
    munition.turn_axis_toward(1, direction, nose, 2000.0f, 0x4000, false, &munition.vel);
}

// The nearest homing munition of the frame is what the radar beeps for; the cockpit counts the
// threat and shows its kind.
void guided_report_threat(const dynamic& munition, float range)
{
    dynamic* const player = munition.target;
    if (player->region == munition.region && range < nearest_contact_distance) {
        nearest_contact_distance = range;
        nearest_contact_pos = motion_vec_a;
    }
    craft_control* const control = craft_control_of(player);
    if (control == nullptr)
        return;
    ++control->warn_c;
    ++control->warn_fire;
    const int subtype = munition.motion_def->subtype;
    if (subtype >= 1 && subtype <= 4)
        control->warn_e = 1;
    else if ((subtype >= 5 && subtype <= 9) || subtype == 11)
        control->warn_d = 1;
}

bool guided_flown_by_hand(dynamic* target)
{
    const craft_control* const control = craft_control_of(target);
    return target == player_craft && control != nullptr && (control->autopilot & guided_autopilot_on) == 0;
}

// A target with a working disruptor may switch on its countermeasures against a munition that
// is not yet at its longest lead, and dodge it.
void guided_disruptor_reaction(const dynamic& munition, dynamic* target, float lead)
{
    if (!target->primary_weapon_ready() || lead >= guided_lead_most ||
        munition.life_ms >= munition.motion_def->life_ms - guided_emd_after_ms || munition.grace_ms != 0 ||
        (target->coll_flags & COLL_COUNTERMEASURES) != 0 || target->shield == 0 || game_rand() % 10 != 0)
        return;
    if (guided_flown_by_hand(target))
        return;
    target->coll_flags |= COLL_COUNTERMEASURES;
    if (debug_log != nullptr && debug_level >= 2)
        std::fprintf(debug_log, "%s EMD enabled\n", object_display_name(target));
    dynamic::start_jink(target);
}

vec3d guided_steering_direction(const dynamic& munition, float range)
{
    vec3d aim = motion_vec_b;
    dynamic* const target = munition.target;
    if (target != nullptr && (target->flags & DYN_FLAG_LIVE) != 0) {
        const float lead = guided_lead(range);
        vec3d ahead;
        vec3d_add_assign(aim, vec3d_scale(ahead, target->vel, lead));
        guided_disruptor_reaction(munition, target, lead);
    }
    vec3d direction;
    return vec3d_normalize(direction, vec3d_sub(direction, aim, motion_vec_a));
}

struct guided_thrust {
    bool accelerate = false;
    bool cruise = false;
};

guided_thrust guided_turn(dynamic& munition, const vec3d& direction, float range, float near, int ms)
{
    guided_thrust thrust;
    vec3d nose;
    vec3d to_goal;
    frame3d_get_column(nose, munition.orient, 0);
    if (vec3d_dot(vec3d_sub(to_goal, motion_vec_c, motion_vec_a), nose) >= 0.0f) {
        const int turned = munition.turn_axis_toward(1, direction, nose, (1.0f - near) * 1250.0f + 750.0f, 0x8000,
                                                     false, nullptr);
        if (turned < 175) {
            thrust.accelerate = range > 50.0f;
            thrust.cruise = range > 10.0f;
        }
        if (turned > 300)
            thrust.cruise = true;
        munition.move_mode = MOVE_FOLLOW;
        return thrust;
    }
    thrust.cruise = true;
    // Far from a goal behind it, the munition swings round rather than slow to a stop.
    if (range > 2000.0f)
        frame3d_rotate_y(munition.orient, static_cast<uint32_t>(static_cast<int64_t>(ms * guided_behind_turn * 0.001)));
    return thrust;
}

// The forward-speed change for the next step, from the current speed (|vel|) toward a speed
// between the type's cruise and top speeds when accelerating, else between its least and cruise
// speeds when cruising. Each step closes at most the whole gap: measured from another request, or
// stepping past the wanted speed, the speed would swing wider every frame.
void guided_speed_request(dynamic& munition, const guided_thrust& thrust, float near, int ms)
{
    const ::objdef& type = *munition.motion_def;
    if (!thrust.accelerate && !thrust.cruise) {
        munition.speed = 0.0f;
        return;
    }
    const float wanted = thrust.accelerate
        ? static_cast<float>(type.vmax - type.vcruise) * near + static_cast<float>(type.vcruise)
        : static_cast<float>(type.vcruise - type.vmin) * near + static_cast<float>(type.vmin);
    const float rate = std::clamp(type.accel * static_cast<float>(ms) * 0.001f, 0.0f, 1.0f);
    munition.speed = (wanted - munition.speed) * rate;
}

// A push along a nose the velocity has not yet turned to can still lengthen it: the top speed
// bounds it.
void guided_limit_speed(dynamic& munition)
{
    const float top = static_cast<float>(munition.motion_def->vmax);
    const float length = vec3d_length(munition.vel);
    if (top > 0.0f && length > top)
        vec3d_scale(munition.vel, munition.vel, top / length);
}

}  // namespace

void dynamic::guided_flight(int ms)
{
    if (region != nullptr)
        region->flags |= REGION_MUNITION_FLIES;
    const bool falling = order == ORDER_OTS_TARGET_LOCK;
    if (!falling) {
        vec3d push;
        frame3d_get_column(push, orient, 0);
        vec3d_add_assign(vel, vec3d_scale(push, push, speed));
        guided_limit_speed(*this);
        vec3d_add_assign(motion_vec_a, vec3d_scale(push, vel, static_cast<float>(ms * 0.001)));
    }
    if (guided_hits_ground(*this)) {
        if (status == STATUS_ACTIVE)
            kill(nullptr, false, "Ground Impact");
        return;
    }
    if (status != STATUS_ACTIVE) {
        speed = 0.0f;
        commit_position();
        return;
    }
    if (order == ORDER_ENTER_ATMOSPHERE) {
        effects_start();
        if (guided_reached_planet(*this))
            orbital_drop(*this);
    }
    guided_align_velocity(*this);
    if (target == nullptr && order != ORDER_OTS_TARGET_LOCK) {
        speed = 0.0f;
        commit_position();
        return;
    }

    if (order == ORDER_OTS_TARGET_LOCK)
        ots_descent(ms);
    else
        goal_position(motion_vec_c, true);
    motion_vec_b = motion_vec_c;
    steer_requested = true;
    vec3d offset;
    goal_range = vec3d_length(vec3d_sub(offset, motion_vec_b, motion_vec_a));
    if (target != nullptr && target == player_craft)
        guided_report_threat(*this, goal_range);

    const vec3d direction = guided_steering_direction(*this, goal_range);
    const float near = std::min(goal_range / 1000.0f, 1.0f);
    guided_speed_request(*this, guided_turn(*this, direction, goal_range, near, ms), near, ms);
    commit_position();
}
