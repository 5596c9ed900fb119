// The short vector and frame operations declared in vec3d.h, which includes this file at its end:
// defined here so that the per-frame steps that call them by the thousand compile them in place.
#pragma once

#include <cmath>

inline void vec3d_clear(vec3d& v)
{
    v = vec3d{};
}

inline void vec3d_set(vec3d& v, double x, double y, double z)
{
    v = vec3d{x, y, z};
}

inline vec3d& vec3d_add(vec3d& result, const vec3d& a, const vec3d& b)
{
    // The sum is complete before it is assigned, which is what lets result be a or b; the
    // operations below rely on the same order.
    result = vec3d{a.x + b.x, a.y + b.y, a.z + b.z};
    return result;
}

inline vec3d& vec3d_sub(vec3d& result, const vec3d& a, const vec3d& b)
{
    result = vec3d{a.x - b.x, a.y - b.y, a.z - b.z};
    return result;
}

inline vec3d& vec3d_scale(vec3d& result, const vec3d& v, float s)
{
    result = vec3d{v.x * s, v.y * s, v.z * s};
    return result;
}

inline vec3d& vec3d_divide(vec3d& result, const vec3d& v, float s)
{
    // Narrowing comes before the division, so digits beyond float precision are lost: 16777217
    // divided by 1 gives 16777216.
    result = vec3d{static_cast<float>(v.x) / s, static_cast<float>(v.y) / s, static_cast<float>(v.z) / s};
    return result;
}

inline vec3d& vec3d_negate(vec3d& result, const vec3d& v)
{
    result = vec3d{-v.x, -v.y, -v.z};
    return result;
}

inline void vec3d_add_assign(vec3d& v, const vec3d& a)
{
    vec3d_add(v, v, a);
}

inline void vec3d_scale_assign(vec3d& v, float s)
{
    vec3d_scale(v, v, s);
}

inline float vec3d_length(const vec3d& v)
{
    // The square sum is rounded to a float first, so vanishing vectors get length 0.
    return std::sqrt(static_cast<float>(v.x * v.x + v.y * v.y + v.z * v.z));
}

inline float vec3d_dot(const vec3d& a, const vec3d& b)
{
    return static_cast<float>(a.x * b.x + a.y * b.y + a.z * b.z);
}

inline bool vec3d_dot_negative(const vec3d& a, const vec3d& b)
{
    // Tests the rounded float: a product of -1e-50 becomes zero and does not count as negative.
    return vec3d_dot(a, b) < 0.0f;
}

inline vec3d& vec3d_cross(vec3d& result, const vec3d& a, const vec3d& b)
{
    // X cross Y gives +Z, and swapping a and b flips the sign, on which the side result of
    // vec3d_turn_angle depends.
    result = vec3d{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    return result;
}

inline vec3d& vec3d_normalize(vec3d& result, const vec3d& v)
{
    if (v.x == 0.0 && v.y == 0.0 && v.z == 0.0)
    {
        vec3d_clear(result);
        return result;
    }
    const float length = vec3d_length(v);
    // A vector that is not zero can still get here: components of 1e-30 have a square sum too
    // small for a float, and 1 / length would then divide by zero.
    if (length == 0.0f)
    {
        vec3d_clear(result);
        return result;
    }
    return vec3d_scale(result, v, 1.0f / length);
}

inline bool vec3d_shorter_than(const vec3d& v, float r)
{
    // A component equal to r already rules out "shorter". For r = 5, (5, 0, 0) stops here, while
    // (4, 4, 0) passes and fails below on 32 < 25.
    if (std::fabs(v.x) >= r || std::fabs(v.y) >= r || std::fabs(v.z) >= r)
    {
        return false;
    }
    return v.x * v.x + v.y * v.y + v.z * v.z < static_cast<double>(r) * r;
}

inline bool vec3d_not_longer_than(const vec3d& v, float r)
{
    // Strictly greater, so that (5, 0, 0) with r = 5 reaches the sum and passes on 25 <= 25. A
    // negative r also ends here; squaring alone would lose its sign.
    if (std::fabs(v.x) > r || std::fabs(v.y) > r || std::fabs(v.z) > r)
    {
        return false;
    }
    return v.x * v.x + v.y * v.y + v.z * v.z <= static_cast<double>(r) * r;
}

inline bool vec3d_longer_than(const vec3d& v, float r)
{
    // The opposite of vec3d_not_longer_than for ordinary numbers; both comparisons must stay in
    // step.
    if (std::fabs(v.x) > r || std::fabs(v.y) > r || std::fabs(v.z) > r)
    {
        return true;
    }
    return v.x * v.x + v.y * v.y + v.z * v.z > static_cast<double>(r) * r;
}

inline void frame3d_set_column(frame3d& f, int i, double x, double y, double z)
{
    // A column runs down the three rows. Nothing is normalised here, so the caller keeps the axes
    // at unit length and right angles.
    f.rotation[0][i] = static_cast<float>(x);
    f.rotation[1][i] = static_cast<float>(y);
    f.rotation[2][i] = static_cast<float>(z);
}

inline vec3d& frame3d_get_column(vec3d& result, const frame3d& f, int i)
{
    result = vec3d{f.rotation[0][i], f.rotation[1][i], f.rotation[2][i]};
    return result;
}

inline vec3d& frame3d_rotate(vec3d& result, const frame3d& f, const vec3d& v)
{
    const auto& r = f.rotation;
    // The origin is not added; frame3d_compose does that itself when it places b's origin.
    result = vec3d{r[0][0] * v.x + r[0][1] * v.y + r[0][2] * v.z,
                   r[1][0] * v.x + r[1][1] * v.y + r[1][2] * v.z,
                   r[2][0] * v.x + r[2][1] * v.y + r[2][2] * v.z};
    return result;
}

inline vec3d& frame3d_unrotate(vec3d& result, const frame3d& f, const vec3d& v)
{
    const auto& r = f.rotation;
    // The transpose undoes frame3d_rotate only while the columns are perpendicular unit vectors;
    // then the direction in column 0 comes back as (1, 0, 0).
    result = vec3d{r[0][0] * v.x + r[1][0] * v.y + r[2][0] * v.z,
                   r[0][1] * v.x + r[1][1] * v.y + r[2][1] * v.z,
                   r[0][2] * v.x + r[1][2] * v.y + r[2][2] * v.z};
    return result;
}
