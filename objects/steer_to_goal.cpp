/*
 * Turns a moving object for one frame, either toward its goal or round the body it orbits.
 * steer_to_goal takes the object's position from motion_vec_a and the goal point from
 * motion_vec_b, so both must be set before the call. Ordinary modes pass the goal direction on to
 * steer, while the fixed orbit moves motion_vec_a itself.
 */
#include <cstdint>

#include "core/object_types.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "world/world_tick.h"

namespace {

// Ships keep to the water and turn by their own rules.
constexpr int16_t steer_goal_type_naval = 17;
constexpr int16_t steer_goal_type_naval_b = 32;
// The transition phase in which the player's craft flies itself again.
constexpr uint32_t steer_goal_free_transit = 5;

bool steer_goal_mode_at_sea(uint8_t mode)
{
    return mode == MOVE_BEACHED || (mode >= MOVE_FLOATING && mode <= MOVE_ON_SEABED);
}

bool steer_goal_may_turn(const dynamic& o)
{
    // A null type is refused here, which lets steer_goal_fixed_orbit read type_record() unchecked.
    const ::objdef* const type = o.type_record();
    if (o.status != STATUS_ACTIVE || type == nullptr || type->type == steer_goal_type_naval ||
        type->type == steer_goal_type_naval_b || steer_goal_mode_at_sea(o.move_mode))
        return false;
    return &o != player_craft || transit_state == 0 || transit_state == steer_goal_free_transit;
}

// A 16-bit angle as a binary angle; negative angles wrap, as they should.
uint32_t steer_goal_wide_angle(int32_t angle16)
{
    // -16384 gives 0xC0000000, the same turn as 49152.
    return static_cast<uint32_t>(angle16) << 16;
}

void steer_goal_fixed_orbit(dynamic& o, float dt)
{
    vec3d to_body;
    vec3d_sub(to_body, o.orbit_body->pos, motion_vec_a);
    const float distance = vec3d_length(to_body);
    vec3d_normalize(to_body, to_body);
    vec3d nose;
    vec3d_cross(nose, world_up, to_body);
    frame3d_set_column(o.orient, 0, nose.x, nose.y, nose.z);
    frame3d_set_column(o.orient, 1, world_up.x, world_up.y, world_up.z);
    frame3d_set_column(o.orient, 2, to_body.x, to_body.y, to_body.z);

    const vec3d old = motion_vec_a;
    vec3d step;
    // The gap to the orbit radius closes in proportion to its size: at distance 1200, radius 1000
    // and dt 0.1 the object moves 20 toward the body. Inside the radius the step points outward.
    vec3d_add_assign(motion_vec_a, vec3d_scale(step, to_body, (distance - static_cast<float>(o.orbit_radius)) * dt));
    vec3d_add_assign(motion_vec_a, vec3d_scale(step, nose, o.speed * dt));
    vec3d_divide(o.vel, vec3d_sub(step, motion_vec_a, old), dt);

    // Tilt and spin follow the move and the frame is rebuilt on each call, so they change the
    // attitude but not the path. The spin angle must therefore be kept in spin_phase.
    frame3d_rotate_x(o.orient, steer_goal_wide_angle(o.orbit_tilt[0]));
    frame3d_rotate_y(o.orient, steer_goal_wide_angle(o.orbit_tilt[1]));
    void (*const spin_turns[3])(frame3d&, uint32_t) = {frame3d_rotate_x, frame3d_rotate_y, frame3d_rotate_z};
    for (int i = 0; i < 3; ++i) {
        const int32_t spin = o.type_record()->spin[i];
        if (spin == 0)
            continue;
        const auto advance = static_cast<int32_t>(static_cast<float>(spin) * dt * 10.0f);
        o.spin_phase[i] = static_cast<int32_t>(static_cast<uint32_t>(o.spin_phase[i]) + static_cast<uint32_t>(advance));
        spin_turns[i](o.orient, steer_goal_wide_angle(o.spin_phase[i]));
    }
    o.coll_flags &= static_cast<uint8_t>(~COLL_TOWED);
}

}  // namespace

void dynamic::steer_to_goal(float dt)
{
    if (!steer_goal_may_turn(*this))
        return;
    if (move_mode != MOVE_FIXED_ORBIT) {
        vec3d_normalize(goal_direction, vec3d_sub(goal_direction, motion_vec_b, motion_vec_a));
        steer(dt);
        return;
    }
    if (orbit_body == nullptr) {
        // The mode is set after hold(), so it ends as MOVE_NONE whatever hold() leaves there.
        hold();
        move_mode = MOVE_NONE;
        return;
    }
    steer_goal_fixed_orbit(*this, dt);
}
