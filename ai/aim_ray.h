// The ray a person casts to see what it aims at.
#pragma once

#include "core/vec3d.h"

struct dynamic;

// The nearest object of the person's region that the ray from `from` along the unit `direction`
// meets within `length`, other than the person itself and stowed objects; null when none. Of
// objects equally near, the first in the region's list. The person must be in a region.
dynamic* aim_ray_hit(const dynamic& person, const vec3d& from, const vec3d& direction, double length);
