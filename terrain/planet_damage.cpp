#include "terrain/planet_damage.h"

#include <strings.h>

#include "core/recorded_calls.h"
#include "core/region_table.h"
#include "terrain/pte_craters.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_planet_load.h"
#include "terrain/pte_terrain.h"
#include "terrain/terrain_cells.h"

// TODO(stand-in): the region keeps no crater marks yet, so a reloaded planet loses its craters;
// each call is also recorded.
void pte_add_crater(region* where, double x, double y, double z, float radius)
{
    record_call({.what = "pte_add_crater", .amount = static_cast<int>(radius), .at = {x, y, z}});
    if (where == nullptr || where->name == nullptr || pte_planet == nullptr || !terrain.planet_ready ||
        strcasecmp(where->name, pte_planet->name) != 0)
        return;
    const float half = static_cast<float>(terrain.map_blocks * 102400.0);
    pte2AddCrater(*pte_planet, half + y, half - x, static_cast<int>(radius / pte_cell_size));
}
