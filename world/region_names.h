// Region names as the game shows them.
#pragma once

inline constexpr int region_display_name_size = 20;

// The name without a final 'z' or 'Z'; empty for null. The text lives until the next call.
const char* region_display_name(const char* name);
