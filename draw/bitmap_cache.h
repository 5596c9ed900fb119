// The bitmap cache: bitmaps shared by name and purged when idle.
#pragma once

void bitmap_clock_reset();
void bitmap_free_all();
// Purges idle bitmaps; with force set every purgeable one.
void bitmap_purge(int now_ms, int force);
