// World vectors (doubles) and rigid frames turned by binary angles.
//
// Operations that produce a vector write it through their first argument and return it; the
// result may be the same object as an input. "_assign" operations change their first argument.
#pragma once

#include <cstdint>

struct vec3d
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// A rotation (row-major; column i is the world direction of local axis i: 0 nose, 1 lateral,
// 2 up), the origin in the world, and a flag set whenever a turn changes the rotation.
struct frame3d
{
    float rotation[3][3];
    vec3d origin;
    uint8_t changed;
};

inline void vec3d_clear(vec3d& v);
inline void vec3d_set(vec3d& v, double x, double y, double z);

inline vec3d& vec3d_add(vec3d& result, const vec3d& a, const vec3d& b);
inline vec3d& vec3d_sub(vec3d& result, const vec3d& a, const vec3d& b);
inline vec3d& vec3d_scale(vec3d& result, const vec3d& v, float s);
// Each component divided by s in single precision.
inline vec3d& vec3d_divide(vec3d& result, const vec3d& v, float s);
inline vec3d& vec3d_negate(vec3d& result, const vec3d& v);
inline void vec3d_add_assign(vec3d& v, const vec3d& a);
inline void vec3d_scale_assign(vec3d& v, float s);

inline float vec3d_length(const vec3d& v);
inline float vec3d_dot(const vec3d& a, const vec3d& b);
inline bool vec3d_dot_negative(const vec3d& a, const vec3d& b);
inline vec3d& vec3d_cross(vec3d& result, const vec3d& a, const vec3d& b);

// v scaled by the float 1 / |v|; (0, 0, 0) when the float length is 0.
inline vec3d& vec3d_normalize(vec3d& result, const vec3d& v);

// Range tests against a radius; a component beyond r decides without squaring.
inline bool vec3d_shorter_than(const vec3d& v, float r);
inline bool vec3d_not_longer_than(const vec3d& v, float r);
inline bool vec3d_longer_than(const vec3d& v, float r);

// Coarse angle between unit directions a and b, growing with the sine of the angle: 1024 for a
// right angle, 2048 for opposite directions, 0 for equal ones. side is +1 when a x b points
// along reference, -1 when against it, 0 when a and b are parallel or opposite.
int vec3d_turn_angle(const vec3d& a, const vec3d& b, const vec3d& reference, int& side);

// Clears the origin and sets the identity.
void frame3d_init(frame3d& f);
// Identity rotation, origin (0, 0, 0), changed flag cleared.
void frame3d_identity(frame3d& f);

// Turn f about its own X, Y or Z axis by a binary angle; angle 0 leaves the changed flag alone.
void frame3d_rotate_x(frame3d& f, uint32_t angle);
void frame3d_rotate_y(frame3d& f, uint32_t angle);
void frame3d_rotate_z(frame3d& f, uint32_t angle);

// Column i (0..2) of the rotation; setting it leaves the changed flag alone.
inline void frame3d_set_column(frame3d& f, int i, double x, double y, double z);
inline vec3d& frame3d_get_column(vec3d& result, const frame3d& f, int i);

// Local direction to world (R v) and world direction to local (transpose(R) v).
inline vec3d& frame3d_rotate(vec3d& result, const frame3d& f, const vec3d& v);
inline vec3d& frame3d_unrotate(vec3d& result, const frame3d& f, const vec3d& v);

// b expressed in a's frame: rotation a.R b.R, origin a.R b.origin + a.origin. result may be a
// or b; its changed flag is left alone.
void frame3d_compose(frame3d& result, const frame3d& a, const frame3d& b);

// Rotation about the axis (x, y, z), taken as given (not normalised), by a binary angle; the
// origin stays. Angle 0 or an axis with every component within 2^-21 of 0 gives frame3d_identity.
void frame3d_set_axis_angle(frame3d& f, double x, double y, double z, uint32_t angle);

#include "core/vec3d_inline.h"
