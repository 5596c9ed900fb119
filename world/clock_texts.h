// The game clock as the HUD, the logs and the save names show it.
#pragma once

#include <cstddef>

// The game clock in minutes: the player record's clock, the frame loop's without a record.
unsigned game_clock();
// "MM/DD/YYYY HH:MM" of the game clock, its first ':' blanked while the blink is on.
void format_game_clock(char* destination, size_t size);
