// The game clock as the HUD, the logs and the save names show it.
#pragma once

#include <cstddef>

// "MM/DD/YYYY HH:MM" of the game clock, its first ':' blanked while the blink is on.
void format_game_clock(char* destination, size_t size);
