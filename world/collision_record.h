// The collision record every contact test writes and the responses read straight after it, and
// the two axis orders it is kept in: world axes (x forward, y left, z up, doubles) and the model
// engine's axes (x right, y up, z forward, single precision row vectors).
#pragma once

#include <cstdint>

#include "core/dv_math.h"
#include "core/vec3d.h"

// World position of the last contact.
extern vec3d collision_point;
// Normal of the last hit face in the hit node's model space (engine axes); a mesh face's normal is
// not normalised, a box face's is of unit length.
extern dvVector collision_normal;
// First corner of the last hit face in its index list (3 x the triangle); -1 when none.
extern int collision_face;
// The last pair test found the two objects within reach.
extern uint8_t collision_near;

// A world vector in engine axes, (-y, z, x), and back, (z, -x, y).
dvVector engine_axes(const vec3d& v);
vec3d world_axes(const dvVector& v);

// A world offset from an object's position into its model space: turned by the transposed
// rotation, then into engine axes.
dvVector to_model_space(const frame3d& orient, const vec3d& offset);
// A point of an object's model space back to a world offset from its position.
vec3d from_model_space(const frame3d& orient, const dvVector& p);
