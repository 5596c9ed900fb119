// The interface clock, the mouse and the keys as the pages read them, and the screenshot.
#pragma once

#include <cstdint>

// The mouse on the virtual screen after pumping the window messages; (0, 0) while the game
// window is not the active window.
void ui_mouse_position(int* x, int* y);
// The mouse button bits now (1 left, 2 right, 4 middle).
int ui_read_mouse_buttons();
// Waits, pumping the window messages, until no mouse button is down.
void ui_wait_mouse_release();

// The interface clock in ticks of 32 ms; it never runs backwards.
int ui_ticks();

// The first virtual key held (0..255), skipping the mouse buttons and Shift, Control and Alt;
// 0 when none.
int first_key_down();
// A fresh click of the left button alone as 13, of the right alone as 32; nothing more until the
// buttons change.
int mouse_click_key();
// The next typed character upper-cased (or a click as mouse_click_key gives it), with 0x100 for
// Shift, 0x200 for Alt and 0x400 for Control held.
int read_key_with_modifiers();
// The next typed character of the window's key ring, 0 when none.
int ui_next_typed_char();
void ui_flush_keys();

void save_screenshot();
