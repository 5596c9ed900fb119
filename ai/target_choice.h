// Whom an object may engage and whom it picks as its weapons target; the contact list shares the
// engagement test with the fire control.
#pragma once

struct dynamic;

// choose_target flags: the candidate's own target must be `near`; it must be the chooser.
inline constexpr int choose_targeting_near = 2;
inline constexpr int choose_targeting_chooser = 4;
// A range that takes any distance.
inline constexpr double choose_any_range = 1073741823.0;

// Whether the object may engage `other` at that distance (heights and reach of ground, naval and
// base guns, the planet surface's limits).
bool in_engage_range(dynamic& object, const dynamic& other, double distance);

// The nearest hostile object of the chooser's region measured from `near`, within `range` (0: no
// limit), that the chooser's type and order allow; null when none.
dynamic* choose_target(dynamic& chooser, const dynamic* near, double range, int flags);

// False for civil and inert types and for carriers that do not fly.
bool tracks_contacts(const dynamic& object);
