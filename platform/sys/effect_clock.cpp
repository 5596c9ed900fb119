/*
 * Elapsed time is measured on the steady clock from a start point taken at static initialisation,
 * unless a faked reading is held, which then takes its place. Seconds are derived from the
 * milliseconds, so a fake shows in both.
 */
#include "platform/sys/effect_clock.h"

#include <chrono>
#include <optional>

namespace platform {

namespace {

// Taken during static initialisation, before the entry function runs.
const std::chrono::steady_clock::time_point effect_clock_start = std::chrono::steady_clock::now();

std::optional<uint64_t> effect_clock_faked;

}  // namespace

uint64_t effect_clock_ms()
{
    if (effect_clock_faked)
        return *effect_clock_faked;
    const auto since_start = std::chrono::steady_clock::now() - effect_clock_start;
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since_start).count());
}

double effect_clock_seconds()
{
    // A reading of 1500 ms gives 1.5.
    return static_cast<double>(effect_clock_ms()) / 1000.0;
}

void effect_clock_fake(uint64_t ms)
{
    effect_clock_faked = ms;
}

void effect_clock_real()
{
    effect_clock_faked.reset();
}

}  // namespace platform
