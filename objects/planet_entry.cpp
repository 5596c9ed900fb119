// Entering a planet from orbit: the object is put high over the planet's surface region, beside the
// spot it was headed for, and remembers where it will come out again.
#include <cstdio>

#include "core/diagnostics.h"
#include "core/object_types.h"
#include "core/random.h"
#include "core/region_table.h"
#include "objects/craft_control.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "objects/object_names.h"
#include "world/transit_craft.h"
#include "world/waypoint_sets.h"

namespace {

// The object enters once the hulls are closer than this.
constexpr float entry_reach = 45000.0f;
// It comes down at least 3500 ft east and north of its spot, with up to 1000 ft more, so that it
// does not arrive on top of what waits there.
constexpr double entry_offset = 1066.8;
constexpr int entry_offset_spread = 304;
constexpr float entry_look_height = 0.99f;
constexpr float entry_speed = 250.0f;
// Out of the atmosphere this far outside the planet's radius.
constexpr double entry_exit_clearance = 150000.0;

double entry_offset_draw()
{
    return entry_offset + game_rand() % entry_offset_spread;
}

// The spot the object heads for on the surface: the target, or the set's next waypoint, when
// there; else the middle of the map.
vec3d entry_spot(dynamic& object, ::region* surface, ::waypoint_set* set)
{
    vec3d spot{0.0, 0.0, craft_type_ceiling(object)};
    if (object.target != nullptr && object.target->region == surface)
        spot = object.target->pos;
    if (set != nullptr) {
        const int next = set->active + 1;
        if (waypoint_set_region(*set, next) == surface)
            spot = set->position_of(object, next);
    }
    return spot;
}

void entry_log(const char* format, const dynamic& object, const vec3d& p)
{
    if (debug_log != nullptr)
        std::fprintf(debug_log, format, object_display_name(&object), p.x, p.y, p.z);
}

}  // namespace

bool dynamic::enter_planet(dynamic* planet_obj, float distance, ::waypoint_set* set)
{
    if (planet_obj == nullptr || planet_obj->region != region || distance - radius - planet_obj->radius >= entry_reach)
        return false;
    if (order == ORDER_LEAVE) {
        vanish();
        return true;
    }
    ::region* const surface = planet_obj->item_link_region();
    if (surface == nullptr)
        return false;
    if (in_player_fleet())
        set_planet_item(planet_obj->region_item());

    const float ceiling = craft_type_ceiling(*this);
    vec3d p = entry_spot(*this, surface, set);
    const vec3d q{p.x, p.y, ceiling * entry_look_height};
    p.x += entry_offset_draw();
    p.y += entry_offset_draw();
    p.z = ceiling;

    remember_planet_exit(planet_obj);
    entry_log("%s entered planet at:%08f,%08f,%08f\n", *this, p);
    change_region(p, q, region, surface);
    entry_log("%s on planet at:%08f,%08f,%08f\n", *this, p);

    if (order == ORDER_ENTER_ATMOSPHERE)
        order = ORDER_SAD;
    motion_vec_a = pos;
    vec3d look;
    vec3d_sub(look, q, p);
    vec3d_add_assign(look, pos);
    face_towards(pos, look);
    frame3d_get_column(vel, orient, 0);
    vec3d_scale_assign(vel, entry_speed);
    speed = 0.0f;
    map_flags = static_cast<uint8_t>(map_flags & ~1u);
    coll_flags = static_cast<uint8_t>(coll_flags & ~COLL_TOWED);
    return true;
}

void dynamic::remember_planet_exit(const dynamic* planet_obj)
{
    craft_control* const control = craft_control_of(this);
    if (control == nullptr || planet_obj == nullptr)
        return;
    control->planet_center = planet_obj->pos;
    // The planet object's frame is a pure rotation, so the direction needs no round trip through it.
    vec3d out;
    vec3d_sub(out, pos, planet_obj->pos);
    vec3d_normalize(out, out);
    vec3d_scale(out, out, static_cast<float>(planet_obj->radius + entry_exit_clearance));
    vec3d_add(control->orbit_exit_point, planet_obj->pos, out);
}
