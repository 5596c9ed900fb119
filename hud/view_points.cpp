/*
 * Converts world points to view space and tests whether they are in sight; view_position subtracts
 * view_origin before rotating, because the frame's own origin is already in view axes.
 */
#include "hud/view_points.h"

#include <cmath>
#include <cstdint>

#include "core/fixed_math.h"
#include "draw/camera_view.h"
#include "render/host_services.h"

namespace {

constexpr double points_nearest_depth = 1.0 / (1 << 21);

}  // namespace

vec3d& view_position(vec3d& out, const frame3d& frame, const vec3d& world)
{
    vec3d relative;
    vec3d_sub(relative, world, view_origin);
    frame3d_rotate(out, frame, relative);
    vec3d_add_assign(out, frame.origin);
    return out;
}

bool view_point_in_sight(const vec3d& view)
{
    // view_center_x divides in the muldiv below, so 0 is refused here.
    if (view.z < points_nearest_depth || view_center_x == 0)
        return false;
    const int32_t height = muldiv(static_cast<int32_t>(view.y), view_center_y, view_center_x);
    return std::abs(static_cast<double>(height)) < view.z && std::abs(view.x) < view.z;
}
