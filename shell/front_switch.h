// The switch between the game and the front end, and the profile slot in use.
#pragma once

// The profile slot loaded now, -1 when none.
extern int loaded_profile_slot;

// Saves the player profile; false when it could not be written.
bool profile_save(int mode);
