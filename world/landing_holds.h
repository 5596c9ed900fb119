// Landing clearance of the player's fighters on the command craft, and the start of a recovery.
#pragma once

struct dynamic;

// Fighter slot n (1-16) asks to land on the command craft: without full launch-control power or
// with a damaged bay it is put in a hold pattern, else it is taken aboard.
void transit_request_landing(int n);
// Per frame: counts the fighters' holds down; a hold that runs out asks again for the fighter the
// player flies, and waits at 1 ms for the others.
void landing_holds_update();
// Takes the craft of the slot aboard: fighters and shuttles by the command craft, vehicles and the
// person by the carrier. Nothing while the player's craft holds.
void transit_begin_recovery(int slot, dynamic* carrier);
