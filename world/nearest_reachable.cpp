/*
 * Searches the loaded space regions for a suitable object and keeps the one with the fewest route
 * hops. The best count so far is passed to each search as its limit, and each route found is
 * released once its hops are counted.
 */
#include "world/nearest_reachable.h"

#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "world/region_load.h"
#include "world/relations.h"
#include "world/route_search.h"
#include "world/routes.h"

namespace {

bool nearest_has_type(const dynamic& candidate, int16_t type_a, int16_t type_b, int16_t type_c)
{
    const objdef* const type = candidate.type_record();
    return type != nullptr && (type->type == type_a || type->type == type_b || type->type == type_c);
}

bool nearest_may_take(dynamic* obj, dynamic* candidate)
{
    return candidate->status == STATUS_ACTIVE && candidate->disabled == 0 && !candidate->is_command_craft() &&
           !is_hostile(obj, candidate, false) && !is_hostile(candidate, obj, false);
}

// The hops of a route just found; a cached one does not tell them, so they are counted.
int nearest_route_hops(const route& found)
{
    return route_hops != 0 ? route_hops : route_step_count(found);
}

}  // namespace

dynamic* find_nearest_reachable(dynamic* obj, int16_t type_a, int16_t type_b, int16_t type_c)
{
    region* here = obj->region;
    // Routes are measured between space regions, so a craft on a surface starts from the parent
    // region.
    if (here != nullptr && here->surface_kind != 0)
        here = here->parent;
    if (here == nullptr)
        return nullptr;
    int best = route_hops_none;
    dynamic* nearest = nullptr;
    for (region* where = loaded_regions; where != nullptr; where = where->next) {
        if (where->surface_kind != 0)
            continue;
        for (dynamic* candidate = where->objects; candidate != nullptr; candidate = candidate->next) {
            if (!nearest_has_type(*candidate, type_a, type_b, type_c) || !nearest_may_take(obj, candidate))
                continue;
            // Nothing can be nearer than the same region, so this wins over any best already
            // found.
            if (where == here)
                return candidate;
            // The marks of the previous search must be cleared before the next one starts.
            regions_clear_visited();
            route* const found = route_find(here, where, object_display_name(obj), best);
            if (found == nullptr)
                continue;
            // The hops are read before the release, because counting them may need the route
            // itself.
            const int hops = nearest_route_hops(*found);
            route_release(found);
            // A cached route is answered whatever its length, so it must beat the best itself.
            if (hops < best) {
                best = hops;
                nearest = candidate;
            }
            // Other objects in this region are equally many hops away, so one route per region is
            // enough. On a tie between regions the earlier one stays.
            break;
        }
    }
    return nearest;
}
