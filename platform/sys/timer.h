// Millisecond clock with the 32-bit wrap of the multimedia timer the game was written against:
// differences taken in uint32_t stay correct across the wrap.
#pragma once

#include <cstdint>

namespace platform {

// Milliseconds since an arbitrary start, wrapping at 2^32.
uint32_t system_time_ms();

// Gives the processor away for about the given time (idle loops only, never the frame loop).
void sleep_ms(uint32_t milliseconds);

}  // namespace platform
