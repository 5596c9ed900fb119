// The text blocks that describe the player on the roster and on the comm-link screen: his
// statistics, his medals and the crew totals of his ship.
#pragma once

class GAMER_CLASS;

inline constexpr int roster_block_statistics = 14;
inline constexpr int roster_block_medals = 16;

// Draws the statistics (kind 14) or the medals (kind 16) of the record between x1 and x2 from y.
void draw_roster_statistics(const GAMER_CLASS& record, int kind, int y, int x1, int x2);

// The crew totals block of a capital-ship commander.
void draw_crew_totals(const GAMER_CLASS& record);
