// The player's person getting out of the craft he is in.
#pragma once

struct region;

// The player's person leaves the current craft into the region (flag 0: a normal exit).
void player_exit_craft(::region* where, int flag);
