// Career abbreviations and rank titles.
#pragma once

// "CMDR" .. "SFM" for careers 0-9; "" outside.
const char* career_abbrev(int career);
// The title of rank 0-4 in the career; "" for a career above 9 or a rank above 4.
const char* rank_name(int career, int rank);
// rank_name of the player's career and rank; "" without a player record.
const char* player_rank_name();
