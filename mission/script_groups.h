// The flag words of the mission script's object groups.
#pragma once

#include <cstdint>

// Clears the bits of the mask in the flag word of the group of the object with the script id.
void script_group_flags_clear(int32_t mask, int16_t script_id);
