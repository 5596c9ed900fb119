#include "hud/nav_route.h"

#include "objects/recorded_calls.h"

// TODO(stand-in): the navigation route is not built yet; cancelling it is only recorded.
void clear_nav_route()
{
    record_call({"clear_nav_route", nullptr, nullptr, 0, nullptr, {}});
}

// TODO(stand-in): the route's hops are not kept yet; the request is only recorded.
void hud_route_sync_hop(region* where)
{
    record_call({"hud_route_sync_hop", nullptr, nullptr, 0, nullptr, {}});
    (void)where;
}
