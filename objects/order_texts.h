// Display texts of the three behaviour words of an object: its order, its AI state and its
// movement mode, as the debug and HUD lines show them.
#pragma once

#include <cstdint>

struct dynamic;

// The order of the object; a DOCK order reads "SUPPLY" with its supply parameter and "RTB" when
// it docks with its own launcher. Values without an order read "UNKNOWN".
const char* order_text(const dynamic& object);
// "UNKNOWN" past the last state.
const char* ai_state_text(uint8_t state);
// Padded with blanks to 15 characters; "UNKNOWN" (padded) past the last mode.
const char* move_mode_text(uint8_t mode);
