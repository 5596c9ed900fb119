/*
 * Finds the scenes placed in a planet's zones near a point, then either lists their objects for
 * placing or stamps them into the terrain window. pte2PlaceZoneObjects narrows the search from
 * zone to scene to object with one query box, carried with the mode in a placement_walk. Listing
 * fills zone_placements from the start, so a new list pass replaces the former result. Stamping
 * changes the cells, the colour map and the land mask instead, and adds no entries to the list.
 */
#include "terrain/zone_placement.h"

#include "terrain/pte_definitions.h"
#include "terrain/pte_objects.h"
#include "terrain/pte_planet_load.h"
#include "terrain/pte_terrain.h"
#include "terrain/pte_tokenizer.h"
#include "terrain/terrain_cells.h"

ZonePlacement zone_placements[pte_max_placements];
int zone_placement_count = 0;
uint8_t zone_placement_found = 0;

namespace {

// 128 cells of 800 units to each side of the point.
constexpr double placement_stamp_range = 102400.0;
constexpr uint8_t placement_scene_variant = 20;

struct placement_box {
    double low_u;
    double low_v;
    double high_u;
    double high_v;
    bool open;  // a negative range: every point is inside

    // Half-open: low < value <= high.
    bool holds(double u, double v) const { return open || (low_u < u && u <= high_u && low_v < v && v <= high_v); }
};

bool placement_in_range(double value, double low, double high)
{
    return low < value && value <= high;
}

// Edge mode: a u edge of the query box in the zone's u range and a v edge in its v range.
bool placement_box_touches(const placement_box& query, const pte_mzone& zone)
{
    if (query.open)
        return true;
    const double zone_u = zone.block_u * static_cast<double>(pte_block_size);
    const double zone_v = zone.block_v * static_cast<double>(pte_block_size);
    const bool u_edge = placement_in_range(query.low_u, zone_u, zone_u + pte_block_size) ||
                        placement_in_range(query.high_u, zone_u, zone_u + pte_block_size);
    const bool v_edge = placement_in_range(query.low_v, zone_v, zone_v + pte_block_size) ||
                        placement_in_range(query.high_v, zone_v, zone_v + pte_block_size);
    return u_edge && v_edge;
}

bool placement_scene_touches(const placement_box& query, const pte_scene_placement& placement)
{
    if (query.open)
        return true;
    // From here on the scene pointer is used unchecked; pte2PlaceZoneObjects passes over
    // placements without one.
    const pte_scene_def& scene = *placement.scene;
    const double u0 = placement.u + scene.extent_min_u;
    const double u1 = placement.u + scene.extent_max_u;
    const double v0 = placement.v + scene.extent_min_v;
    const double v1 = placement.v + scene.extent_max_v;
    return query.holds(u0, v0) || query.holds(u1, v0) || query.holds(u0, v1) || query.holds(u1, v1);
}

// Counts cells from the zone's corner and wraps the result into the window, so a position two and
// a half cells past the corner gives cell 2.
int placement_window_cell(double position, double corner)
{
    return pte_wrap_cell(static_cast<int>((position - corner) / pte_cell_size));
}

struct placement_walk {
    const pte_planet_record& planet;
    placement_box query;
    pte_placement_mode mode;
    bool list_full_logged = false;
};

// Adds one object to the list. When the list is full the object is dropped, its last_listed keeps
// the old value, and the log gets one line per walk, not one per object.
void placement_list(placement_walk& walk, const pte_mzone& zone, const pte_scene_placement& placement,
    pte_scene_object& object, double u, double v)
{
    if (zone_placement_count >= pte_max_placements) {
        if (!walk.list_full_logged)
            pte_log_line("terrain: more than 256 scene objects near the view; the rest are not placed");
        walk.list_full_logged = true;
        return;
    }
    const pte_scene_def& scene = *placement.scene;
    double ground = pte2HeightAtTerrain(u, v);
    // Objects over ground below zero stand at level zero, unless the scene's flags are 1, which
    // leaves them on the ground itself.
    if (ground < 0.0 && scene.flags != 1)
        ground = 0.0;
    ZonePlacement& entry = zone_placements[zone_placement_count];
    entry.def = object.def;
    entry.u = u;
    entry.height = ground + object.offset_height;
    entry.v = v;
    entry.rotation[0] = object.rot_x + scene.start[3];
    entry.rotation[1] = object.rot_y + scene.start[4];
    entry.rotation[2] = object.rot_z + scene.start[5];
    // Packs four numbers into one id, with room for 128 objects in a placement, 128 placements in
    // a zone and 128 zones on a planet. Planet 1, zone 2, placement 3, object 4 give 2097152 +
    // 32768 + 384 + 4 = 2130308. An index of 128 or more would run into the next field.
    entry.id = walk.planet.index * 0x200000 + zone.id * 0x4000 + placement.id * 128 + object.index;
    entry.flag = 0;
    entry.site = zone.site;
    // The object remembers its place in zone_placements, which holds until the next list pass
    // starts again from 0.
    object.last_listed = zone_placement_count++;
}

void placement_stamp_object(const pte_scene_def& scene, const pte_scene_object& object, int cell_u, int cell_v)
{
    TerrainCell& cell = terrain_cells[cell_u][cell_v];
    // Lifts a cell below zero to zero; higher ground is left as it is.
    if (scene.flags != 1 && object.flatten == 1 && cell.height <= 0.0f)
        cell.height = 0.0f;
    if (object.material != 0) {
        cell.variant = placement_scene_variant;
        cell.material = static_cast<uint8_t>(object.material);
    }
}

// Lays the scene's ground marks in whole cells around the placement. The mark's v offset is
// subtracted, so its rows run against v. Cells are indexed [u][v], but the colour map and the land
// mask [v][u].
void placement_stamp_marks(const placement_walk& walk, const pte_mzone& zone, const pte_scene_placement& placement)
{
    const double corner_u = zone.block_u * static_cast<double>(pte_block_size);
    const double corner_v = zone.block_v * static_cast<double>(pte_block_size);
    const int base_u = static_cast<int>((placement.u - corner_u) / pte_cell_size);
    const int base_v = static_cast<int>((placement.v - corner_v) / pte_cell_size);
    float flatten_height = -1.0f;
    for (const pte_ground_mark& mark : placement.scene->ground_marks) {
        const int u = base_u + mark.offset_u;
        const int v = base_v - mark.offset_v;
        if (!walk.query.holds(u * pte_cell_size + corner_u, v * pte_cell_size + corner_v))
            continue;
        const int wu = pte_wrap_cell(u);
        const int wv = pte_wrap_cell(v);
        TerrainCell& cell = terrain_cells[wu][wv];
        cell.variant = placement_scene_variant;
        cell.material = mark.ground;
        terrain_colour_map[wv][wu] = 0xFF000000u | static_cast<uint32_t>(terrain.ground_sets[mark.ground].mark_colour);
        if (mark.flatten != 1)
            continue;
        cell.flattened = 1;
        // The first flattened mark whose cell is not below zero sets the level for the marks after
        // it. Until one is found, each mark uses its own cell's height and the land mask stays
        // untouched.
        if (flatten_height < 0.0f)
            flatten_height = cell.height;
        if (flatten_height >= 0.0f)
            terrain_land_mask[wv][wu] = 0xFFFFFFFFu;
        pte2FlattenAround(wu, wv, flatten_height);
    }
}

void placement_walk_scene(placement_walk& walk, const pte_mzone& zone, const pte_scene_placement& placement)
{
    const double corner_u = zone.block_u * static_cast<double>(pte_block_size);
    const double corner_v = zone.block_v * static_cast<double>(pte_block_size);
    for (pte_scene_object* object = placement.scene->objects; object != nullptr; object = object->next) {
        const double u = placement.u + object->offset_u;
        const double v = placement.v + object->offset_v;
        // A placement with id -1 has its objects passed over, though a stamp pass still lays its
        // ground marks.
        if (!walk.query.holds(u, v) || placement.id == -1)
            continue;
        if (walk.mode != pte_placement_stamp)
            zone_placement_found = 1;
        if (walk.mode == pte_placement_list)
            placement_list(walk, zone, placement, *object, u, v);
        else
            placement_stamp_object(*placement.scene, *object, placement_window_cell(u, corner_u),
                placement_window_cell(v, corner_v));
    }
    if (walk.mode == pte_placement_stamp)
        placement_stamp_marks(walk, zone, placement);
}

}  // namespace

