/*
 * Gives the shared HUD state its values before the first frame.
 */
#include "draw/hud_layout.h"

int zoom_sound_timer_ms = 0;
int hud_layout = 0;
int last_hud_layout = -1;
