/*
 * Finds jump portals in the surface scenery of the current planet and gives their map positions.
 * Each scene object names an instance file; its instances are read, filtered by object type and
 * moved from terrain coordinates to positions measured from the map's centre. Both searches end in
 * portal_append, which adds behind the entries already counted, so several scenes can fill one
 * array.
 */
#include "world/jump_portals.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/object_types.h"
#include "model/instance_files.h"
#include "terrain/pte_objects.h"
#include "terrain/pte_planet_load.h"
#include "terrain/zone_queries.h"
#include "world/surface_objects.h"

namespace {

constexpr double portal_block_size = 204800.0;
constexpr size_t portal_name_size = 64;

// Half the width of the current planet's surface map; the zone tables were laid out with it in
// single precision.
double portal_half_map()
{
    // One block is 800 * 256 = 204800 units, the same as portal_block_size; a map of 4 blocks has
    // a half width of 409600.
    return static_cast<float>(pte_planet->map_blocks * 800 * 256 * 0.5);
}

// The instance file of a scene object: its bare name and ".3dg"; false for a name with a path.
bool portal_instance_file(const pte_scene_object& object, char (&file)[portal_name_size])
{
    const char* const name = object.def != nullptr ? object.def->name : nullptr;
    if (name == nullptr || name[0] == '\0' || std::strpbrk(name, "/\\:") != nullptr)
        return false;
    // snprintf returns the length the full name needs, so a name of more than 59 characters is
    // refused instead of being cut to another file's name.
    return std::snprintf(file, sizeof file, "%s.3dg", name) < static_cast<int>(sizeof file);
}

std::vector<placed_instance> portal_instances(const pte_scene_object& object)
{
    char file[portal_name_size];
    return portal_instance_file(object, file) ? read_instance_file(file) : std::vector<placed_instance>{};
}

bool portal_is_portal(const placed_instance& instance)
{
    if (instance.name == nullptr)
        return false;
    const int type = object_type_index_of_file(instance.name);
    return type < object_type_count && type == jump_portal_type;
}

// Appends the portals among the instances, placed at the terrain point (u, v) of the map.
void portal_append(const std::vector<placed_instance>& instances, double u, double v, vec3d* out, int& count,
                   int capacity)
{
    const double half = portal_half_map();
    for (const placed_instance& instance : instances) {
        if (count >= capacity)
            return;
        // v runs against x while u runs along y. With a half width of 409600, an instance at its
        // own origin placed at u = 204800, v = 0 lands at x = 409600, y = -204800.
        if (portal_is_portal(instance))
            out[count++] = vec3d{instance.frame.origin.x + half - v, instance.frame.origin.y + u - half,
                                 instance.frame.origin.z};
    }
}

}  // namespace

void jump_portals_near(vec3d* out, int& count, int capacity, const vec3d& point)
{
    if (pte_planet == nullptr)
        return;
    for (const pte_mzone* zone = pte_planet->zones; zone != nullptr; zone = zone->next) {
        for (const pte_scene_placement* at = zone->placements; at != nullptr; at = at->next) {
            if (!pte_scene_contains(at, point, pte_planet))
                continue;
            for (const pte_scene_object* object = at->scene->objects; object != nullptr; object = object->next)
                portal_append(portal_instances(*object), at->u, at->v, out, count, capacity);
        }
    }
}

void jump_portals_of_zone(const pte_mzone& zone, int& count, int capacity, vec3d* out)
{
    const pte_scene_def* const scene = pte2FindScene(zone.name);
    if (pte_planet == nullptr || scene == nullptr)
        return;
    for (const pte_scene_object* object = scene->objects; object != nullptr; object = object->next) {
        const std::vector<placed_instance> instances = portal_instances(*object);
        if (instances.empty())
            continue;
        portal_append(instances, zone.block_u * portal_block_size, zone.block_v * portal_block_size, out, count,
                      capacity);
        // The search ends at the first object with instances, even if none of them was a portal.
        return;
    }
}

void surface_portal_positions(double x, double y, int& count, vec3d* positions)
{
    // Set before the search, so that the count is 0 when no planet is loaded.
    count = 0;
    jump_portals_near(positions, count, jump_portal_capacity, vec3d{x, y, 0.0});
}
