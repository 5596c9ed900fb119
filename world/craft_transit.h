// The transition sequences that launch the player's craft from a carrier and take them back.
#pragma once

struct craft_slot;
struct dynamic;
struct region;

// Launches the slot's craft from the launcher into the launcher's region, or into `where` when
// given; false when refused.
bool transit_launch(craft_slot& craft, dynamic* launcher, region* where);
// The carrier takes a craft of the player's fleet back aboard (dynamic::recover_craft).
void transit_stow_craft(dynamic* carrier, dynamic* craft);
// An object entered orbit: a craft slot 0-16 holds the fixed orbit under a standard-orbit order,
// else flies on without its orbit body; the player's craft hears which.
void craft_orbit_entered(dynamic* object);
