// The two depth ranges of a frame: one for the far, large bodies and one for the near objects,
// measured from what lies in front of the eye.
#pragma once

struct frame3d;
struct region;

extern float body_depth_near;
extern float body_depth_far;

// Fills the body range and the object range (depth_near, depth_far); always 0.
int compute_scene_depth_ranges(region* r, const frame3d& camera);
