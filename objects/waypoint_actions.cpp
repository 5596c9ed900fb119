#include "objects/dynamic.h"
#include "world/waypoint_sets.h"

int dynamic::waypoint_action(::waypoint_set* set)
{
    (void)set;
    return 1;
}

int dynamic::waypoint_advance(::waypoint_set* set, int start_index)
{
    (void)start_index;
    return set != nullptr && set->advance() ? 2 : 0;
}

void dynamic::report_awaiting_orders()
{
}
