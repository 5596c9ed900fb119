// The HUD's contact list.
#pragma once

#include "core/vec3d.h"

struct dynamic;

// Entries of the contact list; -1 makes the HUD rebuild it.
extern int contact_count;

// Moves the position of contact entry `slot` (0 to contact_count - 1).
void contact_set_position(int slot, const vec3d& position);
// Recomputes the colour of the object's contact entry.
void contact_refresh_colour(const dynamic* object);
// Marks every entry as not placed on screen this frame.
void contact_list_unplace();
