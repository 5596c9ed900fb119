#include "objects/dynamic.h"

// TODO(stand-in): the target counters and the old target's links (its group keep-alive, the
// contact marks) are not built yet; only the target, the goal offset and the route lists change.
dynamic* dynamic::set_target(dynamic* new_target)
{
    target = new_target;
    vec3d_clear(goal);
    route_lists_free();
    return new_target;
}
