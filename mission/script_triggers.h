// The dispatchers the game calls at the moment of an event: each chooses the handler blocks the
// event wakes, in the object's own script or in every object's, and runs them at once.
#pragma once

#include <cstdint>

struct dynamic;
struct region;

// The object touched down at the end of a landing at the waypoint of that id (-1: none).
void script_fire_landed(dynamic* object, int16_t key);
// The ground contact's name for the landing.
void script_fire_left_map(dynamic* object, int16_t key);
// The object was destroyed (by the killer, null for none); the object left the world.
void script_fire_destroyed(dynamic* object, dynamic* killer);
void script_fire_removed(dynamic* object);
// The object was hit by a hostile for the first time.
void script_fire_under_attack(dynamic* object);
// The object's lowest integrity fell from old_level to new_level.
void script_fire_damage_level(dynamic* object, int old_level, int new_level);
// The object was disabled.
void script_fire_disabled(dynamic* object);
// The object's first update (once per object) and its activation from sleep.
void script_fire_first_update(dynamic* object);
void script_fire_activated(dynamic* object);
// The object starts the next instruction of its movement program.
void script_next_movement(dynamic* object);
// The object docked with the object of that script id.
void script_fire_docked(dynamic* object, int16_t dock_target_id);
// The object reached the place or object of that reach id; the flag tells the two reach kinds
// apart (0 an object, 1 a script waypoint).
void script_fire_reach(dynamic* object, int reach_id, int flag);
// The arriving object reached the target of its recovery.
void script_fire_target_reached(dynamic* target, dynamic* arriving);
// Every object whose watched region holds no hostile to it (each twelve-second tick).
void script_fire_region_clear();
// The object entered the region of that index.
void script_fire_region_change(dynamic* object, int region_index);
// The object's threat scan ended: its first detection block that finds one of its contacts runs.
void script_fire_detect(dynamic* object);

// Whether the object has a script id and its group is active.
bool script_object_active(const dynamic* object);
// No object of the region is hostile to the object, either way round; munitions other than mines
// do not count.
bool region_has_no_hostiles(const region& where, const dynamic* object);
