#include "shell/start_placement.h"

#include <strings.h>

#include <climits>

#include "core/object_types.h"
#include "core/region_table.h"
#include "core/vec3d.h"
#include "objects/dynamic.h"
#include "objects/model_tags.h"
#include "shell/player_start.h"
#include "ship/gamer.h"
#include "world/object_groups.h"
#include "world/region_entry_point.h"

namespace {

constexpr int placement_person_slot = 66;
constexpr float placement_command_craft_speed = 500.0f;
constexpr float placement_craft_speed = 20.0f;
constexpr float placement_base_spacing = 4.0f;

int16_t placement_type_code(const dynamic& object)
{
    return object.objdef != nullptr ? object.objdef->type : -1;
}

bool placement_is_named_station(const dynamic& object, const char* dock)
{
    if (placement_type_code(object) != OBJTYPE_STATION)
        return false;
    return dock[0] == '\0' || (object.label_name != nullptr && strcasecmp(object.label_name, dock) == 0);
}

// The station of the dock location (any station when it is empty), else the first carrier.
dynamic* placement_space_base(region* where)
{
    const char* const dock = gamer->dockLocation;
    for (dynamic* object = where->objects; object != nullptr; object = object->next) {
        if (placement_is_named_station(*object, dock))
            return object;
    }
    for (dynamic* object = where->objects; object != nullptr; object = object->next) {
        if (placement_type_code(*object) == OBJTYPE_CARRIER)
            return object;
    }
    return nullptr;
}

float placement_launch_speed(const dynamic& craft)
{
    return craft.slot == 0 ? placement_command_craft_speed : placement_craft_speed;
}

// Away from the body the base orbits (from the origin when it orbits none).
vec3d placement_outward(const dynamic& base)
{
    vec3d out = base.pos;
    if (base.orbit_body != nullptr)
        vec3d_sub(out, base.pos, base.orbit_body->pos);
    return vec3d_normalize(out, out);
}

// The player's person stands on the base's first waypoint tag, or next to the base without one.
void placement_person_on_base(dynamic& person, dynamic& base, const vec3d& outward)
{
    person.leave_support();
    vec3d start;
    vec3d direction;
    vec3d at;
    if (pick_start_waypoint(object_model_root(base), base.model_group, start, direction, true)) {
        frame3d_rotate(at, base.orient, start);
        vec3d_add_assign(at, base.pos);
    } else {
        vec3d_scale(at, outward, base.radius + person.radius);
        vec3d_add_assign(at, base.pos);
    }
    vec3d look;
    vec3d_add(look, at, outward);
    person.face_towards(at, look);
    person.land_on(&base, false);
}

// Beside the base, four radii out and four to the side, facing away past it.
void placement_craft_by_base(dynamic& craft, const dynamic& base, const vec3d& outward)
{
    const float reach = placement_base_spacing * base.radius;
    vec3d off;
    vec3d_scale(off, outward, reach);
    vec3d side;
    vec3d_cross(side, vec3d{0.0, 0.0, 1.0}, outward);
    vec3d_scale(side, side, reach);
    vec3d at = base.pos;
    vec3d_add_assign(at, side);
    vec3d_add_assign(at, off);
    vec3d look = at;
    vec3d_add_assign(look, side);
    vec3d_add_assign(look, off);
    craft.face_towards(at, look);
    craft.speed = placement_launch_speed(craft);
}

bool placement_stands_still(const dynamic& craft)
{
    return (craft.slot >= 33 && craft.slot <= 48) || craft.slot == placement_person_slot;
}

}  // namespace

void place_space_start(dynamic* craft, region* where)
{
    dynamic* const base = placement_space_base(where);
    if (base == nullptr || base == craft) {
        vec3d start;
        vec3d look;
        region_entry_point(craft, where, -1, start, look);
        craft->face_towards(start, look);
        craft->speed = placement_launch_speed(*craft);
        return;
    }
    base->ident = INT_MAX;
    const vec3d outward = placement_outward(*base);
    if (craft->slot == placement_person_slot)
        placement_person_on_base(*craft, *base, outward);
    else
        placement_craft_by_base(*craft, *base, outward);
}

void place_player_at_start(dynamic* craft, region* where)
{
    if (where->surface_kind != 0)
        place_surface_start(craft, where);
    else
        place_space_start(craft, where);
    if (placement_stands_still(*craft))
        craft->speed = 0.0f;
    vec3d forward;
    frame3d_get_column(forward, craft->orient, 0);
    vec3d_scale(craft->vel, forward, craft->speed);
    // The velocity now carries the start speed; left as the motion step's request it would be
    // added once more on the first frame.
    craft->speed = 0.0f;
}
