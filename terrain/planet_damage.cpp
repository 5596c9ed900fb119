/*
 * Keeps craters in two places: as marks on the region, which outlast the loaded planet, and in the
 * terrain of the planet itself. New craters go to both, and restamping copies the marks into a
 * planet that has none.
 */
#include "terrain/planet_damage.h"

#include <cstdio>
#include <strings.h>

#include "core/diagnostics.h"
#include "core/recorded_calls.h"
#include "core/region_table.h"
#include "terrain/pte_craters.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_planet_load.h"
#include "terrain/pte_terrain.h"
#include "terrain/terrain_cells.h"

namespace {

constexpr int planet_damage_log_level = 1;

}  // namespace

void pte_add_crater(region* where, double x, double y, double z, float radius)
{
    // Kept for the callers' tests, which run without a planet.
    record_call({.what = "pte_add_crater", .amount = static_cast<int>(radius), .at = {x, y, z}});
    if (where == nullptr || where->name == nullptr || pte_planet == nullptr || !terrain.planet_ready ||
        strcasecmp(where->name, pte_planet->name) != 0)
        return;
    // Half the map width moves the origin from the centre to a corner and the axes swap: with one
    // block, x 1000 and y 2000 become u 104400 and v 101400.
    const float half = static_cast<float>(terrain.map_blocks * 102400.0);
    const float cells = radius / pte_cell_size;
    region_push_crater_mark(*where, half + y, half - x, cells);
    pte2AddCrater(*pte_planet, half + y, half - x, static_cast<int>(cells));
}

void pte_restamp_craters(const region& where)
{
    // A planet that already has craters is skipped, or its marks would be stamped twice.
    if (pte_planet == nullptr || pte_planet->craters != nullptr || where.crater_marks == nullptr)
        return;
    int count = 0;
    for (const crater_mark* mark = where.crater_marks; mark != nullptr; mark = mark->next, ++count)
        pte2AddCrater(*pte_planet, mark->u, mark->v, static_cast<int>(mark->radius));
    // Once per planet load: the planet then has craters.
    if (debug_log != nullptr && debug_level > planet_damage_log_level)
        std::fprintf(debug_log, "Restamped %d crater marks on %s\n", count, pte_planet->name);
}
