/*
 * Aims by a closed formula: the flight time first, then the target's position after that time.
 */
#include "world/lead_intercept.h"

#include <cmath>

float lead_flight_time(const vec3d& shooter, const vec3d& target, const vec3d& velocity, float speed)
{
    const float target_speed_sq = vec3d_dot(velocity, velocity);
    const float closing_sq = speed * speed - target_speed_sq;
    // Equal speeds are refused too, which keeps the divisor below above zero.
    if (closing_sq <= 0.0f)
        return -1.0f;
    vec3d between;
    vec3d_sub(between, target, shooter);
    // Speed 5 against 3 leaves sqrt(25 - 9) = 4, so a distance of 8 takes 2 seconds.
    return vec3d_length(between) / std::sqrt(closing_sq);
}

bool lead_intercept(const vec3d& shooter, const vec3d& target, const vec3d& velocity, float speed, vec3d& out)
{
    const float seconds = lead_flight_time(shooter, target, velocity, speed);
    if (seconds < 0.0f)
        return false;
    vec3d travel;
    vec3d_scale(travel, velocity, seconds);
    vec3d_add(out, target, travel);
    return true;
}
