// Mission-script triggers that the object code fires.
#pragma once

#include <cstdint>

struct dynamic;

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
