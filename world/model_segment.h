// Segment tests against the model trees of object groups: boxes first, then the mesh triangles
// (or the twelve triangles of a box). A hit writes the collision record (collision_record.h).
#pragma once

#include "core/dv_math.h"

struct object_group;

// Does the segment a -> b, in the node's parent space, meet the node or one of its members. t is
// the largest parameter along a -> b still taken (0 or less: no limit) and, on a hit, the hit's
// parameter; members only take hits nearer than the best so far. Box mode tests the node's box
// alone, widened by inflate, and does not descend.
bool model_segment_hit(object_group& node, float& t, const dvVector& a, const dvVector& b, bool box_mode,
                       float inflate);

// Where the ray o + t d meets the triangle p0 p1 p2 from either side; u and v are the barycentric
// weights of p1 and p2 scaled by the determinant. False for a triangle edge-on to the ray.
bool ray_triangle_hit(const dvVector& o, const dvVector& d, const dvVector& p0, const dvVector& p1,
                      const dvVector& p2, float& t, float& u, float& v);
