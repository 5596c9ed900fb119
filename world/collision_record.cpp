/*
 * Defines the one contact record shared by tests and responses, and the axis conversions: world
 * (1, 2, 3) becomes engine (-2, 3, 1), which world_axes turns back into (1, 2, 3).
 */
#include "world/collision_record.h"

vec3d collision_point{};
dvVector collision_normal;
int collision_face = -1;
uint8_t collision_near = 0;

dvVector engine_axes(const vec3d& v)
{
    return dvVector(static_cast<float>(-v.y), static_cast<float>(v.z), static_cast<float>(v.x));
}

vec3d world_axes(const dvVector& v)
{
    return vec3d{v.z, -v.x, v.y};
}

dvVector to_model_space(const frame3d& orient, const vec3d& offset)
{
    vec3d local;
    return engine_axes(frame3d_unrotate(local, orient, offset));
}

vec3d from_model_space(const frame3d& orient, const dvVector& p)
{
    vec3d turned;
    return frame3d_rotate(turned, orient, world_axes(p));
}
