// The actions a craft may be given at a waypoint: one list per kind of vehicle, walked by the
// action cycle of the waypoint menus and screens.
#pragma once

#include <cstdint>

// Rebuilds the lists; the shuttles' list offers one collect action per craft class the capital
// ship carries (restart).
void waypoint_action_lists_init();
// The zero-terminated list of set `set`'s craft, or null (sets 65 and 66, or outside 0-66).
const uint8_t* waypoint_action_list(int set);
// Changes the selected waypoint's action to the next or previous code of the list, wrapping
// round; an empty place becomes PROCEED, an action not in the list stays.
void waypoint_cycle_action(int set, bool forward);
// The action needs a target object.
bool waypoint_action_has_target(int code);
