// The waypoint sets the player plans for the craft slots: up to eight waypoints each, a fixed point
// or an object, with an action code. Crew members on foot follow the set of their slot.
//
// Every operation that takes a set index does nothing for an index outside 0-66 (a crew entry is
// a signed byte and may hold any value up to 127), and answers -1, 0, null or an empty text.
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

// Action codes the set code itself acts on.
inline constexpr uint8_t WAYPOINT_PROCEED = 201;
inline constexpr uint8_t WAYPOINT_WAIT = 202;
inline constexpr uint8_t WAYPOINT_REPEAT = 211;

// Height given to a fixed waypoint placed on a map (5000 ft).
inline constexpr double waypoint_map_altitude = 1524.0;

struct waypoint_set {
    vec3d pos[waypoints_per_set] = {};
    dynamic* object[waypoints_per_set] = {};
    ::region* region[waypoints_per_set] = {};
    uint8_t height_done[waypoints_per_set] = {};
    uint8_t kind[waypoints_per_set] = {};
    uint8_t action[waypoints_per_set] = {};
    int8_t selected = 0;          // the waypoint being edited, -1 none
    int8_t active = 0;            // the waypoint last reached, -1 none; the set heads for the next
    int32_t wait_until = 0;       // game minute until which a WAIT holds

    // The object of waypoint n when it is an object waypoint, else null (also outside 0-7).
    dynamic* object_at(int n) const;
    // The object's radius for an object waypoint with its object, else 100.
    int radius_at(int n) const;
    // Where the asker steers for waypoint n. A fixed point is flown at the asker's own altitude,
    // an object at its own position; on a planet surface the terrain under the waypoint is looked
    // up once and raises an object waypoint's answer of that call.
    vec3d position_of(const dynamic& asker, int n);

    // Used places, from place 0 to the first empty one.
    int count() const;
    // Place n is one of the eight and used.
    bool used(int n) const;
    // Action of the waypoint the set heads for (the one after the last reached); empty when there
    // is none.
    uint8_t next_action() const;
    // Moves on to the next waypoint: true when the next one is a REPEAT (the set starts over) or
    // at least two waypoints lie ahead; otherwise false and nothing changes.
    bool advance();
    // Heads again for the waypoint last reached; with none reached, for the last used waypoint.
    // False, and nothing changes, when there is no such waypoint.
    bool step_back();
    // How long (ms) a craft lands at the waypoint it heads for: only in a planet-surface region.
    int32_t dwell_ms() const;
};

extern waypoint_set waypoint_sets[waypoint_set_count];
// The set index each crew member on foot follows, -1 none.
extern std::array<int8_t, person_waypoint_entries> person_waypoint_set;

// The array, for the save file and the screens.
waypoint_set* waypoint_sets_table();
waypoint_set* waypoint_sets_base();

// The region of waypoint n: its object's region for an object waypoint (null without an object),
// else the region it was set in; null outside 0-7.
::region* waypoint_set_region(const waypoint_set& set, int n);

// Empties set `set` (0-66): every place empty, nothing selected or reached, no wait.
void waypoint_set_reset(int set);
// Every set emptied and no crew member following one (restart).
void waypoint_sets_reset_all();
// Every object waypoint on the object becomes a fixed waypoint at its current position.
void waypoints_release_object(const dynamic* object);

// Editing, always at the selected waypoint.
// Inserts a PROCEED waypoint after the selected one (at place 0 when none is selected) and
// selects it; its index, or -1 when the set is full or the selection is the last place.
int waypoint_insert(int set);
// Deletes the selected waypoint and closes the gap; the selection falls back to a used place.
void waypoint_delete(int set);
// Selects the next or previous used waypoint, wrapping round.
void waypoint_step(int set, bool forward);
// Selects waypoint `index`: -1 none up to 8, one past the last place, which selects nothing to
// edit; other values are refused.
void waypoint_set_current(int set, int index);
// Makes the selected waypoint follow the object, or a fixed point at (x, y) on the map.
void waypoint_set_object(::region* where, int set, dynamic* object);
void waypoint_set_position(::region* where, int set, double x, double y);

// Queries.
int waypoint_current(int set);
int waypoint_count(int set);
// The selected waypoint's action; 0 with nothing selected.
int waypoint_current_action(int set);
// Display text of waypoint `index`'s action; empty outside the set.
const char* waypoint_action_name(int set, int index);
const char* waypoint_current_action_name(int set);
