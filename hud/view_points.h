// World points in the 3-D view: where a point lies in view space (x right, y up, z along the view)
// and whether the view shows it.
#pragma once

#include "core/vec3d.h"

// The world point in view space through a view frame (the rotation into view axes, the eye offset
// as its origin), relative to the floating origin.
vec3d& view_position(vec3d& out, const frame3d& frame, const vec3d& world);
// The point lies in front of the eye and inside the view's pyramid.
bool view_point_in_sight(const vec3d& view);
