// Small services the motion steps share (motion_step.cpp, ground_contact.cpp, floating.cpp).
#pragma once

struct dynamic;

// Puts the object being updated at altitude z: motion_vec_a, its position and its frame origin.
void motion_set_altitude(dynamic& object, double z);

// The velocity's component along the nose (the forward speed in local axes).
double motion_forward_speed(const dynamic& object);
