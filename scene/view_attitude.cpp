/*
 * Recovers pitch, heading and roll from a rotation matrix in fixed point. The pitch comes first,
 * because the other terms carry its cosine as a factor and must be divided by it before their
 * arcsines are angles.
 */
#include "scene/view_attitude.h"

#include <cstdint>

#include "core/fixed_math.h"
#include "core/vec3d.h"

namespace {

constexpr double unit_31 = 2147483648.0;
constexpr double unit_30 = 1073741824.0;
// Just under 1.0 on the 2^30 scale: twice it still fits the arcsine's 2^31 scale.
constexpr int32_t attitude_term_limit = 0x3FFFFFFF;
constexpr int32_t half_turn_16 = 0x8000;

int32_t scaled_30(float value)
{
    return static_cast<int32_t>(value * unit_30);
}

// A straight-up nose (1.0) is one past the largest int on this scale.
int32_t scaled_31(float value)
{
    const double v = value * unit_31;
    return v >= unit_31 ? INT32_MAX : (v <= -unit_31 ? -INT32_MAX : static_cast<int32_t>(v));
}

int32_t clamp_term(int32_t v)
{
    return v > attitude_term_limit ? attitude_term_limit : (v < -attitude_term_limit ? -attitude_term_limit : v);
}

}  // namespace

craft_attitude attitude_from_rotation(const frame3d& orientation)
{
    const auto& r = orientation.rotation;
    craft_attitude a;
    a.pitch = fixed_asin(scaled_31(r[2][0]));
    fixed_sin_cos(a.cos_pitch, a.sin_pitch, static_cast<uint32_t>(a.pitch) << 16);
    if (a.cos_pitch == 0)
        return a;
    // The clamp absorbs a quotient that rounds past 1.0, so doubling it below for the arcsine
    // cannot overflow.
    a.r21 = clamp_term(fixed_div(scaled_30(r[2][1]), a.cos_pitch));
    a.r22 = fixed_div(scaled_30(r[2][2]), a.cos_pitch);
    a.r10 = clamp_term(fixed_div(scaled_30(r[1][0]), a.cos_pitch));
    a.r00 = fixed_div(scaled_30(r[0][0]), a.cos_pitch);
    a.roll = fixed_asin(a.r21 * 2);
    a.heading = fixed_asin(a.r10 * 2);
    // The arcsine covers only a quarter turn either way; a negative r00 means the nose points
    // behind, so 0x2000 becomes 0x6000.
    if (a.r00 < 0)
        a.heading = half_turn_16 - a.heading;
    return a;
}
