// What the HUD reads of the player's input. The shell fills the key hook at start-up
// (link_lower_layers) and the mouse comes through the front end's window state; until then no key
// is held and the mouse is nowhere.
#pragma once

// The shell's view of a key held this frame (scan code); null reads as nothing held.
extern bool (*hud_key_held)(int scan);

// Whether the key with this scan code is held now.
bool hud_key_down(int scan);
// The mouse in client pixels; false when the window state cannot be read.
bool hud_mouse(int& x, int& y);
// Whether the mouse is inside the rectangle, edges included.
bool hud_mouse_inside(int left, int top, int right, int bottom);
