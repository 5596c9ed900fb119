// HUD state that the frame loop, the scene drawing and the front-end switch touch.
#pragma once

// Milliseconds until another zoom sound may play; the frame loop counts it down to 0.
extern int zoom_sound_timer_ms;
// The frame loop's name for the same countdown.
inline int& zoom_repeat_ms = zoom_sound_timer_ms;
// The layout of this frame (the scene drawing sets it to the view mode) and of the last frame the
// menus were drawn in; -1 makes the menus skip a frame.
extern int hud_layout;
extern int last_hud_layout;
