// The work vectors and flags of the object being updated; valid only inside one object's update.
#pragma once

#include "core/vec3d.h"

extern vec3d motion_vec_a;  // the object's position while the update runs
extern vec3d motion_vec_b;  // the point steered for
extern vec3d motion_vec_c;  // the goal position
extern bool steer_requested;
extern bool fire_permitted;
// Unit direction from motion_vec_a to motion_vec_b, set by the steering before it turns.
extern vec3d goal_direction;

inline constexpr vec3d world_up{0.0, 0.0, 1.0};
inline constexpr vec3d world_y_axis{0.0, 1.0, 0.0};
