// LEAVE PLANET: the object climbs out of the atmosphere and comes out in the space region above.
#include "core/region_table.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "objects/tactical_states.h"
#include "world/random_directions.h"

namespace {

// The climb: 10000 ft ahead and 60000 ft up, out of the atmosphere at 50000 ft.
constexpr double exit_climb_ahead = 3048.0;
constexpr double exit_climb_up = 18288.0;
constexpr double exit_altitude = 15240.0;
constexpr double exit_clearance = 150000.0;

bool exit_planet_type(int16_t type)
{
    return type == REGION_ITEM_PLANET || type == REGION_ITEM_MOON || type == REGION_ITEM_BODY3;
}

// Outside the planet that leads into the surface, toward the target when it waits in space there.
vec3d exit_beside_planet(const dynamic& object, const ::region& space, const ::region* surface)
{
    for (int k = 0; k < space.item_count; ++k) {
        const ::region_item& item = space.items[k];
        if (!exit_planet_type(item.type) || item.object == nullptr || item.link_count <= 0 || item.links[0] != surface)
            continue;
        const dynamic& planet = *item.object;
        vec3d direction = random_unit_vector();
        if (object.target != nullptr && object.target->region == &space) {
            vec3d_sub(direction, object.target->pos, planet.pos);
            vec3d_normalize(direction, direction);
        }
        vec3d out;
        vec3d_scale(out, direction, static_cast<float>(planet.radius + exit_clearance + object.radius));
        return vec3d_add(out, planet.pos, out);
    }
    return {};
}

// Where the object comes out: the point a fleet craft remembered on entry, else its steer point;
// without either, beside the planet.
vec3d exit_point(dynamic& object, const ::region& space)
{
    const craft_control* const control = craft_control_of(&object);
    const vec3d remembered = control != nullptr ? control->orbit_exit_point : object.steer_point;
    if (remembered.x != 0.0 || remembered.y != 0.0 || remembered.z != 0.0)
        return remembered;
    return exit_beside_planet(object, space, object.region);
}

}  // namespace

void dynamic::tactical_leave_planet(int dt_ms)
{
    recover_forward(dt_ms);
    lift_off();
    motion_vec_b = vec3d{motion_vec_a.x + exit_climb_ahead, motion_vec_a.y, motion_vec_a.z + exit_climb_up};
    steer_requested = true;
    if (motion_vec_a.z > exit_altitude && region != nullptr && region->parent != nullptr) {
        ai_state = AI_STATE_TARGET_SEARCH;
        ::region* const space = region->parent;
        const vec3d x = exit_point(*this, *space);
        change_region(x, vec3d{2.0 * x.x, 2.0 * x.y, 2.0 * x.z}, region, space);
        motion_vec_a = x;
    }
    tactical_approach(*this, nullptr, static_cast<float>(dt_ms) / 1000.0f);
}
