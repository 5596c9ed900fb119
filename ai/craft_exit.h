// The player's person getting out of the craft he is in.
#pragma once

struct region;

// The player's person leaves the craft he controls into the region, when his career and the
// place allow it; forced (1) lets him out of a craft still in the air.
void player_exit_craft(::region* where, int forced);
