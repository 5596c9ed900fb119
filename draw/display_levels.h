// The random display levels of a craft's instruments, scrambled by engine and reactor starts
// and by hits.
#pragma once

// Fills the display levels of the craft slot with random values 0..max.
void randomize_display_levels(int slot, int max);
