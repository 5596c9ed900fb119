// Queries behind the missile status read-out and the missile lock.
#pragma once

struct dynamic;

// The munition type index when a munition of that type can engage the target, else 0: on a planet
// surface both surface class or both air class; in space a space-class target and a munition of
// the space class only.
int weapon_class_matches(int munition_type, const dynamic* target);
// The player's weapons are armed and one of the craft's tracking records aims a weapon slot.
bool missile_tracking_active();
