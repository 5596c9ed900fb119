// How far a saved world is rebuilt, shown by a screen of the interface, which hands it in at
// start-up.
#pragma once

// The screen, called with the fraction done (0..1); null until it is handed in.
extern void (*save_restore_screen_hook)(float fraction);

// Shows the fraction done on the screen, when there is one.
void save_restore_progress(float fraction);
