// The cockpit display levels of a craft slot.
#pragma once

// Sets each of the slot's display levels to a random value 0..max, column by column.
void randomize_display_levels(int slot, int max);
