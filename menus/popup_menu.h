// Popup command menus as the controls see them.
#pragma once

#include <cstdint>

struct Menu {
    bool takes_keyboard;  // the menu reads keys itself
};

// The front of the open popup menu chain, null when none is open.
extern Menu* open_menus;

// Mouse flight and joystick aim modes.
extern uint8_t iod_on;
extern uint8_t iod_mode;
