/*
 * Reads the steady clock, which is never set back, and sleeps through the standard thread library.
 */
#include "platform/sys/timer.h"

#include <chrono>
#include <thread>

namespace platform {

uint32_t system_time_ms()
{
    const auto since_start = std::chrono::steady_clock::now().time_since_epoch();
    // The cast keeps the low 32 bits: 4294967297 ms reads as 1.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since_start).count());
}

void sleep_ms(uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace platform
