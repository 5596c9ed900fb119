#include "world/collision.h"

#include "objects/dynamic.h"
#include "terrain/ground_probe.h"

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

// TODO(stand-in): no model geometry or contact normal yet: an object's surface is the top of its
// bounding sphere, the terrain the stand-in terrain height; the segment's ends are not checked.
float surface_height_at(region* where, const vec3d& from, const vec3d& to, const dynamic* object)
{
    (void)where;
    (void)to;
    if (object != nullptr)
        return static_cast<float>(object->pos.z + object->radius);
    return pte_height_at(from);
}
