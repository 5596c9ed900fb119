// The player's person boards a craft on foot.
#pragma once

struct dynamic;

// The craft the player's person is about to board.
extern dynamic* board_target;

// The person boards its target when it is live and within reach: a foreign craft is taken over, a
// fighter on the ground first lets its pilot out, and one of the player's craft is docked with.
void transit_board_craft();
// The person docks with board_target when it is one of the player's craft.
void transit_board_target();
