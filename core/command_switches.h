// Switches of the command line that game code of every layer reads; the shell sets them while
// it reads the command line.
#pragma once

#include <cstdint>

extern int no_hw_sound;         // "-x": sound without hardware channels
extern uint8_t cheats_enabled;  // "-opt_cheats_on"
extern uint8_t invulnerable;    // "-i": the player's craft takes no damage
extern uint8_t switch_a;        // "-a": motion switch of the player's craft
extern uint8_t no_logo_movie;   // "-n"
