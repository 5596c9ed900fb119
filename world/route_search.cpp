/*
 * Finds the route with the fewest hops between two regions. route_find looks in the shared cache,
 * then runs route_search with limits 1, 2, 3 and so on, so the first path found is a shortest one.
 * A search that succeeds leaves its path marked, so regions_clear_visited must run before the next
 * route_find. Each route returned carries one use, which the caller gives back through
 * route_release.
 */
#include "world/route_search.h"

#include <cstdio>
#include <new>

#include "core/diagnostics.h"
#include "core/region_table.h"
#include "world/routes.h"

int route_hops = route_hops_none;

namespace {

bool route_search_is_hop(const region_item& item)
{
    return item.type == REGION_ITEM_JUMPGATE || item.type == REGION_ITEM_WORMHOLE;
}

// The region a gate or wormhole leads to; null when its link is missing, which a damaged or
// hand-made table can leave.
region* route_search_destination(const region_item& item)
{
    if (item.links == nullptr || item.link_count <= 0)
        return nullptr;
    return item.links[0];
}

// Direction counts: a held route from 3 to 7 does not answer a request from 7 to 3.
route* route_search_cached(int from, int to)
{
    for (route* held = route_cache; held != nullptr; held = held->next) {
        if (held->from == from && held->to == to)
            return held;
    }
    return nullptr;
}

route* route_search_new(int from, int to)
{
    route* const made = new (std::nothrow) route{};
    if (made == nullptr)
        alloc_failed(".\\Connect", __LINE__);
    // The first use belongs to the caller whose request made the route.
    made->uses = 1;
    made->from = static_cast<uint16_t>(from);
    made->to = static_cast<uint16_t>(to);
    return made;
}

}  // namespace

void regions_clear_visited()
{
    for (int i = 0; i < region_count; ++i)
        regions[i].flags = static_cast<int16_t>(regions[i].flags & ~REGION_FLAG_VISITED);
}

void route_set_hop(route& found, int hop, int item, int from, int to)
{
    found.hops[hop] = route_step{static_cast<uint16_t>(item), static_cast<uint16_t>(from), static_cast<uint16_t>(to)};
}

// Hops are written from the last back to the first as the recursion returns. For A to C through B
// with limit 2, the call on B stores hop 1, then the call on A stores hop 0.
bool route_search(route& found, int depth, int limit, region* where, int to_index)
{
    where->flags = static_cast<int16_t>(where->flags | REGION_FLAG_VISITED);
    for (int k = 0; k < where->item_count; ++k) {
        const region_item& item = where->items[k];
        if (!route_search_is_hop(item))
            continue;
        region* const next = route_search_destination(item);
        if (next == nullptr || (next->flags & REGION_FLAG_VISITED) != 0)
            continue;
        if (next->index == to_index || (limit > 1 && route_search(found, depth + 1, limit - 1, next, to_index))) {
            // The stored item number is table-wide: with first_item 40, the region's item 3 is
            // kept as 43, and route_step_object subtracts it again.
            route_set_hop(found, depth, where->first_item + k, where->index, next->index);
            return true;
        }
    }
    where->flags = static_cast<int16_t>(where->flags & ~REGION_FLAG_VISITED);
    return false;
}

route* route_find(region* from, region* to, const char* requester, int limit)
{
    if (debug_log != nullptr && from != nullptr && to != nullptr)
        std::fprintf(debug_log, "%s Searching for route from %s to %s\n", requester, from->name, to->name);
    route_hops = route_hops_none;
    if (from == nullptr || to == nullptr)
        return nullptr;
    if (route* const held = route_search_cached(from->index, to->index)) {
        route_hops = 0;
        ++held->uses;
        return held;
    }
    route* const found = route_search_new(from->index, to->index);
    if (limit > route_max_hops)
        limit = route_max_hops;
    // The bound is exclusive, so a limit of 32 allows 31 hops at most. A request with from equal
    // to to finds nothing, because the start is already marked.
    for (int depth_limit = 1; depth_limit < limit; ++depth_limit) {
        if (route_search(*found, 0, depth_limit, from, to->index)) {
            route_hops = depth_limit;
            found->next = route_cache;
            route_cache = found;
            return found;
        }
    }
    // A failure is not cached, so asking again repeats the whole search.
    delete found;
    return nullptr;
}

route* route_find_plain(region* from, region* to)
{
    regions_clear_visited();
    return route_find(from, to, "", route_max_hops);
}
