// HUD state that the frame loop and the front-end switch touch.
#pragma once

// Hold-off in ms between two zoom steps of the cockpit view.
extern int zoom_repeat_ms;
// The HUD layout last built; -1 forces a rebuild.
extern int last_hud_layout;
