// Keys as command codes (the scan code plus the modifiers held when it is read) and as held
// state, with a small queue of command codes that code pushes as if their keys were pressed.
#pragma once

inline constexpr int command_shift = 100;
inline constexpr int command_alt = 200;
inline constexpr int command_ctrl = 400;
inline constexpr int pseudo_key_capacity = 10;

inline constexpr int command_code(int scan, bool shift, bool alt, bool ctrl)
{
    return scan + (shift ? command_shift : 0) + (alt ? command_alt : 0) + (ctrl ? command_ctrl : 0);
}

// Whether the key with this scan code is held now, as the game's handlers may see it: keys a
// keyboard menu or overlay uses read as not held, and nothing is held without the focus.
bool key_down(int scan);

// The oldest pushed code, else the next key press as a command code; 0 when there is none.
int read_command_key();

// Queues a code; 0 when the queue is full (the code is dropped), else the new count.
int push_command_key(int code);

// Drops every queued code and key press.
void flush_command_keys();

// Empties the queue and the key presses; run at start-up and when the game takes the keyboard.
void keyboard_open();

// The next typed character, 0 when none.
int read_char_key();
