// Mission scripts place objects at coordinates of a planet's terrain map.
#include <cmath>
#include <numbers>

#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/dynamic.h"
#include "terrain/map_zones.h"
#include "terrain/pte_definitions.h"

namespace {

constexpr double placement_metres_per_foot = 0.3048;
constexpr double placement_facing_distance = 1000.0;
// A full circle is 65536 units, so a heading of 16384 is a quarter turn.
constexpr double placement_radians_per_angle_unit = 2.0 * std::numbers::pi / 65536.0;
constexpr uint8_t placement_map_bit = 0x1;

// Map x and y (m) in the zone become world x, y; the zone's cell counts from the map's centre.
vec3d placement_position(const pte_mzone& zone, double half_size, double map_x, double map_y, double altitude_ft)
{
    // World x falls as map y grows, and world y rises with map x. For block 0, 0 and a half size
    // of 5000, map point (100, 200) becomes x = 4800, y = -4900.
    return {half_size - zone.block_v * map_zone_cell_size - map_y,
            zone.block_u * map_zone_cell_size - half_size + map_x,
            altitude_ft * placement_metres_per_foot};
}

}  // namespace

void dynamic::place_on_map(const ::region_item& planet, const char* zone_name, double map_x, double map_y,
                           double altitude_ft, int heading)
{
    place_on_planet_map(planet.name, zone_name, map_x, map_y, altitude_ft, heading);
}

void dynamic::place_in_mzone(const ::region& surface, const char* zone_name, double map_x, double map_y,
                             double altitude_ft, int heading)
{
    place_on_planet_map(surface.name, zone_name, map_x, map_y, altitude_ft, heading);
}

void dynamic::place_on_planet_map(const char* planet_name, const char* zone_name, double map_x, double map_y,
                                  double altitude_ft, int heading)
{
    pte_invalidate();
    double half_size = 0.0;
    const pte_mzone* const zone = pte_find_mzone(planet_name, zone_name, half_size);
    // An unknown zone leaves the object's position, orders and motion as they were.
    if (zone == nullptr)
        return;
    pos = placement_position(*zone, half_size, map_x, map_y, altitude_ft);
    const double angle = heading * placement_radians_per_angle_unit;
    // The aim point has the object's own z, so the heading is level; only its direction matters,
    // not the 1000 m. Heading 0 looks along +x, 16384 along +y.
    const vec3d facing{pos.x + std::cos(angle) * placement_facing_distance,
                       pos.y + std::sin(angle) * placement_facing_distance, pos.z};
    face_towards(pos, facing);
    hold();
    set_target(nullptr);
    order_target = nullptr;
    coll_flags |= COLL_COLLIDABLE;

    const ::objdef* const type = type_record();
    const bool flies = type != nullptr && (type->flags & OBJDEF_FLAG_FLIES) != 0;
    const float cruise = type != nullptr ? static_cast<float>(type->vcruise) : 0.0f;
    vec3d nose;
    // Read after face_towards(), so the nose already has the new heading.
    frame3d_get_column(nose, orient, 0);
    // Done before the ground branch returns, so that a type that does not fly sets off at cruise
    // speed. A flying type placed at altitude 0 gets no velocity here.
    if (!flies)
        vec3d_scale(vel, nose, cruise);
    map_flags &= static_cast<uint8_t>(~placement_map_bit);
    // Exactly 0 marks a placement on the ground. A type that does not fly is grounded at any
    // altitude, though pos.z keeps the height that was asked for.
    if (altitude_ft == 0.0 || !flies) {
        on_ground = 1;
        map_offset = 0.0f;
        return;
    }
    vec3d_scale(vel, nose, cruise);
    order_sad(-1, -1);
    ai_state = AI_STATE_TARGET_SEARCH;
    waypoints_free();
    vec3d first_point;
    patrol_point(first_point);
    on_ground = 0;
    // The same height in metres as in pos.z: 1000 ft gives 304.8.
    map_offset = static_cast<float>(altitude_ft * placement_metres_per_foot);
}
