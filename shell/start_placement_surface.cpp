#include "shell/start_placement.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/class_registry.h"
#include "core/diagnostics.h"
#include "core/dv_math.h"
#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "core/launch_bases.h"
#include "core/object_types.h"
#include "core/random.h"
#include "core/region_table.h"
#include "core/vec3d.h"
#include "mission/script_start_services.h"
#include "model/dv_model.h"
#include "model/instance_files.h"
#include "objects/dynamic.h"
#include "objects/launch_kinds.h"
#include "objects/model_tags.h"
#include "shell/player_start.h"
#include "ship/gamer.h"
#include "terrain/map_zones.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_interface.h"
#include "terrain/pte_objects.h"
#include "terrain/pte_planet_load.h"
#include "terrain/pte_terrain.h"
#include "terrain/start_services.h"
#include "terrain/zone_queries.h"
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
constexpr int surface_waypoint_tag = 12;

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
    pte_set_planet_clock(where->entry_item);
    if (pte_planet != nullptr)
        return;
    char text[128];
    std::snprintf(text, sizeof text, "Restart: PTE ERROR: planet %s not supported", where->name);
    report_fatal_error(text);
    shutdown_and_exit(surface_fatal_exit);
}

// The record's launch base entry: the one of its zone (and scene, when one is set), else the first
// of its name; null without one. A chosen entry gives the record its zone and scene.
const LaunchBaseDef* surface_choose_launch_base()
{
    if (gamer->launchBase[0] == '\0')
        return nullptr;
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
        return nullptr;
    std::snprintf(gamer->launchZone, sizeof gamer->launchZone, "%s", first->zone.c_str());
    std::snprintf(gamer->launchScene, sizeof gamer->launchScene, "%s", first->scene.c_str());
    return first;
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

// The zone's placement of the launch scene; null without one.
const pte_scene_placement* surface_launch_placement(const pte_mzone* zone)
{
    const int count = pte2MzoneSceneCount(zone);
    for (int id = 0; id < count; ++id) {
        const pte_scene_placement* const placement = pte2MzoneSceneAt(zone, id);
        if (placement != nullptr && placement->scene != nullptr &&
            strcasecmp(placement->scene->name, gamer->launchScene) == 0)
            return placement;
    }
    return nullptr;
}

// The launch scene's place on the ground; ground below sea level starts at sea level.
void surface_start_at_scene(const pte_scene_placement& placement, double half, surface_start& start)
{
    pte_set_origin(placement.u, 0.0, placement.v);
    start.point = {-(placement.v - half), placement.u - half, pte_ground_height(placement.u, placement.v)};
    if (start.point.z < 0.0) {
        start_at_sea_level = 1;
        start.point.z = 0.0;
    }
}

// The models an instance file places and their file names, freed with it.
struct surface_instances {
    dvModel** models = nullptr;
    std::string* names = nullptr;
    int count = 0;

    // The instance file of a scene object: its name with ".3dg".
    explicit surface_instances(const pte_scene_object& object)
    {
        const std::string file = std::string(object.def->name) + ".3dg";
        int name_count = 0;
        models = load_instance_file(file.c_str(), count);
        names = load_instance_names(file.c_str(), name_count);
        if (name_count < count)
            count = name_count;
    }
    surface_instances(const surface_instances&) = delete;
    surface_instances& operator=(const surface_instances&) = delete;
    ~surface_instances()
    {
        for (int i = 0; models != nullptr && i < count; ++i)
            delete models[i];
        delete[] models;
        delete[] names;
    }

    // The model has a start tag and its file names an object type.
    bool has_pad(int i) const
    {
        int tags = 0;
        model_count_tags(surface_waypoint_tag, tags, models[i]);
        return tags > 0 && launch_type_by_model(names[i].c_str()) != 0;
    }
    // A pad whose object type is the record's launch base.
    bool has_base_pad(int i) const
    {
        return has_pad(i) &&
               class_is_named_base(class_find_by_index(launch_type_by_model(names[i].c_str())), gamer->launchBase, nullptr);
    }
};

// The instance's placement as an object frame: the model's x, y, z are the object's -y, z, x.
frame3d surface_instance_frame(const dvModel& model)
{
    dvMatrix placement;
    model.getLocalMatrix(placement);
    frame3d frame{};
    model_tag_point(frame.origin, dvVector(0.0f, 0.0f, 0.0f), placement);
    const dvVector axes[3] = {dvVector(0.0f, 0.0f, 1.0f), dvVector(-1.0f, 0.0f, 0.0f), dvVector(0.0f, 1.0f, 0.0f)};
    for (int column = 0; column < 3; ++column) {
        vec3d end;
        model_tag_point(end, axes[column], placement);
        frame.rotation[0][column] = static_cast<float>(end.x - frame.origin.x);
        frame.rotation[1][column] = static_cast<float>(end.y - frame.origin.y);
        frame.rotation[2][column] = static_cast<float>(end.z - frame.origin.z);
    }
    return frame;
}

// The craft starts standing on the pad's first start tag.
void surface_take_pad(dynamic& craft, const dvModel& pad, surface_start& start)
{
    start.tagged = pick_start_waypoint(&pad, nullptr, start.tag_start, start.tag_direction, false);
    start.reference = surface_instance_frame(pad);
    craft.speed = 0.0f;
    if (start_at_sea_level != 0)
        start_on_pad = 1;
}

// The pad of the launch base's instance file among the scene's objects; a later object's pad
// replaces an earlier one. False when none has one.
bool surface_take_base_pad(dynamic& craft, const pte_scene_def& scene, const LaunchBaseDef* base, surface_start& start)
{
    if (base == nullptr)
        return false;
    bool taken = false;
    const int count = pte2SceneObjectCount(scene);
    for (int n = 0; n < count; ++n) {
        const pte_scene_object* const object = pte2SceneObjectAt(scene, n);
        if (object == nullptr || object->def == nullptr || strcasecmp(object->def->name, base->instance_file.c_str()) != 0)
            continue;
        const surface_instances instances(*object);
        for (int i = 0; i < instances.count; ++i) {
            if (instances.has_base_pad(i)) {
                surface_take_pad(craft, *instances.models[i], start);
                taken = true;
                break;
            }
        }
    }
    return taken;
}

// Without the base's pad, a pad drawn at random from each object's instance file in turn; the
// last object with one gives it.
void surface_take_random_pad(dynamic& craft, const pte_scene_def& scene, surface_start& start)
{
    const int count = pte2SceneObjectCount(scene);
    for (int n = 0; n < count; ++n) {
        const pte_scene_object* const object = pte2SceneObjectAt(scene, n);
        if (object == nullptr || object->def == nullptr)
            continue;
        const surface_instances instances(*object);
        int pads = 0;
        for (int i = 0; i < instances.count; ++i)
            pads += instances.has_pad(i) ? 1 : 0;
        if (pads == 0)
            continue;
        int pick = game_rand() % pads;
        for (int i = 0; i < instances.count; ++i) {
            if (instances.has_pad(i) && pick-- == 0) {
                surface_take_pad(craft, *instances.models[i], start);
                break;
            }
        }
        game_rand();
    }
}

// The launch zone's cell of the planet map, or the script's point within it, or the launch
// scene's place and pad; the default point stays when the planet has no such zone.
void surface_start_in_zone(dynamic& craft, const region* where, surface_start& start)
{
    surface_load_planet(where);
    const LaunchBaseDef* const base = surface_choose_launch_base();
    double half = 0.0;
    const pte_mzone* const zone = pte_find_mzone(where->name, gamer->launchZone, half);
    if (zone == nullptr)
        return;
    const double zone_x = zone->block_u * surface_cell_size - half;
    const double zone_y = -(zone->block_v * surface_cell_size - half);
    start.point = {zone_y - surface_half_cell, zone_x + surface_half_cell, 0.0};
    if (script_start_point_set()) {
        surface_start_at_script_point(craft, zone_x, zone_y, half, start);
        return;
    }
    const pte_scene_placement* const placement = surface_launch_placement(zone);
    if (placement == nullptr)
        return;
    surface_start_at_scene(*placement, half, start);
    if (!surface_take_base_pad(craft, *placement->scene, base, start))
        surface_take_random_pad(craft, *placement->scene, start);
}

// Puts the craft at the start point, facing along its start tag (turned into the world by the
// reference frame) or along +x without one.
void surface_put_craft(dynamic& craft, const surface_start& start)
{
    if (craft.objdef != nullptr)
        craft.speed_set = static_cast<float>(craft.objdef->vcruise);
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
