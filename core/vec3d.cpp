#include "core/vec3d.h"

#include <cmath>

#include "core/fixed_math.h"

namespace {

// Components within this of 0 make an axis too short to turn about.
constexpr double tiny_axis_component = 1.0 / 2097152.0;

struct SinCos
{
    double c;
    double s;
};

SinCos unit_sin_cos(uint32_t angle, double scale)
{
    int32_t cosine = 0;
    int32_t sine = 0;
    fixed_sin_cos(cosine, sine, angle);
    return {cosine / scale, sine / scale};
}

// Turns columns p and q of every row: p' = p c + q s, q' = q c - p s (old values on the right).
// About X the pair is (2, 1), about Y (0, 2), about Z (1, 0).
void turn_columns(frame3d& f, int p, int q, uint32_t angle)
{
    if (angle == 0)
    {
        return;
    }
    f.changed = 1;
    const SinCos t = unit_sin_cos(angle, 1073741824.0);
    for (auto& row : f.rotation)
    {
        const double rp = row[p];
        const double rq = row[q];
        row[p] = static_cast<float>(rp * t.c + rq * t.s);
        row[q] = static_cast<float>(rq * t.c - rp * t.s);
    }
}

}  // namespace

int vec3d_turn_angle(const vec3d& a, const vec3d& b, const vec3d& reference, int& side)
{
    side = 0;
    vec3d normal;
    vec3d_cross(normal, a, b);
    const auto s = static_cast<int32_t>(vec3d_length(normal) * 1073741824.0f);
    if (s == 0)
    {
        // Parallel has no side; opposite must still read as the full half turn, or a target
        // straight behind would count as straight ahead.
        return vec3d_dot_negative(a, b) ? 2048 : 0;
    }
    side = vec3d_dot(normal, reference) >= 0.0f ? 1 : -1;
    int result = s >> 20;
    if (vec3d_dot_negative(a, b))
    {
        result = 2048 - result;
    }
    return result < 0 ? 0 : result;
}

void frame3d_init(frame3d& f)
{
    vec3d_clear(f.origin);
    frame3d_identity(f);
}

void frame3d_identity(frame3d& f)
{
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            f.rotation[row][column] = row == column ? 1.0f : 0.0f;
        }
    }
    vec3d_clear(f.origin);
    f.changed = 0;
}

void frame3d_rotate_x(frame3d& f, uint32_t angle)
{
    turn_columns(f, 2, 1, angle);
}

void frame3d_rotate_y(frame3d& f, uint32_t angle)
{
    turn_columns(f, 0, 2, angle);
}

void frame3d_rotate_z(frame3d& f, uint32_t angle)
{
    turn_columns(f, 1, 0, angle);
}

void frame3d_compose(frame3d& result, const frame3d& a, const frame3d& b)
{
    // Built aside so that result may alias either input.
    float rotation[3][3];
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k)
            {
                sum += static_cast<double>(a.rotation[row][k]) * b.rotation[k][column];
            }
            rotation[row][column] = static_cast<float>(sum);
        }
    }
    vec3d origin;
    frame3d_rotate(origin, a, b.origin);
    vec3d_add(result.origin, origin, a.origin);
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            result.rotation[row][column] = rotation[row][column];
        }
    }
}

void frame3d_set_axis_angle(frame3d& f, double x, double y, double z, uint32_t angle)
{
    if (angle == 0 || (std::fabs(x) <= tiny_axis_component && std::fabs(y) <= tiny_axis_component &&
                       std::fabs(z) <= tiny_axis_component))
    {
        frame3d_identity(f);
        return;
    }
    f.changed = 1;
    // This turn divides by 2^30 - 1, the frame turns by 2^30.
    const SinCos u = unit_sin_cos(angle, 1073741823.0);
    const double c = u.c;
    const double s = u.s;
    const double t = 1.0 - c;
    auto& r = f.rotation;
    r[0][0] = static_cast<float>(c + x * x * t);
    r[1][1] = static_cast<float>(c + y * y * t);
    r[2][2] = static_cast<float>(c + z * z * t);
    r[0][1] = static_cast<float>(x * y * t - z * s);
    r[1][0] = static_cast<float>(x * y * t + z * s);
    r[0][2] = static_cast<float>(x * z * t + y * s);
    r[2][0] = static_cast<float>(x * z * t - y * s);
    r[1][2] = static_cast<float>(y * z * t - x * s);
    r[2][1] = static_cast<float>(y * z * t + x * s);
}
