#include "draw/view_projection.h"

#include <algorithm>
#include <cmath>

#include "draw/frame_conversions.h"
#include "render/host_services.h"

dvMatrix projection_matrix;
float depth_near = 0.0f;
float depth_far = 0.0f;

namespace {

constexpr float depth_far_limit = 2000000.0f;

// Far beyond any screen, and small enough that the centre plus it stays an int.
constexpr double offset_limit = 1 << 30;

// The truncated offset from the screen centre: at the projection's pole the quotient is infinite
// (or NaN on the axis), which no int holds.
int screen_offset(double numerator, double depth)
{
    const double q = numerator / depth;
    if (std::isnan(q))
        return 0;
    return static_cast<int>(std::clamp(q, -offset_limit, offset_limit));
}

// (pixel offset) * depth / scale, 0 when the scale is 0 (no window or no projection yet).
double view_offset(double pixels, double depth, double scale)
{
    return scale != 0.0 ? pixels * depth / scale : 0.0;
}

double pole_depth(double z)
{
    return z + projection_matrix.m[3][2];
}

}  // namespace

void project_point(double x, double y, double z, int& sx, int& sy)
{
    const double depth = pole_depth(z);
    const double p00 = projection_matrix.m[0][0];
    const double p11 = projection_matrix.m[1][1];
    const int dx = screen_offset(p00 * x * view_center_x, depth);
    const int dy = screen_offset(p11 * y * view_center_y, depth);
    sx = screen_half_width + dx;
    sy = screen_half_height - dy;
}

vec3d& unproject_point(vec3d& out, int sx, int sy, double z)
{
    const double depth = pole_depth(z);
    out.x = view_offset(sx - screen_half_width, depth, view_center_x * static_cast<double>(projection_matrix.m[0][0]));
    out.y = view_offset(screen_half_height - sy, depth, view_center_y * static_cast<double>(projection_matrix.m[1][1]));
    out.z = z;
    return out;
}

void depth_range_update(float x, float y, float z, float radius)
{
    const float d = fast_sqrt(x * x + y * y + z * z);
    if (d - radius < depth_near)
        depth_near = d - radius;
    const float far = d + radius;
    if (far > depth_far && far < depth_far_limit)
        depth_far = far;
}
