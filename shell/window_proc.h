// The game window's procedure: keyboard and mouse messages become the two input rings and the
// mouse globals that the controls read; focus, size and cursor messages keep the renderer in step.
#pragma once

#include <cstdint>

#include "platform/window/window.h"

extern platform::WindowHandle window_handle;

// Keyboard state kept between messages.
extern int shift_held;          // 1 while a Shift key is down
extern int alt_held;            // 8 while Alt is down
extern int ctrl_held;           // 1 while a Ctrl key is down
extern int suppress_next_char;  // 1 when the character after the last key press is not queued

// Mouse position in client pixels (-1 when off the client area with no button down) and buttons
// (1 left, 2 right, 4 middle).
extern int mouse_x;
extern int mouse_y;
extern int mouse_buttons;

extern uint8_t window_unfocused;  // 1 while the window lacks the focus (modes 1 and 2 only)
extern uint8_t cursor_visible;    // the last visibility passed to the renderer's cursor

// A ring of 16 entries without a count: the 16th unread push makes it read as empty.
struct InputRing {
    int32_t entries[16];
    int write;
    int read;
};
extern InputRing window_key_ring;   // (modifier bits << 16) | (scan << 8) | character
extern InputRing window_char_ring;  // characters 1..255

inline constexpr int32_t key_ring_shift_bit = 1 << 16;
inline constexpr int32_t key_ring_alt_bit = 1 << 17;
inline constexpr int32_t key_ring_ctrl_bit = 1 << 18;

intptr_t window_proc(platform::WindowHandle window, platform::Message message, uintptr_t wparam,
    intptr_t lparam);

void push_window_key(int32_t key_word);
void push_window_char(int32_t character);
// Pump the messages, then take the oldest entry; 0 when the ring is empty.
int next_window_key();
int next_window_char();

// Moves the system cursor onto the game's mouse position.
void sync_system_cursor();
void set_cursor_visible(uint8_t visible);
