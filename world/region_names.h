// Region names as the game shows them.
#pragma once

struct region;

inline constexpr int region_display_name_size = 20;

// The name without a final 'z' or 'Z'; empty for null. The text lives until the next call.
const char* region_display_name(const char* name);

// The name the player record keeps as its location: a space region's without its final 'z' or
// 'Z', which marks the regions with a dock in space; a name without one whole. Lives as above.
const char* region_location_name(const region& where);
