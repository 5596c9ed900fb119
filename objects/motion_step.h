// Small services the motion steps share (motion_step.cpp, ground_contact.cpp, floating.cpp).
#pragma once

struct dynamic;
struct vec3d;

// Puts the object being updated at altitude z: motion_vec_a, its position and its frame origin.
void motion_set_altitude(dynamic& object, double z);

// The velocity's component along the nose (the forward speed in local axes).
double motion_forward_speed(const dynamic& object);

// Height of the surface crossed within a radius either way of the point along the up axis, on the
// object's support when it has one.
float motion_surface_along(const dynamic& object, const vec3d& at, const vec3d& up);

// Heights off the terrain's map are 0: an object leaving the map takes the map's height off its
// altitude and gets it back on returning, so it keeps its height above the ground.
void motion_map_edge(dynamic& object, float h, bool on_map);
