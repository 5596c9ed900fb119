// The nearest object of some types that a craft can reach: sends craft home to a base.
#pragma once

#include <cstdint>

struct dynamic;

// The active, enabled object of type code type_a, type_b or type_c that is not hostile to `obj`
// either way and needs the fewest hops from obj's space region (a planet surface counts as its
// space region); one in that region itself at once. Never the player's capital ship; null when
// none can be reached.
dynamic* find_nearest_reachable(dynamic* obj, int16_t type_a, int16_t type_b, int16_t type_c);
