// The few HUD texts that have no panel of their own: the missile-lock warning, the right-hand
// column (object counts in debug runs, the known-region marker) and the clock line.
#pragma once

struct region;

// "FATAL" above the missile status.
void hud_fatal_line(int colour);
// The right-hand column: debug object counts of the drawn region, then the blinking "PZ" while the
// player's region is known to the command craft.
void hud_right_column(const region* where, int colour);
// Game date and time, with the local time on a planet surface; centred low on foot, at the left
// in a vehicle.
void hud_clock_line(bool on_foot, int colour);
