// The steps of one object's frame that live in files of their own; dynamic::update runs them in
// order. A step that returns false has ended the update (the object left play or is asleep).
#pragma once

struct dynamic;

// Sleeping objects count down and wake (dormancy.cpp).
bool update_dormancy(dynamic& object, int ms);
// Munitions fly here and end their update (object_update_munitions.cpp); false for a munition.
bool update_munition(dynamic& object, int ms);
// Tubes, turrets and gun charge (object_update_weapons.cpp): the recharges of the frame; the guns'
// beams after the think step.
void update_tubes(dynamic& object, int ms);
void update_gun_charge(dynamic& object, int ms);
void update_turrets(dynamic& object, int ms);
void update_guns(dynamic& object, int ms);
// Disabling, shield regeneration, self-repair and activity of an active object
// (object_update_upkeep.cpp).
void update_upkeep(dynamic& object, int ms);
// The think point and the tactical, order and turret-fire steps (object_update_think.cpp).
void update_behaviour(dynamic& object, int ms);
// The player's person's stamina and the person timers, gestures and animation
// (object_update_person.cpp).
void update_stamina(dynamic& object, int ms);
void update_person(dynamic& object, int ms);
// The tractor beam of a tower (tractor_beam.cpp).
void update_tractor_beam(dynamic& tower, int ms);
