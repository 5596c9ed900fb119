// Mission-script triggers that the object code fires.
#pragma once

#include <cstdint>

struct dynamic;
struct region;

// An object with that script key landed (or left the map).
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
// apart.
void script_fire_reach(dynamic* object, int reach_id, int flag);
// The arriving object reached the target of its recovery.
void script_fire_target_reached(dynamic* target, dynamic* arriving);
// Every object whose region holds no hostile to it (each twelve-second tick).
void script_fire_region_clear();
// The object entered the region of that index.
void script_fire_region_change(dynamic* object, int region_index);
