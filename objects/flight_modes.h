// How the player's mouse and stick fly the craft: mouse flight and joystick aim, switched from the
// keys and the command menus and kept in the world save.
#pragma once

#include <cstdint>

extern uint8_t iod_on;
extern uint8_t iod_mode;
