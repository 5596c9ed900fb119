// The angles the steering measures and the frame turns its smoothed turn rates give.
#pragma once

#include <cstdint>

#include "core/vec3d.h"

struct dynamic;

// Axis i (0 nose, 1 lateral, 2 up) of the object's frame in world axes.
vec3d steer_axis(const frame3d& frame, int i);

// Coarse angle (1024 a right angle) from the unit direction of v to axis, side +1 or -1 as
// v x axis points along reference or against it.
int steer_angle(const vec3d& v, const vec3d& axis, const vec3d& reference, int& side);

// A smoothed rate (binary-angle units per frame) as the angle the frame turns by this frame.
uint32_t steer_rate_angle(float rate);

// The most degrees per second the steering turns the object about an axis whose type rate is
// max_rate: damaged engines and a tow slow it, dead engines to a fifth.
int32_t steer_rate_allowed(dynamic& object, float max_rate);
