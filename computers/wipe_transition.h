// Revealing a picture on a page a few rows or columns at a time.
#pragma once

#include "frontend/ui_toolkit.h"

// Step below 0: -step + 1 interlaced passes of every (-step)th row; step 0 or above: that many
// passes of every step-th column. With wait set each pass waits for the interface tick.
void wipe_transition(const ui_bitmap& bitmap, int top, int left, int key, int step, bool wait);
