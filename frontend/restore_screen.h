// The screen shown while a saved world is rebuilt.
#pragma once

// A frame of black with "GAME_RESTORE" and a bar gauge filled to the fraction done (0..1);
// nothing without a renderer.
void save_restore_screen(float fraction);
// The screen's drawing, on the HUD's canvas inside an open 2-D frame.
void save_restore_progress_draw(float fraction);
