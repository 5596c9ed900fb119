/*
 * Checks the effect clock, first against real time and then with faked times far from the start,
 * where rounding would show.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/sys/effect_clock.h"
#include "platform/sys/timer.h"

namespace {

TEST(EffectClock, CountsFromProgramStartAndAdvancesWithRealTime)
{
    platform::effect_clock_real();
    const uint64_t before = platform::effect_clock_ms();
    EXPECT_LT(before, 10u * 60u * 1000u);
    platform::sleep_ms(20);
    EXPECT_GE(platform::effect_clock_ms() - before, 20u);
}

TEST(EffectClock, KeepsMillisecondStepsAfterDaysOfRunning)
{
    // 400 days is 34,560,000 seconds, where neighbouring float values lie 4 seconds apart, so a 16
    // ms step survives only in double precision.
    for (const uint64_t days : {0u, 1u, 30u, 400u}) {
        const uint64_t start = days * 24u * 3600u * 1000u;
        platform::effect_clock_fake(start);
        const double before = platform::effect_clock_seconds();
        platform::effect_clock_fake(start + 16);
        EXPECT_NEAR(platform::effect_clock_seconds() - before, 0.016, 1e-6) << days;
        platform::effect_clock_fake(start + 17);
        EXPECT_EQ(platform::effect_clock_ms() - start, 17u) << days;
    }
    // The fake time is shared by the whole process, so the real clock is put back for later tests.
    platform::effect_clock_real();
    EXPECT_LT(platform::effect_clock_ms(), 10u * 60u * 1000u);
}

}  // namespace
