// Object set-up from its type: the light path (dynamic::place) for rounds, unguided missiles,
// debris and asteroid cells, and the full path (dynamic::init) for every live object. Both are
// members of the record (dynamic.h); this header holds what they share with their callers.
#pragma once

// The class-registry variables read by dynamic::init.
inline constexpr int CLASS_VAR_GUNS = 1;       // one class reference (the round) per gun
inline constexpr int CLASS_VAR_TURRETS = 2;    // one class reference (the round) per turret
inline constexpr int CLASS_VAR_MISSILES = 3;   // pairs {count, missile class}
inline constexpr int CLASS_VAR_FIGHTERS = 4;   // pairs {count, craft class}; abstract: a random subclass

// The most tracked objects a live object keeps.
inline constexpr int max_contacts = 24;

// The object-type index, checked against the table; an index outside it is fatal (exit code 1).
int checked_type_index(int type_index);
