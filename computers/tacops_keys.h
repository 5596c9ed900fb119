// The tactical operations map's keys and its opening from the flight keys.
#pragma once

// Opens the map centred on the player's craft.
void tacops_enter();
// The map's key handler: the code the caller goes on with, 0 when the map took it.
int tacops_key(int code);
