#include "world/collision_pair.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "core/object_types.h"
#include "objects/dynamic.h"
#include "world/collision.h"
#include "world/collision_record.h"
#include "world/group_members.h"

namespace {

constexpr int16_t pair_type_rider = 40;
constexpr uint32_t pair_member_fixed = 0x20;
// A proximity mine reaches this much farther for live objects, and then the sphere decides.
constexpr float pair_mine_reach = 250.0f;
// The wide sphere reaches three times as far, the wide test four times.
constexpr float pair_wide_sphere_factor = 3.0f;
constexpr float pair_wide_factor = 4.0f;

bool pair_is_proximity_mine(const dynamic& object)
{
    const ::objdef* const type = object.type_record();
    return (object.flags & (DYN_FLAG_LIVE | DYN_FLAG_LIGHT)) != 0 && type != nullptr && type->type == OBJTYPE_MINE
        && type->turret_count == 0;
}

bool pair_mine_reaches(const dynamic& mine, const dynamic& other)
{
    return pair_is_proximity_mine(mine) && (other.flags & DYN_FLAG_LIVE) != 0 && mine.launcher != &other;
}

// How far apart the pair's paths may pass and still meet, before the mode's factor: both radii and
// what a proximity mine adds, doubled.
struct pair_reach {
    float reach;
    bool extended;  // a mine reaches farther: the sphere decides
};

pair_reach pair_reach_of(const dynamic& a, const dynamic& b)
{
    pair_reach r{a.radius + b.radius, false};
    for (const auto& [mine, other] : {std::pair<const dynamic&, const dynamic&>{a, b}, {b, a}}) {
        if (pair_mine_reaches(mine, other)) {
            r.reach += pair_mine_reach;
            r.extended = true;
        }
    }
    r.reach *= 2.0f;
    return r;
}

float pair_plain_reach(float a_radius, float b_radius)
{
    return (a_radius + b_radius) * 2.0f;
}

// Both ends of the other's path lie on one side of the box round the longer path, on some axis
// (compared in single precision). Every comparison is made, with no branch per axis: which axis
// parts two paths is a toss-up that a branch would mostly guess wrong.
bool pair_boxes_apart(const collision_path_bounds& a, const collision_path_bounds& b, float reach)
{
    const bool a_longer = a.length_sq >= b.length_sq;
    const collision_path_bounds& boxed = a_longer ? a : b;
    const collision_path_bounds& other = a_longer ? b : a;
    bool apart = false;
    for (int axis = 0; axis < 3; ++axis)
        apart = apart | (other.ends_high[axis] < boxed.low[axis] - reach)
            | (other.ends_low[axis] > boxed.high[axis] + reach);
    return apart;
}

bool pair_beyond_reach(const collision_path_bounds& a, const collision_path_bounds& b, float reach, bool wide)
{
    // The same products as the test forms, so that the largest bounds them all exactly.
    const float widest = wide ? reach * pair_wide_factor : reach;
    const float farthest = std::max({reach, reach * pair_wide_sphere_factor, widest});
    return pair_boxes_apart(a, b, farthest);
}

// The offset of a from b at their closest during the frame, both moving evenly.
vec3d pair_closest_offset(const dynamic& a, const dynamic& b)
{
    vec3d p0;
    vec3d_sub(p0, a.sweep_from, b.sweep_from);
    vec3d p1;
    vec3d_sub(p1, a.prev_pos, b.prev_pos);
    vec3d dv;
    vec3d_sub(dv, p1, p0);
    const double dd = dv.x * dv.x + dv.y * dv.y + dv.z * dv.z;
    const double s = -(dv.x * p0.x + dv.y * p0.y + dv.z * p0.z);
    if (dd == 0.0 || s <= 0.0)
        return p0;
    if (s >= dd)
        return p1;
    return vec3d{p0.x + dv.x * s / dd, p0.y + dv.y * s / dd, p0.z + dv.z * s / dd};
}

bool pair_model_test(dynamic& a, dynamic& b, bool box_mode)
{
    const bool both_live = (a.flags & DYN_FLAG_LIVE) != 0 && (b.flags & DYN_FLAG_LIVE) != 0;
    if (both_live && a.radius < b.radius)
        return object_sweep_hit(b, a, b.sweep_from, false, box_mode, 0.0f);
    return object_sweep_hit(a, b, a.sweep_from, false, box_mode, 0.0f);
}

}  // namespace

int16_t collision_type_code(const dynamic& object)
{
    const ::objdef* const type = object.type_record();
    return type != nullptr ? type->type : static_cast<int16_t>(-1);
}

