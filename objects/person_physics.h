// What the motion of persons on foot shares between land and water.
#pragma once

#include "core/vec3d.h"

struct dynamic;

// coll_flags bit: a motion step moved the object this frame.
inline constexpr unsigned fp_moved_this_frame = 0x10;

// The person's stance; standing when it has no equipment manager.
int fp_stance(const dynamic& person);

// Adds this frame's change of walking speed along the body's facing to the velocity.
void fp_walk_thrust(dynamic& person);

// Moves motion_vec_a by the velocity and the one-frame push over ms, then clears the push.
void fp_integrate(dynamic& person, int ms);

// Turns the person's up axis toward the direction by the scale (one step at most 0x1000).
void fp_turn_up_toward(dynamic& person, const vec3d& direction, float scale);
