// The clock the particles and effects run on. It counts from the start of the program, not of
// the machine, and keeps seconds in double, so its steps stay a millisecond long however long
// the machine or the game has been running.
#pragma once

#include <cstdint>

namespace platform {

// Milliseconds since the program started.
uint64_t effect_clock_ms();

// The same in seconds.
double effect_clock_seconds();

// Tests: the clock reads `ms` from now on, until the next call or effect_clock_real().
void effect_clock_fake(uint64_t ms);
void effect_clock_real();

}  // namespace platform
