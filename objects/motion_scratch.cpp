/*
 * Defines shared motion vectors and two flags that start out false.
 */
#include "objects/motion_scratch.h"

vec3d motion_vec_a;
vec3d motion_vec_b;
vec3d motion_vec_c;
bool steer_requested = false;
bool fire_permitted = false;
vec3d goal_direction;
