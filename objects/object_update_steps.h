// The steps of one object's frame that live in files of their own; dynamic::update runs them in
// order. A step that returns false has ended the update (the object left play or is asleep). A step
// that most objects skip tests that inline, so that the frame takes no call for them.
#pragma once

#include "objects/dynamic.h"

// Sleeping objects count down and wake (dormancy.cpp).
bool dormancy_step(dynamic& object, int ms);
inline bool update_dormancy(dynamic& object, int ms)
{
    return object.dormant_ms == 0 || dormancy_step(object, ms);
}
// Munitions fly here and end their update (object_update_munitions.cpp); false for a munition.
bool munition_step(dynamic& object, int ms);
inline bool update_munition(dynamic& object, int ms)
{
    return (object.objdef->flags & OBJDEF_FLAG_MUNITION) == 0 || munition_step(object, ms);
}
// Tubes, turrets and gun charge (object_update_weapons.cpp): the recharges of the frame; the guns'
// beams after the think step.
void tubes_step(dynamic& object, int ms);
inline void update_tubes(dynamic& object, int ms)
{
    if (object.tubes != nullptr)
        tubes_step(object, ms);
}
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
void stamina_step(dynamic& object, int ms);
inline void update_stamina(dynamic& object, int ms)
{
    if (object.is_player_person())
        stamina_step(object, ms);
}
void person_step(dynamic& object, int ms);
inline void update_person(dynamic& object, int ms)
{
    if (object.is_person())
        person_step(object, ms);
}
// The tractor beam of a tower (tractor_beam.cpp): the beam time counts only while it holds.
void tractor_beam_step(dynamic& tower, int ms);
inline void update_tractor_beam(dynamic& tower, int ms)
{
    if (tower.towing == nullptr) {
        tower.tow_ms = 0;
        return;
    }
    tractor_beam_step(tower, ms);
}
