/*
 * Finds the object standing at a spot by testing a line along each object's own up axis against
 * its model. The point is first settled against the terrain height, then turned into the object's
 * axes, and hits are ranked by squared distance to the object's position.
 */
#include "world/ground_objects.h"

#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "terrain/ground_probe.h"
#include "world/model_segment.h"

dynamic* pte_find_ground_object(region* where, const vec3d& position, double distance)
{
    vec3d p = position;
    // With ground at -5, a point at z 3 stays there and one at -8 is lifted to -5.
    const float h = pte_height_at(p);
    if (h >= 0.0f || p.z < 0.0)
        p.z = h;  // a point above the zero level over ground below it keeps its height
    if (where == nullptr)
        return nullptr;
    dynamic* nearest = nullptr;
    float nearest_d2 = 0.0f;
    for (dynamic* o = where->objects; o != nullptr; o = o->next) {
        if (o == player_craft || o->model_group == nullptr)
            continue;
        vec3d d;
        vec3d_sub(d, p, o->pos);
        vec3d local;
        frame3d_unrotate(local, o->orient, d);
        // A radius of 50 gives a line from 100 to -100 in the object's axes. local.z is left out,
        // so for an upright object the point's height affects only the distance.
        const double reach = 2.0 * o->radius;
        const dvVector top(static_cast<float>(-local.y), static_cast<float>(reach), static_cast<float>(local.x));
        const dvVector bottom(static_cast<float>(-local.y), static_cast<float>(-reach), static_cast<float>(local.x));
        float t = 0.0f;
        if (!model_segment_hit(*o->model_group, t, top, bottom, !o->is_live_installation(), 0.0f))
            continue;
        const float d2 = static_cast<float>(d.x * d.x + d.y * d.y + d.z * d.z);
        if (distance != 0.0 && d2 > distance * distance)
            continue;
        if (nearest == nullptr || d2 < nearest_d2) {
            nearest = o;
            nearest_d2 = d2;
        }
    }
    return nearest;
}
