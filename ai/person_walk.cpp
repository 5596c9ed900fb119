// The on-foot movement the tactical step of persons asks for.
#include <cmath>

#include "objects/dynamic.h"
#include "objects/motion_scratch.h"

namespace {

// Normal walking pace in m/s, scaled by the person's speed factor.
constexpr double person_walk_pace = 2.0;
// Closer than this to the point walked for the person stands.
constexpr double person_walk_arrived = 1.0;

}  // namespace

// TODO(stand-in): the gaits, stances and walk animations are not built yet; the person walks at
// one pace straight for the goal (its position, or motion_vec_b without one) and stands once there.
void dynamic::fp_walk_toward(dynamic* goal, float dt)
{
    (void)dt;
    const vec3d to = goal != nullptr && goal != this ? goal->pos : motion_vec_b;
    vec3d along{to.x - pos.x, to.y - pos.y, 0.0};
    const double distance = std::sqrt(along.x * along.x + along.y * along.y);
    speed = 0.0f;
    if (distance < person_walk_arrived) {
        fp_stop();
        return;
    }
    const double pace = person_walk_pace * fp_speed_factor();
    vel.x = along.x / distance * pace;
    vel.y = along.y / distance * pace;
}

// TODO(stand-in): the turn rates of persons are not built yet; the person faces motion_vec_b at
// once, standing upright.
void dynamic::fp_turn_toward_goal(float dt)
{
    (void)dt;
    const double dx = motion_vec_b.x - pos.x;
    const double dy = motion_vec_b.y - pos.y;
    const double distance = std::sqrt(dx * dx + dy * dy);
    if (distance < 1e-6)
        return;
    const double nx = dx / distance;
    const double ny = dy / distance;
    frame3d_set_column(orient, 0, nx, ny, 0.0);
    frame3d_set_column(orient, 1, -ny, nx, 0.0);
    frame3d_set_column(orient, 2, 0.0, 0.0, 1.0);
}

// TODO(stand-in): the aim ray from the weapon's muzzle is not built yet; the person's aim point
// is the target's position, and nothing is hit without a target.
dynamic* dynamic::fp_pick_aim()
{
    if (target == nullptr)
        return nullptr;
    aim_point = target->pos;
    return target;
}
