/*
 * Tests a probe against one object's model, with the terrain height as the fallback, and decides
 * from it whether an object comes to rest on another. The probe's findings go out through shared
 * globals, so land_on reads surface_contact right after the call: the returned height alone does
 * not tell a model hit from terrain. A landing then sets both the support pointer and the
 * carrier's attached node.
 */
#include "ai/item_manager.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/dynamic.h"
#include "terrain/ground_probe.h"
#include "world/collision.h"
#include "world/collision_record.h"
#include "world/model_segment.h"
#include "world/object_groups.h"

int surface_contact = 0;

namespace {

constexpr int16_t surface_type_rider = 40;
constexpr float surface_person_slope = 0.81f;
constexpr float surface_slope = 0.9f;

// The probe from -> to against the object's model in its model space; on a hit the point along the
// probe where it met the model.
bool surface_model_hit(const dynamic& object, const vec3d& from, const vec3d& to, dvVector& point)
{
    vec3d offset;
    const dvVector a = to_model_space(object.orient, vec3d_sub(offset, from, object.pos));
    const dvVector b = to_model_space(object.orient, vec3d_sub(offset, to, object.pos));
    float t = (b - a).length();
    // Reset so that a face left from an earlier probe cannot pass for a hit.
    collision_face = -1;
    if (!model_segment_hit(*object.model_group, t, a, b, false, 0.0f) || collision_face < 0)
        return false;
    // t went in as the probe's length but is read here as a fraction: 0.25 on a probe 8 long lies
    // 2 from a.
    point = a + (b - a) * t;
    return true;
}

// A person lying, jumping, flying or diving while standing still or walking is not held to the
// slope limits.
bool surface_person_exempt(const dynamic& object)
{
    if (!object.is_person() || object.items == nullptr)
        return false;
    const int stance = object.items->stance();
    const int gait = object.items->motion();
    return (stance == STANCE_PRONE || stance == STANCE_JUMP || stance == STANCE_FLY || stance == STANCE_PRONEDIVE)
        && (gait == GAIT_STOP || gait == GAIT_WALK);
}

bool surface_slope_checked(const dynamic& object, const dynamic& support)
{
    const ::objdef* const type = object.type_record();
    if (type != nullptr && type->type == surface_type_rider)
        return false;
    return object.region != nullptr && object.region->surface_kind != 0 && !support.is_supply_platform()
        && !support.is_djp() && !surface_person_exempt(object);
}

// The last contact's face is too steep to rest on; a vertical face (0) counts as level.
bool surface_too_steep(const dynamic& object)
{
    vec3d normal;
    vec3d_normalize(normal, world_axes(collision_normal));
    const float limit = object.is_person() ? surface_person_slope : surface_slope;
    // For a unit normal this is the cosine of the tilt, so 0.9 allows about 26 degrees and 0.81
    // about 36; at 0.85 a person can rest and another object cannot. Normals pointing down are
    // judged alike.
    const double up = normal.z;
    return (up > 0.0 && up < limit) || (up < 0.0 && up > -limit);
}

}  // namespace

float surface_height_at(region* where, const vec3d& from, const vec3d& to, const dynamic* object)
{
    (void)where;
    surface_contact = 0;
    terrain_hit = 0;
    if (object == nullptr || object->model_group == nullptr)
        return pte_height_at(from);
    dvVector point;
    if (!surface_model_hit(*object, from, to, point) && !surface_model_hit(*object, to, from, point))
        return pte_height_at(from);
    vec3d_add(collision_point, object->pos, from_model_space(object->orient, point));
    vec3d_normalize(ground_normal, from_model_space(object->orient, collision_normal));
    terrain_hit = 1;
    surface_contact = 1;
    return static_cast<float>(collision_point.z);
}

bool dynamic::land_on(dynamic* other, bool flag)
{
    if (other == nullptr)
        return false;
    // Judged before the probe below, which on a hit replaces the collision normal of the contact
    // that led here.
    if (flag && surface_slope_checked(*this, *other) && surface_too_steep(*this))
        return false;
    vec3d motion;
    vec3d up;
    frame3d_get_column(up, orient, 2);
    // The probe reaches this far both ways along the object's own up axis: a sweep of 3 and a
    // radius of 5 make it 16 long.
    vec3d_scale_assign(up, vec3d_length(vec3d_sub(motion, prev_pos, sweep_from)) + radius);
    vec3d below;
    vec3d above;
    surface_height_at(other->region, vec3d_sub(below, pos, up), vec3d_add(above, pos, up), other);
    // A miss still returns true, but leaves support as it was.
    if (surface_contact == 0)
        return true;
    if (support != nullptr && support != other && (support->flags & DYN_FLAG_LIVE) != 0)
        leave_support();
    // Repeated contact with the same support skips this block, so velocity and timer are reset
    // only on arrival.
    if (support == nullptr) {
        if (slot >= 0)
            ground_timer = 0;
        support = other;
        attached_owner = other;
        other->add_attached(this);
        vec3d_clear(vel);
        on_ground = 1;
        if (is_person() && items != nullptr && items->stance() == STANCE_FLY)
            fp_set_stance(STANCE_STAND);
    }
    order_after_support();
    return true;
}
