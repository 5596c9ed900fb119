// Choosing the player's target among the radar contacts.
#pragma once

// Mode 0 keeps the selection, 1 previous, 2 next, 3 previous of another model, 4 next of another
// model.
void radar_select_target(int mode);
