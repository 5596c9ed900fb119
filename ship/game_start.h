// What a game start changes in the player's situation outside the player record's own fields.
#pragma once

#include <cstdint>

// 1 after a new game was set up, until the front end has been left.
extern uint8_t new_game_flag;

// Makes the market of the base (an index into nav_bases) the one the player trades at.
void gamer_set_market(int base);
