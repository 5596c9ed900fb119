/*
 * Gives an object on a surface a random patrol route, built on the first request as a chain of
 * legs from its own position. Later calls only read the point at waypoint_index until the route is
 * gone.
 */
#include <new>

#include "core/diagnostics.h"
#include "core/object_types.h"
#include "core/random.h"
#include "core/region_table.h"
#include "objects/dynamic.h"

namespace {

constexpr double patrol_leg_limit = 100000.0;

// A horizontal direction drawn at random.
vec3d patrol_random_heading()
{
    // Separate locals fix the order of the draws, since C++ leaves the operand order of a
    // subtraction open.
    const int x_a = game_rand();
    const int x_b = game_rand();
    const int y_a = game_rand();
    const int y_b = game_rand();
    vec3d heading{static_cast<double>(x_a - x_b), static_cast<double>(y_a - y_b), 0.0};
    return vec3d_normalize(heading, heading);
}

// Flyers range four times as far; no leg is longer than the limit.
double patrol_leg_length(const ::objdef* type)
{
    const int32_t cruise = type != nullptr ? type->vcruise : 0;
    // A remainder of 5000 at cruise 100 gives 15000 * 100 / 500 = 3000, or 12000 for a flyer. A
    // null type gives 0.
    double length = static_cast<double>(game_rand() % 10000 + 10000) * cruise / 500.0;
    if (type != nullptr && (type->flags & OBJDEF_FLAG_FLIES) != 0)
        length *= 4.0;
    return length > patrol_leg_limit ? patrol_leg_limit : length;
}

}  // namespace

vec3d& dynamic::patrol_point(vec3d& out)
{
    if (region == nullptr || region->surface_kind == 0) {
        vec3d_clear(out);
        return out;
    }
    if (waypoints == nullptr) {
        const int16_t count = static_cast<int16_t>(game_rand() % 6 + 5);
        waypoints = new (std::nothrow) route_point[static_cast<size_t>(count)];
        if (waypoints == nullptr)
            alloc_failed(".\\dyn_gen", 6113);
        n_waypoints = count;
        // Point 0 is where the object already is, so the route starts at 1.
        waypoint_index = 1;
        waypoints[0].pos = pos;
        for (int i = 1; i < count; ++i) {
            vec3d heading;
            // The first leg runs straight ahead along the nose and, unlike the random level ones,
            // keeps its tilt.
            if (i == 1)
                frame3d_get_column(heading, orient, 0);
            else
                heading = patrol_random_heading();
            vec3d leg;
            vec3d_scale(leg, heading, static_cast<float>(patrol_leg_length(objdef)));
            vec3d_add(waypoints[i].pos, waypoints[i - 1].pos, leg);
        }
    }
    // The tactical step moves the index on; a stale index reads the nearest end of the route.
    const int16_t last = static_cast<int16_t>(n_waypoints - 1);
    // With 5 points, index 7 reads point 4 and -1 reads point 0; waypoint_index itself stays
    // unchanged.
    const int16_t at = waypoint_index < 0 ? 0 : (waypoint_index > last ? last : waypoint_index);
    out = waypoints[at].pos;
    return out;
}
