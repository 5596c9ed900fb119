// The flag words of the mission script's object groups.
#pragma once

#include <cstdint>

// The flag words of group ids 2048-4095, in id order.
inline constexpr int script_group_flag_words = 2048;
extern int32_t script_group_flags[script_group_flag_words];

// Clears the bits of the mask in the flag word of the group of the object with the script id.
void script_group_flags_clear(int32_t mask, int16_t script_id);
// Whether any bit of the mask is set in the flag word of the object's group; false outside the
// group ids.
bool script_group_flags_test(int32_t mask, int16_t script_id);
