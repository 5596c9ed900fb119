// The player's side as the world sees it.
#pragma once

// Gives player_race and player_caste to every object of the player's side: the craft slots, the
// command craft's probes and deployed ground units, and every crew member out in a loaded region.
void set_player_race_caste();
