// Mission-script triggers that the object code fires.
#pragma once

#include <cstdint>

struct dynamic;

// An object with that script key landed (or left the map).
void script_fire_left_map(dynamic* object, int16_t key);
