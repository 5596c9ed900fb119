// The looping sounds of the player's craft (engine, thrust, jetpack, firing gun), chosen from its
// state each frame.
#pragma once

struct dynamic;

void update_player_loop_sounds(dynamic* player);
