// Choosing the player's target among the radar contacts.
#pragma once

#include <cstdint>

struct dynamic;

// Mode 0 keeps the selection, 1 previous, 2 next, 3 previous of another model, 4 next of another
// model; both directions wrap round the list.
void radar_select_target(int mode);

// The contact's display flags pass the player's target class filter (craft_control.mfd_focus):
// 0 everything but the listed class, 1 only that class, any other value everything.
bool radar_class_takes(uint8_t focus, uint32_t display_flags);
// Makes the object the player's target and, outside the map view, the object the camera shows.
void radar_choose(dynamic* object);
