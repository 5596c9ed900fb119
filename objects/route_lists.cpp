/*
 * Keeps an object's route lists as plain heap arrays, each with its own count and read index.
 * Adding copies the list into a longer array, and clearing frees it and zeroes both numbers, so
 * the list can be filled again at once.
 */
#include <new>

#include "core/diagnostics.h"
#include "objects/dynamic.h"

namespace {

// The lists are short (a script's movement legs, an avoidance detour) and grow rarely, so each
// add makes the array one element larger.
void route_list_append(route_point*& list, int16_t& count, const route_point& point)
{
    route_point* const grown = new (std::nothrow) route_point[static_cast<size_t>(count) + 1];
    if (grown == nullptr)
        alloc_failed(".\\dyn_gen", __LINE__);
    for (int16_t i = 0; i < count; ++i)
        grown[i] = list[i];
    grown[count] = point;
    // The old array goes only after the new point is stored, because the point may itself be an
    // element of that list.
    delete[] list;
    list = grown;
    ++count;
}

template <class T>
void route_list_clear(T*& list, int16_t& count, int16_t& index)
{
    delete[] list;
    list = nullptr;
    count = 0;
    index = 0;
}

}  // namespace

void dynamic::waypoints_add(const vec3d& position, int32_t reach_id, uint8_t kind)
{
    route_list_append(waypoints, n_waypoints, route_point{position, reach_id, kind});
}

void dynamic::waypoints_free()
{
    route_list_clear(waypoints, n_waypoints, waypoint_index);
}

void dynamic::evade_path_add(const vec3d& position, int32_t reach_id, uint8_t kind)
{
    route_list_append(evade, n_evade, route_point{position, reach_id, kind});
}

void dynamic::evade_path_free()
{
    route_list_clear(evade, n_evade, evade_index);
    // Without a detour there is nothing left to follow around, so the object drops back to plain
    // following.
    if (move_mode == MOVE_AVOID_FOLLOW)
        move_mode = MOVE_FOLLOW;
}

void dynamic::route_lists_free()
{
    waypoints_free();
    route_list_clear(order_list, list_word_b, list_word_c);
}
