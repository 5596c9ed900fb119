// The switch between the game and the front end.
#pragma once

// Saves the running profile (after one twelve-second tick when run_tick is set) and the
// configuration; nothing in instant action. False when the profile could not be written.
bool profile_save(int run_tick);
// The player's region name as the record's current location (a space region without its last
// letter).
void store_location_name();

// Runs the active front-end screen; the new frame exit code (1 quit, 2 main menu, else as it was).
int frontend_enter();
// The options screen with the re-application of the settings it changed.
void options_screen(bool from_game);
// After the world was built: restarts the sound when its settings changed since it was last
// started, and sets the controls up again from theirs.
void apply_sound_and_control_settings();
// Routes the player's craft to the destination the navigation page chose.
void apply_route_request();
// Launches the cargo set aside on the trade page as a pod from the command craft.
void drop_cargo_pod();
