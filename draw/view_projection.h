// The 3-D view's projection of view-space points to screen pixels and back, and the depth range
// the scene collects from what it draws.
#pragma once

#include "core/dv_math.h"
#include "core/vec3d.h"

// Copy of the scene view's projection, taken whenever a view is set up; only P00, P11 and P32
// are read here.
extern dvMatrix projection_matrix;

// View space to screen pixels. A point whose depth meets the projection's pole lands on the
// screen's edge (or its centre on the axis) rather than dividing by zero.
void project_point(double x, double y, double z, int& sx, int& sy);
// The view-space point at depth z under pixel (sx, sy).
vec3d& unproject_point(vec3d& out, int sx, int sy, double z);

// Near and far distance of what the scene drew this frame; the region drawing resets them.
extern float depth_near;
extern float depth_far;
// Widens the range by a sphere at view-space (x, y, z); far values of 2000000 and more are left
// out.
void depth_range_update(float x, float y, float z, float radius);
