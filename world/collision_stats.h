// The collision pass's counters as the start of the scene's statistics line.
#pragma once

#include <cstddef>

// Writes "CD <tested %>  <candidates>  " into out (size bytes, always terminated) when the debug
// log is open at level 3 or more and the frame had a candidate; else an empty text. Returns the
// length written.
int collision_stats_text(char* out, std::size_t size);
