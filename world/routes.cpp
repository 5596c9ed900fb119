/*
 * Keeps the route cache and turns stored hops back into gate objects. A route stays cached while
 * it has uses left; giving back the last one unlinks and deletes it. hud_route is a second pointer
 * to a route and is cleared whenever that route goes.
 */
#include "world/routes.h"

#include "core/region_table.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "world/route_search.h"

route* route_cache = nullptr;
route* hud_route = nullptr;

namespace {

// An all-zero record marks the end of the route. A hop from region 0 through item 0 still counts,
// as its destination is not 0.
bool routes_step_filled(const route_step& step)
{
    return step.item != 0 || step.from != 0 || step.to != 0;
}

void routes_unlink(const route* held)
{
    for (route** link = &route_cache; *link != nullptr; link = &(*link)->next) {
        if (*link == held) {
            *link = held->next;
            return;
        }
    }
}

}  // namespace

void route_release(route* held)
{
    if (--held->uses > 0)
        return;
    routes_unlink(held);
    if (hud_route == held)
        hud_route = nullptr;
    delete held;
}

// Ignores the use counts, so no caller may still hold a route.
void route_free_all()
{
    while (route_cache != nullptr) {
        route* const next = route_cache->next;
        delete route_cache;
        route_cache = next;
    }
    hud_route = nullptr;
}

int route_step_count(const route& held)
{
    int count = 0;
    while (count < route_max_hops && routes_step_filled(held.hops[count]))
        ++count;
    return count;
}

dynamic* route_step_object(const route& held, int hop)
{
    if (hop < 0 || hop >= route_max_hops)
        return nullptr;
    const route_step& step = held.hops[hop];
    if (step.from >= region_count)
        return nullptr;
    const region& start = regions[step.from];
    const int k = step.item - start.first_item;
    if (k < 0 || k >= start.item_count)
        return nullptr;
    return start.items[k].object;
}

dynamic* dynamic::route_next_gate(::region* from, ::region* to)
{
    regions_clear_visited();
    route* const found = route_find(from, to, object_display_name(this), route_max_hops);
    if (found == nullptr)
        return nullptr;
    route_flag = 0;
    route_state = static_cast<int16_t>(found->from);
    dynamic* const gate = route_step_object(*found, 0);
    // The gate is fetched first, since this release may delete the route.
    route_release(found);
    return gate;
}
