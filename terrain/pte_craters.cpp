/*
 * Keeps the crater shape maps, each planet's linked list of craters and a short list of those
 * reaching the terrain window. Shapes are loaded by definition index; craters are appended to a
 * planet and later picked by pte2SelectNearCraters, which measures them from the view's cell. The
 * planet owns its craters, and near_craters merely points at them.
 */
#include "terrain/pte_craters.h"

#include <cstring>
#include <string>
#include <utility>

#include "terrain/pte_definitions.h"
#include "terrain/pte_map_files.h"
#include "terrain/pte_planet_load.h"
#include "terrain/terrain_view.h"
#include "terrain/pte_terrain.h"

pte_crater_def crater_table[pte_max_craters];
int crater_count = 0;
crater_item* near_craters[pte_max_craters];
int near_crater_count = 0;

namespace {

constexpr int craters_cell_size = 800;
constexpr int craters_row_size = 256;
constexpr int craters_profile_size = 128;
constexpr uint8_t craters_level_ground = 128;
constexpr int craters_window_reach = 128;

// A crater that leaves the ground as it was: level profile, the cells' own materials.
void craters_flatten(uint8_t (&map)[pte_crater_map_size])
{
    // Each 256-byte row gets 128 profile bytes at the level value, then 128 material bytes of 0.
    for (int row = 0; row < pte_crater_map_size; row += craters_row_size) {
        std::memset(map + row, craters_level_ground, craters_profile_size);
        std::memset(map + row + craters_profile_size, 0, craters_row_size - craters_profile_size);
    }
}

}  // namespace

void pte2LoadCraterMaps()
{
    for (int i = 0; i < crater_count; ++i)
        pte2LoadCraterMap(crater_table[i].name, i);
}

void pte2LoadCraterMap(const char* name, int i)
{
    const std::string file = std::string(name) + ".pcr";
    if (!pte_copy_required_file(file.c_str(), crater_table[i].map, sizeof crater_table[i].map))
        craters_flatten(crater_table[i].map);
}

void pte2AddCrater(pte_planet_record& planet, double u, double v, int radius)
{
    // link addresses the pointer to be filled, so an empty list and a tail are handled alike. The
    // new index is one above the last item's, or 0 in an empty list.
    crater_item** link = &planet.craters;
    int index = 0;
    for (; *link != nullptr; link = &(*link)->next)
        index = (*link)->index + 1;
    auto* const item = new crater_item{};
    item->index = index;
    // Whole cells of 800 units: u = 1700 lies in cell 2.
    item->cell_u = static_cast<int>(u) / craters_cell_size;
    item->cell_v = static_cast<int>(v) / craters_cell_size;
    item->u = u;
    item->v = v;
    item->radius = radius;
    *link = item;
    terrain.rebuild = 1;
}

void pte2SelectNearCraters()
{
    near_crater_count = 0;
    if (pte_planet == nullptr)
        return;
    for (crater_item* item = pte_planet->craters; item != nullptr; item = item->next) {
        item->low_u = static_cast<float>(item->cell_u - view_abs_cell_u - item->radius);
        item->low_v = static_cast<float>(item->cell_v - view_abs_cell_v - item->radius);
        item->high_u = static_cast<float>(item->cell_u + item->radius - view_abs_cell_u);
        item->high_v = static_cast<float>(item->cell_v + item->radius - view_abs_cell_v);
        // Both axes must overlap the reach. A crater 130 cells away with radius 5 starts at 125
        // and is taken; with radius 2 it starts at 128 and is not.
        const bool touches = item->low_u < craters_window_reach && item->high_u > -craters_window_reach &&
                             item->low_v < craters_window_reach && item->high_v > -craters_window_reach;
        if (touches && near_crater_count < pte_max_craters)
            near_craters[near_crater_count++] = item;
    }
}

// Each next pointer is read before its crater is deleted, and the head ends null. near_craters
// keeps its old pointers until the next selection.
void pte_free_craters(pte_planet_record& planet)
{
    while (planet.craters != nullptr)
        delete std::exchange(planet.craters, planet.craters->next);
}
