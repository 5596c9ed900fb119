// The tactical operations map's keys and its opening from the flight keys.
#pragma once

// Opens the map on the player's region: centred on the player's craft on a planet surface, from
// straight above the region's centre in space.
void tacops_enter();
// The map's key handler, fed every command code and a 0 once per frame: 0 when the map took the
// code, else the code for the flight keys to go on with.
int tacops_key(int code);
// The held keys turn, zoom and pan the camera for a frame of frame_ms.
void tacops_held_keys(int frame_ms);
