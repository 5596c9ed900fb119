#include "world/routes.h"

#include "objects/dynamic.h"

// TODO(stand-in): the region route search is not built yet; no region leads anywhere.
dynamic* dynamic::route_next_gate(::region* from, ::region* to)
{
    (void)from;
    (void)to;
    return nullptr;
}

// TODO(stand-in): the waypoint sets are not built yet; there is nothing to empty.
void waypoint_set_reset(int slot)
{
    (void)slot;
}
