/*
 * Finds what a straight line out of an object meets first, to tell whether the way to a target is
 * clear and what a gun or turret tag points at. The queries end in one scan of the shooter's
 * region list, which sweeps a thin probe against the objects there. Gun and turret queries first
 * turn a tag of the object type into a world-space ray, and accept the struck object when it is
 * live.
 */
#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/dynamic.h"
#include "world/collision.h"

namespace {

constexpr float line_probe_radius = 2.0f;
constexpr double line_length_space = 1000000.0;
constexpr double line_length_surface = 10000.0;
constexpr int line_mounts_per_group = 4;
constexpr int line_muzzles_per_mount = 4;

double line_squared_distance(const vec3d& a, const vec3d& b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    const double dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// The object of the region nearest to `from` that the ray from -> to meets; the shooter and
// stowed objects are passed over. Of equally near ones the last in the list wins.
dynamic* line_first_struck(const dynamic& shooter, const vec3d& from, const vec3d& to)
{
    if (shooter.region == nullptr)
        return nullptr;
    // The ray poses as an object of radius 2 that moved from sweep_from to prev_pos, so the
    // ordinary sweep test can take it.
    dynamic_motion ray;
    ray.sweep_from = from;
    ray.prev_pos = to;
    ray.radius = line_probe_radius;
    // Compared with squared distances, so an object more than 2^30 units from the start is not
    // considered.
    double best = 1152921504606846976.0;  // 2^60
    dynamic* struck = nullptr;
    for (dynamic* other = shooter.region->objects; other != nullptr; other = other->next) {
        if (other == &shooter || other->status == STATUS_STOWED)
            continue;
        // Nearness is taken to the object's position, not to the point where the ray enters it.
        const double d2 = line_squared_distance(other->pos, from);
        if (d2 <= best && object_sweep_hit(*other, ray, other->prev_pos)) {
            best = d2;
            struck = other;
        }
    }
    return struck;
}

// The live object first met along a tag of the object's type, from its start away from its end.
dynamic* live_struck_along(const dynamic& shooter, const tag_vector& tag)
{
    vec3d muzzle;
    frame3d_rotate(muzzle, shooter.orient, tag.start);
    vec3d_add_assign(muzzle, shooter.pos);
    vec3d barrel;
    frame3d_rotate(barrel, shooter.orient, tag.end);
    vec3d_add_assign(barrel, shooter.pos);
    vec3d along;
    vec3d_sub(along, barrel, muzzle);
    vec3d_normalize(along, along);
    const bool surface = shooter.region != nullptr && shooter.region->surface_kind != 0;
    vec3d end;
    vec3d_scale(end, along, static_cast<float>(surface ? line_length_surface : line_length_space));
    vec3d_add_assign(end, muzzle);
    dynamic* const struck = line_first_struck(shooter, muzzle, end);
    // The nearest object decides: if it is not live the result is null, and nothing behind it is
    // looked at.
    return struck != nullptr && (struck->flags & DYN_FLAG_LIVE) != 0 ? struck : nullptr;
}

}  // namespace

bool dynamic::clear_line_to(const dynamic* target) const
{
    if (target == nullptr)
        return false;
    vec3d toward;
    vec3d_sub(toward, target->pos, pos);
    vec3d_normalize(toward, toward);
    vec3d from;
    // The ray starts on the shooter's own sphere: with radius 50 and a target 300 away along x, it
    // runs from x = 50 to x = 300.
    vec3d_scale(from, toward, radius);
    vec3d_add_assign(from, pos);
    return line_first_struck(*this, from, target->pos) == target;
}

dynamic* dynamic::gun_line_target(int n)
{
    const ::objdef* const type = type_record();
    if (type == nullptr || type->gun_tags == nullptr || n < 0 || n >= type->gun_count)
        return nullptr;
    if (weapon_group < 0 || weapon_group >= 3)
        return nullptr;
    // Muzzles of the selected group are counted until number n is covered. With mounts of 2 and 1
    // muzzles, n = 2 passes when the count reaches 3, while n = 3 ends with a count of 3 and gives
    // null. The count only admits n; the ray comes from the type's tag n.
    int muzzles = 0;
    for (int i = 0; i < line_mounts_per_group && muzzles <= n; ++i) {
        if (!has_mount(weapon_group, i))
            continue;
        vec3d start;
        vec3d end;
        for (int k = 0; k < line_muzzles_per_mount && weapon_mount_muzzle(mounts[weapon_group][i], k, start, end); ++k)
            ++muzzles;
    }
    if (muzzles <= n)
        return nullptr;
    return live_struck_along(*this, type->gun_tags[n]);
}

dynamic* dynamic::turret_line_target(int n) const
{
    const ::objdef* const type = type_record();
    if (type == nullptr || type->turret_tags == nullptr || n < 0 || n >= type->turret_count)
        return nullptr;
    return live_struck_along(*this, type->turret_tags[n]);
}
