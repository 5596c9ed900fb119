// The on-foot weapon zoom: the zoom keys and the mouse wheel turned into view_zoom.
#pragma once

#include <cstdint>

// Zoom factor of the on-foot view, 1.0 none; the scene drawing reads it for the field of view.
extern float view_zoom;
// The zoom-out or zoom-in input was active in the previous frame.
extern uint8_t zoom_out_held;
extern uint8_t zoom_in_held;

// One frame's zoom input: the keypad keys held and the wheel's movement (120 a notch, negative
// towards the user).
struct zoom_input {
    bool out_key = false;
    bool in_key = false;
    int wheel = 0;
};

// The largest zoom of a weapon kind; 0 when it cannot zoom. A raised scope zooms any weapon.
float weapon_zoom_max(int weapon_kind, bool scope_raised);
// Moves view_zoom by a frame's input; returns the sound a new press starts, or null.
const char* weapon_zoom_step(const zoom_input& input, int frame_ms, float max_zoom);
