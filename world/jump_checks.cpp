#include "world/jump_checks.h"

#include <algorithm>
#include <cstdint>

#include "core/region_table.h"
#include "objects/dynamic.h"
#include "ship/gamer.h"
#include "ship/jump_readiness.h"
#include "world/anomalies.h"
#include "world/group_members.h"
#include "world/random_directions.h"

namespace {

// Goals of ordinary size leave the jumper this many of their radii short, counting at most
// jump_checks_radius_cap of it.
constexpr int jump_checks_goal_radii = 5;
constexpr int jump_checks_radius_cap = 20000;
constexpr float jump_checks_entry_radii = 5.0f;
constexpr int jump_checks_scatter_steps = 20;

// Where the goal stands: a live object at its position, a scene member where its group puts it.
vec3d jump_checks_place_of(const dynamic& goal)
{
    if ((goal.flags & DYN_FLAG_LIVE) == 0)
        return goal.group_member != nullptr ? group_member_position(*goal.group_member) : goal.orient.origin;
    // A craft jumping after a jumping craft aims at where that one comes out.
    if (goal.anomaly != nullptr && goal.anomaly->state != ANOMALY_NEW)
        return goal.anomaly->exit;
    return goal.pos;
}

int jump_checks_goal_radius(dynamic* obj)
{
    const dynamic* const goal = obj->get_goal();
    return goal != nullptr ? static_cast<int>(goal->radius) : 0;
}

float jump_checks_distance(const vec3d& a, const vec3d& b)
{
    vec3d between;
    return vec3d_length(vec3d_sub(between, a, b));
}

// The capital ship's fuel for a jump; false, and nothing taken, when it cannot pay.
bool jump_checks_pay(const dynamic* ship)
{
    const int cost = cc_jump_ready(ship) ? JUMP_READY_COST : cc_jump_cost();
    if (cost <= 0 || gamer == nullptr || gamer->itemCount(JUMP_FUEL_ITEM) < cost)
        return false;
    gamer->addItems(JUMP_FUEL_ITEM, -cost);
    return true;
}

}  // namespace

bool jump_geometry(dynamic* obj, vec3d& pos, vec3d& goal, vec3d& dir)
{
    pos = obj->pos;
    const dynamic* const target = obj->get_goal();
    if (target == nullptr || target == obj)
        return false;
    goal = jump_checks_place_of(*target);
    vec3d between;
    vec3d_sub(between, goal, pos);
    if (vec3d_length(between) == 0.0f)
        return false;
    vec3d_normalize(dir, between);
    return true;
}

vec3d jump_entry_point(const dynamic* obj, const vec3d& pos, const vec3d& dir)
{
    vec3d ahead;
    vec3d_scale(ahead, dir, obj->radius * jump_checks_entry_radii);
    vec3d entry;
    return vec3d_add(entry, pos, ahead);
}

vec3d jump_exit_point(dynamic* obj, const vec3d& goal, const vec3d& dir)
{
    const int radius = jump_checks_goal_radius(obj);
    vec3d short_of;
    vec3d exit;
    if (radius > JUMP_HUGE_GOAL_RADIUS) {
        vec3d_scale(short_of, dir, static_cast<float>(radius) + JUMP_MIN_GAIN);
        return vec3d_sub(exit, goal, short_of);
    }
    const int distance = std::min(radius, jump_checks_radius_cap) * jump_checks_goal_radii;
    vec3d_scale(short_of, dir, static_cast<float>(distance));
    vec3d_sub(exit, goal, short_of);
    vec3d_add_assign(exit, random_offset(obj->radius, 2.0f * obj->radius, jump_checks_scatter_steps));
    return exit;
}

bool jump_check(dynamic* obj)
{
    if ((obj->region != nullptr && obj->region->surface_kind != 0) || obj->support != nullptr)
        return false;
    vec3d pos;
    vec3d goal;
    vec3d dir;
    if (!jump_geometry(obj, pos, goal, dir))
        return false;
    const vec3d exit = jump_exit_point(obj, goal, dir);
    if (jump_checks_distance(pos, goal) - jump_checks_distance(exit, goal) <= JUMP_MIN_GAIN)
        return false;
    return !obj->is_command_craft() || jump_checks_pay(obj);
}
