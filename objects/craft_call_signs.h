// The call signs of the player's craft slots, as the map and the comm messages show them.
#pragma once

#include <cstddef>

// Writes the call sign of craft slot `slot` (at most size bytes with the terminator): 0 "CC",
// 1-16 "FC1".."FC16", 17-32 "SC1".."SC16", 33-48 "OC1".."OC16", 49-64 "TEAM1".."TEAM16"; any
// other slot writes nothing.
void craft_slot_code(int slot, char* out, size_t size);
