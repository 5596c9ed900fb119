/*
 * Places a region-space position on a planet's terrain map and finds the zone, scene placement or
 * site there. The position becomes terrain u and v, and those become a block index. Zones and
 * sites are matched by block, scene placements by their own extents in u and v. The finders walk
 * the planet's linked lists and return the first match, so list order decides between overlapping
 * records. The contains functions put one given record to the same tests, and the returned
 * pointers lead into the planet's own lists.
 */
#include "terrain/zone_queries.h"

namespace {

// The same 800 x 256 units that one of map_blocks stands for below, so block indices count map
// blocks.
constexpr double zones_block_size = 204800.0;

struct zones_block {
    int u;
    int v;
};

// The terrain point of a region-space position, half the map taken in single precision as the
// zone tables were laid out with it.
void zones_terrain_point(const vec3d& position, const pte_planet_record& planet, double& u, double& v)
{
    // The region's origin falls in the middle of the map. With map_blocks 4, half is 409600, and x
    // 100000, y -50000 gives u 359600 and v 309600, which is block (1, 1).
    const double half = static_cast<float>(planet.map_blocks * 800 * 256 * 0.5);
    u = half + position.y;
    v = half - position.x;
}

zones_block zones_block_of(const vec3d& position, const pte_planet_record& planet)
{
    double u = 0.0;
    double v = 0.0;
    zones_terrain_point(position, planet, u, v);
    return {static_cast<int>(u / zones_block_size), static_cast<int>(v / zones_block_size)};
}

bool zones_in_block(const pte_mzone& zone, zones_block block)
{
    return zone.block_u == block.u && zone.block_v == block.v;
}

// The extents are offsets from the placement's own point, edges included: with placement.u 1000
// and extent_min_u -200, a u of 800 is still inside. The scene must not be null, which both
// callers check first.
bool zones_inside_scene(const pte_scene_placement& placement, double u, double v)
{
    const pte_scene_def* const scene = placement.scene;
    const double du = u - placement.u;
    const double dv = v - placement.v;
    return scene->extent_min_u <= du && du <= scene->extent_max_u && scene->extent_min_v <= dv &&
           dv <= scene->extent_max_v;
}

// Site bounds are block indices with both ends included, so min_u 2 and max_u 4 span three blocks.
bool zones_inside_site(const pte_site& site, zones_block block)
{
    return site.min_u <= block.u && block.u <= site.max_u && site.min_v <= block.v && block.v <= site.max_v;
}

}  // namespace

const pte_mzone* pte_find_mzone_at(const vec3d& position, const pte_planet_record* planet)
{
    if (planet == nullptr)
        return nullptr;
    const zones_block block = zones_block_of(position, *planet);
    for (const pte_mzone* zone = planet->zones; zone != nullptr; zone = zone->next) {
        if (zones_in_block(*zone, block))
            return zone;
    }
    return nullptr;
}

const pte_scene_placement* pte_find_scene_at(const vec3d& position, const pte_planet_record* planet)
{
    if (planet == nullptr)
        return nullptr;
    const zones_block block = zones_block_of(position, *planet);
    double u = 0.0;
    double v = 0.0;
    zones_terrain_point(position, *planet, u, v);
    for (const pte_mzone* zone = planet->zones; zone != nullptr; zone = zone->next) {
        // Placements are tried only in zones of the position's block, so a scene reaching over the
        // block's edge is not found from the neighbouring block.
        if (!zones_in_block(*zone, block))
            continue;
        for (const pte_scene_placement* placement = zone->placements; placement != nullptr;
             placement = placement->next) {
            if (placement->scene != nullptr && zones_inside_scene(*placement, u, v))
                return placement;
        }
    }
    return nullptr;
}

const pte_site* pte_find_site_at(const vec3d& position, const pte_planet_record* planet)
{
    if (planet == nullptr)
        return nullptr;
    const zones_block block = zones_block_of(position, *planet);
    for (const pte_site* site = planet->sites; site != nullptr; site = site->next) {
        if (zones_inside_site(*site, block))
            return site;
    }
    return nullptr;
}

bool pte_mzone_contains(const pte_mzone* zone, const vec3d& position, const pte_planet_record* planet)
{
    return zone != nullptr && planet != nullptr && zones_in_block(*zone, zones_block_of(position, *planet));
}

// Tests the extents alone, without the block test of the zone that pte_find_scene_at makes first.
bool pte_scene_contains(const pte_scene_placement* placement, const vec3d& position,
                        const pte_planet_record* planet)
{
    if (placement == nullptr || planet == nullptr || placement->scene == nullptr)
        return false;
    double u = 0.0;
    double v = 0.0;
    zones_terrain_point(position, *planet, u, v);
    return zones_inside_scene(*placement, u, v);
}

bool pte_site_contains(const pte_site* site, const vec3d& position, const pte_planet_record* planet)
{
    return site != nullptr && planet != nullptr && zones_inside_site(*site, zones_block_of(position, *planet));
}

// Starts at any zone, so a search can go on from a match's next.
const pte_mzone* pte2FindMzoneById(const pte_mzone* first, int id)
{
    for (const pte_mzone* zone = first; zone != nullptr; zone = zone->next) {
        if (zone->id == id)
            return zone;
    }
    return nullptr;
}

int pte2MzoneSceneCount(const pte_mzone* zone)
{
    int count = 0;
    for (const pte_scene_placement* p = zone != nullptr ? zone->placements : nullptr; p != nullptr; p = p->next)
        ++count;
    return count;
}

const pte_scene_placement* pte2MzoneSceneAt(const pte_mzone* zone, int id)
{
    for (const pte_scene_placement* p = zone != nullptr ? zone->placements : nullptr; p != nullptr; p = p->next) {
        if (p->id == id)
            return p;
    }
    return nullptr;
}
