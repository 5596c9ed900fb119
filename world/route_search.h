// Finding routes between regions: iterative deepening over the gate and wormhole links of the
// region table, answered from the route cache when the pair is held. The search marks regions
// visited (bit 0 of region.flags), so searches do not nest.
#pragma once

#include <cstdint>

struct route;
struct region;

// region.flags bit of a region on the searched path.
inline constexpr int16_t REGION_FLAG_VISITED = 0x1;

// Hops of the route the last search found; 0 when the last request was answered from the cache;
// 33 when no route was found.
extern int route_hops;
inline constexpr int route_hops_none = 33;

// Clears the visited mark of every region; callers do this before route_find.
void regions_clear_visited();

// Fills hop record `hop` of the route.
void route_set_hop(route& found, int hop, int item, int from, int to);

// The depth-first step: true when the region of index to_index can be reached from `where` in at
// most `limit` hops; the path is then stored in the route from hop `depth` on and its regions stay
// marked. Without one it leaves nothing marked.
bool route_search(route& found, int depth, int limit, region* where, int to_index);

// The cached route from `from` to `to` with one more use, or a new cached one of the fewest hops
// below `limit` (at most 32); null when there is none. The requester names the caller in the debug
// log. The caller clears the visited marks before and releases the route when done.
route* route_find(region* from, region* to, const char* requester, int limit);

// route_find with the marks cleared, no requester and limit 32.
route* route_find_plain(region* from, region* to);
