// What the on-foot movement reads of the keyboard, the mouse and the views the interface owns.
// The shell fills these at start-up; until then they read a quiet keyboard and a centred mouse.
#pragma once

#include <cstdint>

struct fp_input_links {
    // Whether the key of that scan code is held, as the game's handlers see it.
    bool (*key_held)(int scan);
    // The mouse in client pixels and its buttons (1 left, 2 right, 4 middle).
    int* mouse_x;
    int* mouse_y;
    const int* mouse_buttons;
    // Moves the system cursor onto mouse_x, mouse_y.
    void (*sync_cursor)();
    // A popup menu is open (the person stands still under it).
    bool (*menu_open)();
    // The weapon zoom (exactly 1.0 unzoomed), the free-look mark the HUD draws its pointer by, and
    // the mouse-invert setting.
    float* view_zoom;
    uint8_t* free_look;
    const int* invert_y;
};

extern fp_input_links fp_input;

// Puts the links back to their start values.
void fp_input_reset();
