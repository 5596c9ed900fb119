// The flight handler's key table: each command code with its action, and the codes taken with no
// effect. A code in neither ends the frame's key handling.
#pragma once

#include <cstdint>

struct dynamic;
struct craft_control;

// The player's craft as the key actions see it.
struct flight_key_context {
    dynamic& craft;
    craft_control& control;
    bool stop;  // an action ended the frame's key handling
};

using flight_key_action = void (*)(flight_key_context& keys, int code);

struct flight_key_row {
    int16_t code;
    bool ends;  // the frame's key handling stops after the action
    flight_key_action action;
};

// The row of a code; null when the table has none.
const flight_key_row* flight_key_find(int code);
// A code read and dropped without effect.
bool flight_key_consumed(int code);
