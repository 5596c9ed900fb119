// The transition sequences that launch the player's craft from a carrier and take them back.
#pragma once

struct dynamic;

// Launches the craft of the slot; non-zero when the sequence started.
int transit_launch(int slot, int flag);
// Called on the carrier: takes a craft of the player's fleet back aboard.
void transit_stow_craft(dynamic* carrier, dynamic* craft);
// An object entered orbit: a craft slot 0-16 switches to the fixed orbit or back to flying.
void craft_orbit_entered(dynamic* object);
