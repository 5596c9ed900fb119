// How far the player's scans have identified an object, and the class word its display shows.
#pragma once

#include <cstdint>

struct dynamic;

// Display class bit: the object is known on sight.
inline constexpr uint32_t display_flag_known = 0x200;
// The identification counter's value from which an object counts as identified, and the value
// that marks it fully identified.
inline constexpr int32_t ident_identified = 0x7FFFFF;
inline constexpr int32_t ident_complete = 0x7FFFFFFF;

// Identification progress in percent: 0 for no object, 100 for an object that is not live;
// an identified object is marked fully identified.
int object_identified_percent(dynamic* object);
