// The switch between the game and the front end, and the profile slot in use.
#pragma once

// The profile slot loaded now, -1 when none.
extern int loaded_profile_slot;

// Saves the player profile; false when it could not be written.
bool profile_save(int mode);

// Runs the active front-end screen; the new frame exit code (1 quit, 2 main menu, else as it was).
int frontend_enter();
// The options screen with the re-application of the settings it changed.
void options_screen(bool from_game);
// Applies the sound and control settings after the world was built.
void apply_sound_and_control_settings();