collision_class collision_classify(const dynamic& object)
{
    collision_class c;
    const ::objdef* const type = object.type_record();
    if (type != nullptr) {
        c.type_code = type->type;
        c.munition = (type->flags & OBJDEF_FLAG_MUNITION) != 0;
        c.grenade = objdef_is_grenade(*type);
        c.person = objdef_is_person(*type);
        c.rider = type->type == pair_type_rider;
    }
    c.installation = object.is_live_installation();
    c.fixed = (object.group_member != nullptr && (object.group_member->flags & pair_member_fixed) != 0)
        || object.move_mode == MOVE_FIXED_ORBIT;
    return c;
}

bool collision_never_wide(const dynamic& object)
{
    const ::objdef* const type = object.type_record();
    return type != nullptr && (type->flags & OBJDEF_FLAG_MUNITION) != 0 && !objdef_is_grenade(*type);
}

float collision_mine_reach(const dynamic& object)
{
    return pair_is_proximity_mine(object) ? pair_mine_reach : 0.0f;
}

bool collision_walking(const dynamic& object)
{
    const uint8_t s = object.ai_state;
    return s == AI_STATE_WALK_AHEAD || s == AI_STATE_WALK_REV_BACK || s == AI_STATE_WALK_REV_LEFT
        || s == AI_STATE_WALK_REV_RIGHT;
}

collision_path collision_path_of(const dynamic& object)
{
    return collision_path{object.sweep_from, object.prev_pos, object.radius};
}

collision_path_bounds collision_bounds_of(const collision_path& path)
{
    collision_path_bounds b;
    vec3d d;
    vec3d_sub(d, path.to, path.from);
    b.length_sq = vec3d_dot(d, d);
    b.radius = path.radius;
    const double ends[2][3] = {{path.from.x, path.from.y, path.from.z}, {path.to.x, path.to.y, path.to.z}};
    for (int axis = 0; axis < 3; ++axis) {
        b.low[axis] = static_cast<float>(std::min(ends[0][axis], ends[1][axis]));
        b.high[axis] = static_cast<float>(std::max(ends[0][axis], ends[1][axis]));
        const auto e0 = static_cast<float>(ends[0][axis]);
        const auto e1 = static_cast<float>(ends[1][axis]);
        const bool number = !std::isnan(e0) && !std::isnan(e1);
        b.ends_low[axis] = number ? std::min(e0, e1) : std::numeric_limits<float>::quiet_NaN();
        b.ends_high[axis] = number ? std::max(e0, e1) : std::numeric_limits<float>::quiet_NaN();
    }
    return b;
}

bool collision_pair_beyond_reach(const dynamic& a, const dynamic& b, bool wide)
{
    return pair_beyond_reach(collision_bounds_of(collision_path_of(a)), collision_bounds_of(collision_path_of(b)),
                             pair_reach_of(a, b).reach, wide);
}

bool collision_bounds_beyond_reach(const collision_path_bounds& a, const collision_path_bounds& b, bool wide)
{
    return pair_beyond_reach(a, b, pair_plain_reach(a.radius, b.radius), wide);
}

float collision_narrow_reach(float a_radius, float b_radius)
{
    return pair_plain_reach(a_radius, b_radius) * pair_wide_sphere_factor;
}

bool collision_pair_hit(dynamic& a, dynamic& b, int mode, bool wide, bool box_mode)
{
    return collision_pair_hit(a, collision_bounds_of(collision_path_of(a)), b, collision_bounds_of(collision_path_of(b)),
                              mode, wide, box_mode);
}

bool collision_pair_hit(dynamic& a, const collision_path_bounds& a_bounds, dynamic& b,
                        const collision_path_bounds& b_bounds, int mode, bool wide, bool box_mode)
{
    collision_near = 0;
    const pair_reach r = pair_reach_of(a, b);
    float reach = r.reach;
    if (mode == COLLISION_MODE_WIDE_SPHERE)
        reach *= pair_wide_sphere_factor;
    if (wide)
        reach *= pair_wide_factor;
    if (pair_boxes_apart(a_bounds, b_bounds, reach))
        return false;
    const vec3d p = pair_closest_offset(a, b);
    // An object whose position went NaN has no place and touches nothing; NaN compares false, so
    // without this it would touch everything.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) || vec3d_longer_than(p, reach))
        return false;
    collision_near = 1;
    vec3d_sub(collision_point, a.sweep_from, p);
    vec3d toward;
    vec3d_normalize(toward, vec3d_sub(toward, collision_point, a.sweep_from));
    collision_normal = engine_axes(toward);
    if (r.extended || mode != COLLISION_MODE_MODEL)
        return true;
    return pair_model_test(a, b, box_mode);
}
