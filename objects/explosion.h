// The parts of an explosion that kill, explode and vanish share.
#pragma once

#include <cstdint>

struct dynamic;
struct objdef;

// The object's type code, -1 without a type.
int16_t explosion_type_code(const dynamic& object);
// Hand grenades of every kind; rockets (munitions of subtype 11).
bool explosion_is_grenade(int16_t type_code);
bool explosion_is_rocket(const objdef& def);

// The group member the object stands for is gone for now and no longer held.
void explosion_release_member(dynamic& object);

// Grenades, rockets and mines with a gun range damage what they see around them; false for any
// other object.
bool explosion_blast(dynamic& centre);

// Pods of a destroyed object: the cargo unit, then a cargo or escape unit from each pod point.
// Returns the last escape unit launched, or null.
dynamic* explosion_launch_pods(dynamic& object);

// A fighter slot after its loss: the pilot ejects in the escape unit (null when none came out),
// or the fighter is lost.
void explosion_fighter_lost(dynamic& slot, dynamic* escape_unit, bool allow_pods);

// The launcher's bay of the object is lost for a while; the craft the object launched find
// another home.
void explosion_release_bays(dynamic& object);
