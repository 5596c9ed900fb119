#include "shell/start_placement.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/diagnostics.h"
#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "core/launch_bases.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "core/vec3d.h"
#include "mission/script_start_services.h"
#include "objects/dynamic.h"
#include "objects/model_tags.h"
#include "shell/player_start.h"
#include "ship/gamer.h"
#include "terrain/map_zones.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_interface.h"
#include "terrain/pte_planet_load.h"
#include "terrain/pte_terrain.h"
#include "terrain/start_services.h"
#include "world/relations.h"

namespace {

// Where a surface start puts the craft: a point, and a start tag (a point and a point to face)
// to be turned by the reference frame.
struct surface_start {
    vec3d point{-512201.0, 1741305.0, 485.0};
    bool tagged = false;
    vec3d tag_start{};
    vec3d tag_direction{};
    frame3d reference{};
};

constexpr double surface_cell_size = map_zone_cell_size;
constexpr double surface_half_cell = map_zone_cell_size / 2.0;
constexpr double surface_script_look = 1000.0;
constexpr int surface_fatal_exit = 1;

bool surface_base_is_vessel(const dynamic& base)
{
    return base.objdef != nullptr && base.objdef->type == OBJTYPE_CARRIER && (base.objdef->flags & OBJDEF_FLAG_FLIES) == 0;
}

// The named launch base of the region that is at peace with the craft.
dynamic* surface_find_base(dynamic& craft, region* where)
{
    for (dynamic* object = where->objects; object != nullptr; object = object->next) {
        if (object == &craft || !class_is_named_base(object->class_ref, gamer->launchBase, gamer->dockLocation))
            continue;
        if (!is_hostile(&craft, object, false) && !is_hostile(object, &craft, false))
            return object;
    }
    return nullptr;
}

bool surface_start_at_base(dynamic& craft, region* where, surface_start& start)
{
    dynamic* const base = surface_find_base(craft, where);
    if (base == nullptr)
        return false;
    start.point = base->pos;
    if (pick_start_waypoint(object_model_root(*base), base->model_group, start.tag_start, start.tag_direction, true)) {
        start.tagged = true;
        start.reference = base->orient;
        vec3d_clear(start.reference.origin);
    }
    if (surface_base_is_vessel(*base)) {
        start_at_sea_level = 1;
        start.point.z = 0.0;
    }
    return true;
}

// The region's planet in the terrain engine; a planet it cannot load ends the game.
void surface_load_planet(const region* where)
{
    pte_invalidate();
    char planet[64];
    std::snprintf(planet, sizeof planet, "%s", where->name != nullptr ? where->name : "");
    for (char* c = planet; *c != '\0'; ++c)
        *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    pte2LoadPlanet(terrain, planet, pte_full_load);
    const region_item* const entry = where->entry_item;
    // A day of no minutes has no time of day to wrap into.
    if (entry != nullptr && entry->day_length > 0)
        pte2SetWeather(game_minute % entry->day_length);
    if (pte_planet != nullptr)
        return;
    char text[128];
    std::snprintf(text, sizeof text, "Restart: PTE ERROR: planet %s not supported", where->name);
    report_fatal_error(text);
    shutdown_and_exit(surface_fatal_exit);
}

// The record's launch base entry: the one of its zone (and scene, when one is set), else the first
// of its name. A chosen entry gives the record its zone and scene.
void surface_choose_launch_base()
{
    if (gamer->launchBase[0] == '\0')
        return;
    const LaunchBaseDef* first = nullptr;
    for (const LaunchBaseDef& base : launch_base_defs) {
        if (base.name.empty())
            break;
        if (strcasecmp(base.name.c_str(), gamer->launchBase) != 0)
            continue;
        if (first == nullptr)
            first = &base;
        const bool scene_fits = gamer->launchScene[0] == '\0' || strcasecmp(base.scene.c_str(), gamer->launchScene) == 0;
        if (strcasecmp(base.zone.c_str(), gamer->launchZone) == 0 && scene_fits) {
            first = &base;
            break;
        }
    }
    if (first == nullptr)
        return;
    std::snprintf(gamer->launchZone, sizeof gamer->launchZone, "%s", first->zone.c_str());
    std::snprintf(gamer->launchScene, sizeof gamer->launchScene, "%s", first->scene.c_str());
}

// The script's map point: its heading gives the tag direction, its altitude the height.
void surface_start_at_script_point(dynamic& craft, double zone_x, double zone_y, double half, surface_start& start)
{
    const script_start& given = script_start_point;
    start.tagged = true;
    start.tag_start = {-given.y, given.x, 0.0};
    int32_t cosine = 0;
    int32_t sine = 0;
    fixed_sin_cos(cosine, sine, static_cast<uint32_t>(given.heading & 0xffff) << 16);
    start.tag_direction = start.tag_start;
    start.tag_direction.x += surface_script_look * cosine / 1073741824.0;
    start.tag_direction.y += surface_script_look * sine / 1073741824.0;
    const double planet_x = half + zone_x + given.x;
    const double planet_z = half - zone_y + given.y;
    float height = pte_ground_height(planet_x, planet_z);
    pte_set_origin(planet_x, height, planet_z);
    if (given.altitude_ft != 0) {
        if (given.altitude_ft > 0 && height < 0.0f)
            height = 0.0f;
        height += static_cast<float>(given.altitude_ft * 0.3048);
        craft.on_ground = 0;
        craft.hold_altitude = height;
    }
    start.point = {zone_y, zone_x, height};
    frame3d_identity(start.reference);
}

// The launch zone's cell of the planet map, or the script's point within it; the default point
// stays when the planet has no such zone.
void surface_start_in_zone(dynamic& craft, const region* where, surface_start& start)
{
    surface_load_planet(where);
    surface_choose_launch_base();
    double half = 0.0;
    const pte_mzone* const zone = pte_find_mzone(where->name, gamer->launchZone, half);
    if (zone == nullptr)
        return;
    const double zone_x = zone->block_u * surface_cell_size - half;
    const double zone_y = -(zone->block_v * surface_cell_size - half);
    start.point = {zone_y - surface_half_cell, zone_x + surface_half_cell, 0.0};
    if (script_start_point_set())
        surface_start_at_script_point(craft, zone_x, zone_y, half, start);
}

// Puts the craft at the start point, facing along its start tag (turned into the world by the
// reference frame) or along +x without one.
void surface_put_craft(dynamic& craft, const surface_start& start)
{
    craft.speed = craft.objdef != nullptr ? static_cast<float>(craft.objdef->vcruise) : craft.speed;
    craft.hold_altitude = -1.0f;
    vec3d at = start.point;
    vec3d look = at;
    if (start.tagged) {
        vec3d tag_start;
        vec3d tag_direction;
        frame3d_rotate(tag_start, start.reference, start.tag_start);
        vec3d_add_assign(tag_start, start.reference.origin);
        frame3d_rotate(tag_direction, start.reference, start.tag_direction);
        vec3d_add_assign(tag_direction, start.reference.origin);
        vec3d_add_assign(at, tag_start);
        vec3d facing;
        vec3d_sub(facing, tag_direction, tag_start);
        vec3d_normalize(facing, facing);
        vec3d_scale(facing, facing, craft.radius);
        vec3d_add(look, at, facing);
    } else {
        look.x += 100.0;
    }
    craft.face_towards(at, look);
    if (start_at_sea_level != 0)
        craft.on_ground = 0;
}

}  // namespace

void place_surface_start(dynamic* craft, region* where)
{
    if (strcasecmp(gamer->dockLocation, "MFB") == 0)
        return;
    craft->set_planet_item(where->entry_item);
    surface_start start;
    frame3d_identity(start.reference);
    if (!surface_start_at_base(*craft, where, start))
        surface_start_in_zone(*craft, where, start);
    surface_put_craft(*craft, start);
}
