// Starting over as a new player: the record is replaced, keeping who the player is and what he
// commands.
#pragma once

// Replaces `gamer` by a new record set up by a new game on the kept asset class; the player's
// person boards the craft he commands. An instant-action game drops the working save and log and
// gets a default name.
void gamer_reset_new_player();
