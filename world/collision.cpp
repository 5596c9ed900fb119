#include "world/collision.h"

#include "objects/dynamic.h"
#include "terrain/ground_probe.h"

int support_surface_hit = 0;
contact_box_fn contact_box_script = nullptr;

// TODO(stand-in): the collision code is not built yet: the path is tested against the object's
// bounding sphere at its current position only, neither its own motion nor its model geometry.
bool object_sweep_hit(const dynamic& object, const dynamic_motion& probe, const vec3d& object_prev)
{
    (void)object_prev;
    vec3d path;
    vec3d_sub(path, probe.pos, probe.prev_pos);
    vec3d to_object;
    vec3d_sub(to_object, object.pos, probe.prev_pos);
    const double length2 = path.x * path.x + path.y * path.y + path.z * path.z;
    const double along = to_object.x * path.x + to_object.y * path.y + to_object.z * path.z;
    const double t = length2 > 0.0 ? (along < 0.0 ? 0.0 : (along > length2 ? 1.0 : along / length2)) : 0.0;
    const vec3d miss{to_object.x - path.x * t, to_object.y - path.y * t, to_object.z - path.z * t};
    const double reach = static_cast<double>(object.radius) + probe.radius;
    return miss.x * miss.x + miss.y * miss.y + miss.z * miss.z <= reach * reach;
}

// TODO(stand-in): no model geometry yet: an object's surface is the top of its bounding sphere,
// hit by any segment that passes over the sphere, with the normal straight up; the segment's
// ends are not checked. The terrain is asked at the segment's middle; terrain_hit always tells
// whether that point is over the terrain's map.
float surface_height_at(region* where, const vec3d& from, const vec3d& to, const dynamic* object)
{
    (void)where;
    support_surface_hit = 0;
    const vec3d middle{(from.x + to.x) * 0.5, (from.y + to.y) * 0.5, (from.z + to.z) * 0.5};
    const float terrain = pte_height_at(middle);
    if (object == nullptr)
        return terrain;
    const double dx = middle.x - object->pos.x;
    const double dy = middle.y - object->pos.y;
    const double reach = object->radius;
    if (dx * dx + dy * dy <= reach * reach) {
        support_surface_hit = 1;
        ground_normal = vec3d{0.0, 0.0, 1.0};
    }
    return static_cast<float>(object->pos.z + object->radius);
}

bool dynamic::contact_box(vec3d& corner_a, vec3d& corner_b)
{
    return contact_box_script != nullptr && contact_box_script(*this, corner_a, corner_b);
}
