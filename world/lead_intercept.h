// Aiming a projectile at a moving target.
#pragma once

#include "core/vec3d.h"

// Seconds a projectile of the speed takes to meet a target moving at `velocity`, taken as
// |target - shooter| / sqrt(speed^2 - |velocity|^2); negative when the projectile is not faster
// than the target.
float lead_flight_time(const vec3d& shooter, const vec3d& target, const vec3d& velocity, float speed);

// The aim point target + velocity x flight time; false (out unchanged) when there is none.
bool lead_intercept(const vec3d& shooter, const vec3d& target, const vec3d& velocity, float speed, vec3d& out);
