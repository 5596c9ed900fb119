// The modal loop every page waits in: the screen menu, screen hot keys, text entries, hot spots
// with hover and auto-repeat, the frame and the game's twelve-second tick.
#pragma once

inline constexpr int ui_loop_single_pass = 1;  // return -1 after one pass where nothing happened
inline constexpr int ui_loop_screen_menu = 2;  // the screen-menu strip is live

// The mouse buttons read at the start of the current pass, for callbacks.
extern int ui_mouse_buttons;
// Called at the start of every pass and by every widget loop.
extern void (*ui_idle_callback)();
// Called before each twelve-second game tick inside the loop.
extern void (*ui_tick_hook)();

// Runs the idle callback when one is set.
void ui_idle();
// Plays a front-end sound ("fe01.wav" ...) at the front end's volume.
void ui_play_sound(const char* name);

// The screen code or the command value (or callback result) of what was chosen.
int ui_event_loop(int flags);
// ui_event_loop with the screen menu: the usual wait of a page.
int ui_wait_command();

// The screen the hot-key command leads to from that screen-menu row, or -1: not a screen key, or
// a screen other than the active one that the row does not offer.
int screen_hot_key_target(int command, int row);
