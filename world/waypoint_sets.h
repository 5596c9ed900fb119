// The waypoint sets the player plans for the craft slots: up to eight waypoints each, a fixed point
// or an object, with an action code. Crew members on foot follow the set of their slot.
#pragma once

#include <array>
#include <cstdint>

#include "core/vec3d.h"

struct dynamic;
struct region;

inline constexpr int waypoint_set_count = 67;
inline constexpr int waypoints_per_set = 8;
inline constexpr int person_waypoint_entries = 237;

// waypoint_set.kind
inline constexpr uint8_t WAYPOINT_NONE = 0;
inline constexpr uint8_t WAYPOINT_FIXED = 1;
inline constexpr uint8_t WAYPOINT_OBJECT = 2;
// waypoint_set.action of an unused place; the used places are those before the first.
inline constexpr uint8_t WAYPOINT_EMPTY = 200;

struct waypoint_set {
    vec3d pos[waypoints_per_set] = {};
    dynamic* object[waypoints_per_set] = {};
    ::region* region[waypoints_per_set] = {};
    uint8_t height_done[waypoints_per_set] = {};
    uint8_t kind[waypoints_per_set] = {};
    uint8_t action[waypoints_per_set] = {};
    int8_t selected = 0;
    int8_t active = 0;            // the waypoint last reached, -1 none
    int32_t wait_until = 0;

    // The object of waypoint n when it is an object waypoint, else null (also outside 0-7).
    dynamic* object_at(int n) const;
};

extern waypoint_set waypoint_sets[waypoint_set_count];
// The set index each crew member on foot follows, -1 none.
extern std::array<int8_t, person_waypoint_entries> person_waypoint_set;

// The region of waypoint n: its object's region for an object waypoint (null without an object),
// else the region it was set in; null outside 0-7.
::region* waypoint_set_region(const waypoint_set& set, int n);

// Empties set `set` (0-66): every place empty, nothing selected or reached, no wait.
void waypoint_set_reset(int set);
// Every object waypoint on the object becomes a fixed waypoint at its current position.
void waypoints_release_object(const dynamic* object);