// Returns the number of listed objects, or -1 for an unknown planet or when none was found. A
// negative range makes the query open, so that nothing is ruled out by distance; a stamp pass
// ignores the range it is given and uses its own.
int pte2PlaceZoneObjects(int planet_index, double u, double v, double range, pte_placement_mode mode)
{
    if (planet_index < 0 || planet_index >= static_cast<int>(planet_table.size()))
        return -1;
    const double r = mode == pte_placement_stamp ? placement_stamp_range : range;
    placement_walk walk{planet_table[planet_index], {u - r, v - r, u + r, v + r, r < 0.0}, mode};
    // A stamp pass leaves both values alone, so what it returns still tells of earlier calls.
    if (mode == pte_placement_list) {
        zone_placement_found = 0;
        zone_placement_count = 0;
    }
    for (const pte_mzone* zone = walk.planet.zones; zone != nullptr; zone = zone->next) {
        if (!placement_box_touches(walk.query, *zone))
            continue;
        for (const pte_scene_placement* placement = zone->placements; placement != nullptr; placement = placement->next) {
            if (placement->scene != nullptr && placement_scene_touches(walk.query, *placement))
                placement_walk_scene(walk, *zone, *placement);
        }
    }
    return zone_placement_found ? zone_placement_count : -1;
}

// Sets a block of 4 x 4 heights, from one before the cell to two after it, so the ground is level
// one step beyond the cell's own corners. Only the middle cell is marked as flattened.
void pte2FlattenAround(int u, int v, float height)
{
    for (int du = -1; du <= 2; ++du) {
        for (int dv = -1; dv <= 2; ++dv)
            terrain_cells[pte_wrap_cell(u + du)][pte_wrap_cell(v + dv)].height = height;
    }
    terrain_cells[pte_wrap_cell(u)][pte_wrap_cell(v)].flattened = 1;
}
