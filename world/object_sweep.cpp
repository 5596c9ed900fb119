#include "core/object_types.h"
#include "objects/dynamic.h"
#include "world/collision.h"
#include "world/collision_record.h"
#include "world/model_segment.h"
#include "world/object_groups.h"

namespace {

// The mover's path in the target's model space, from a to b.
struct sweep_path {
    dvVector a;
    dvVector b;
};

vec3d sweep_offset(const vec3d& point, const vec3d& reference)
{
    vec3d offset;
    return vec3d_sub(offset, point, reference);
}

// Both ends pushed out along the path by the length; false for a path of no length.
bool sweep_lengthen(sweep_path& path, float length)
{
    dvVector d = path.b - path.a;
    if (d.lengthSquared() == 0.0f)
        return false;
    d.normalize();
    path.a.subtract(d * length);
    path.b += d * length;
    return true;
}

// A person's path starts a tenth of a metre up its body and reaches its radius beyond both ends.
bool sweep_person_path(const dynamic& target, const dynamic_motion& mover, const vec3d& reference, sweep_path& path)
{
    vec3d up;
    frame3d_get_column(up, mover.orient, 2);
    vec3d_scale_assign(up, 0.1f);
    vec3d from = sweep_offset(mover.sweep_from, reference);
    vec3d to = sweep_offset(mover.prev_pos, reference);
    vec3d_add_assign(from, up);
    vec3d_add_assign(to, up);
    path = {to_model_space(target.orient, from), to_model_space(target.orient, to)};
    return sweep_lengthen(path, mover.radius);
}

// Any other mover's path reaches past both ends by its model box along the path, or by its radius
// without a box.
bool sweep_body_path(const dynamic& target, const dynamic_motion& mover, const vec3d& reference, sweep_path& path)
{
    vec3d a = mover.sweep_from;
    vec3d b = mover.prev_pos;
    vec3d d;
    vec3d_sub(d, b, a);
    if (d.x == 0.0 && d.y == 0.0 && d.z == 0.0)
        return false;
    vec3d unit;
    vec3d_normalize(unit, d);
    vec3d low;
    vec3d high;
    if (group_world_box(mover.model_group, low, high)) {
        vec3d along;
        frame3d_unrotate(along, mover.orient, unit);
        const vec3d back{low.x * along.x, low.y * along.y, low.z * along.z};
        const vec3d ahead{high.x * along.x, high.y * along.y, high.z * along.z};
        vec3d turned;
        vec3d_add_assign(a, frame3d_rotate(turned, mover.orient, back));
        vec3d_add_assign(b, frame3d_rotate(turned, mover.orient, ahead));
    } else {
        vec3d reach;
        vec3d_scale(reach, unit, mover.radius);
        vec3d_sub(a, a, reach);
        vec3d_add_assign(b, reach);
    }
    path = {to_model_space(target.orient, sweep_offset(a, reference)),
            to_model_space(target.orient, sweep_offset(b, reference))};
    return true;
}

bool sweep_mover_is_person(const dynamic_motion& mover)
{
    return mover.motion_def != nullptr && objdef_is_person(*mover.motion_def);
}

}  // namespace

bool object_sweep_hit(const dynamic& target, const dynamic_motion& mover, const vec3d& reference, bool exact,
                      bool box_mode, float inflate)
{
    if (!exact && target.radius < 1.0f)
        return true;
    sweep_path path;
    if (sweep_mover_is_person(mover)) {
        if (!sweep_person_path(target, mover, reference, path))
            return false;
    } else if (!exact) {
        if (!sweep_body_path(target, mover, reference, path))
            return false;
    } else {
        path = {to_model_space(target.orient, sweep_offset(mover.sweep_from, reference)),
                to_model_space(target.orient, sweep_offset(mover.prev_pos, reference))};
    }
    float t = 0.0f;
    collision_face = -1;
    if (target.model_group == nullptr || !model_segment_hit(*target.model_group, t, path.a, path.b, box_mode, inflate)
        || t > 1.0f || collision_face < 0)
        return false;
    const vec3d& base = (target.flags & DYN_FLAG_LIGHT) != 0 ? target.prev_pos : target.pos;
    vec3d_add(collision_point, base, from_model_space(target.orient, path.a + (path.b - path.a) * t));
    return true;
}
