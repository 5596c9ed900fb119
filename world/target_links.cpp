#include "objects/dynamic.h"

dynamic* dynamic::set_target(dynamic* new_target)
{
    vec3d_clear(goal);
    if (new_target != nullptr) {
        // A new target makes the old detour and waypoints meaningless.
        evade_path_free();
        waypoints_free();
    }
    target = new_target;
    goal_object = nullptr;
    return new_target;
}
