// The frame time and the game clock, without a window.
#include <gtest/gtest.h>

#include "core/frame_clock.h"
#include "world/game_clock.h"

namespace {

// The clock state is global, so it is set before each test and put back afterwards. The alert
// timers, phase timers, wave clocks and frame_state_bits are not covered: tests that use them set
// them first or compare differences.
class FrameClockTest : public testing::Test {
protected:
    void SetUp() override
    {
        frame_ms = first_frame_ms;
        last_tick_ms = 0;
        time_compression = 0;
        game_ms = 0;
        minute_ms_left = ms_per_game_minute;
        game_minute = 0;
        settle_factor = 0.0f;
        elapse_timer[0] = 0;
        elapse_timer[1] = 0;
    }
    void TearDown() override { SetUp(); }
};

TEST(GameFrameMsTest, CompressesThenClamps)
{
    struct Case {
        int real_ms;
        int compression;
        int expected;
    };
    // Each compression step doubles or halves the real time, and the result is then held to 5-500
    // ms. 150 ms at 2 gives 600 and is cut to 500; 7 ms at -1 gives 3 and is raised to 5. Steps of
    // 127 and -128 exceed the width of an int and must still end at the limits.
    const Case cases[] = {
        {2, 0, 5},      {900, 0, 500},  {40, 0, 40},    {5, 0, 5},     {500, 0, 500},
        {100, 2, 400},  {150, 2, 500},  {7, -1, 5},     {40, -1, 20},  {1, 3, 8},
        {0, 0, 5},      {100, 127, 500}, {100, -128, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game_frame_ms(c.real_ms, c.compression), c.expected)
            << c.real_ms << " ms at compression " << c.compression;
}

TEST_F(FrameClockTest, MeasuringFeedsTheKlaxonRealTimeAndTheClockCompressedTime)
{
    last_tick_ms = 1000;
    time_compression = 2;
    // 150 ms have really passed. Compressed they are 600, cut to 500 for frame_ms, while
    // elapse_timer[1] gets the plain 150.
    measure_frame_time(1150);
    EXPECT_EQ(frame_ms, 500);
    EXPECT_EQ(last_tick_ms, 1150);
    EXPECT_EQ(elapse_timer[1], 150);
}

TEST_F(FrameClockTest, MinuteRollsOverAndKeepsTheRemainder)
{
    game_minute = 7;
    minute_ms_left = 300;
    frame_ms = 500;
    advance_game_clock();
    EXPECT_EQ(game_minute, 8);
    // 300 - 500 overshoots by 200 ms, which are charged to the new minute.
    EXPECT_EQ(minute_ms_left, 60000 - 200);
    EXPECT_EQ(game_ms, 500);
}

TEST_F(FrameClockTest, ExactlyZeroLeftIsStillTheSameMinute)
{
    minute_ms_left = 500;
    frame_ms = 500;
    advance_game_clock();
    EXPECT_EQ(game_minute, 0);
    EXPECT_EQ(minute_ms_left, 0);
}

TEST_F(FrameClockTest, BlinkIsOnFor601To749OfEach750)
{
    // With no frame time minute_ms_left stays as set, so each value of the countdown can be
    // checked directly. 3000 values cover four blink cycles and take the phase bit past its wrap
    // at 1600.
    frame_ms = 0;
    for (int left = 0; left < 3000; ++left) {
        minute_ms_left = left;
        advance_game_clock();
        const int in_cycle = left % 750;
        EXPECT_EQ(blink_on, in_cycle >= 601 && in_cycle <= 749 ? 1 : 0) << left;
        EXPECT_EQ(phase_bit, 1 << ((left / 100) & 15)) << left;
    }
}

TEST_F(FrameClockTest, SettleFactorStopsAtExactlyOne)
{
    frame_ms = 5;
    for (int pass = 0; pass < 150; ++pass)
        advance_game_clock();
    // Compared without a tolerance, so an overshoot or a sum just short of 1 fails.
    EXPECT_EQ(settle_factor, 1.0f);
}

TEST_F(FrameClockTest, TwelveSecondTickComesOncePer12000Ms)
{
    frame_ms = 500;
    int ticks = 0;
    // The timer starts at 0, so passes 1 and 25 tick, and pass 48 brings it back to 0.
    for (int pass = 0; pass < 48; ++pass)  // 24 s of game time
        ticks += twelve_second_tick_due() ? 1 : 0;
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(elapse_timer[0], 0);  // the third tick is due on the next frame
}

TEST_F(FrameClockTest, StateBitsCountEvery100MsAndCarryTheRemainder)
{
    // The counter is not reset between tests, so only its growth counts. 30 ms frames do not
    // divide 100 evenly; dropping the remainder at each count would give 2 for the first 300 ms
    // instead of 3.
    const uint32_t start = frame_state_bits;
    frame_ms = 30;
    for (int pass = 0; pass < 10; ++pass)  // 300 ms
        count_frame_state_bits();
    frame_ms = 500;
    count_frame_state_bits();
    EXPECT_EQ(frame_state_bits - start, 8u);
}

TEST_F(FrameClockTest, AlertTimerClearsItsBitOnlyWhenItRunsOut)
{
    hud_alert_bits = 0xF;
    hud_alert_timers[0] = 100;
    hud_alert_timers[hud_info_timer] = 40;
    frame_ms = 50;
    count_down_hud_alert_timers();
    EXPECT_EQ(hud_alert_timers[0], 50);
    EXPECT_EQ(hud_alert_timers[hud_info_timer], 0);
    // Bits of timers that were not running stay as they were.
    EXPECT_EQ(hud_alert_bits, 0x7);
    hud_alert_timers[0] = 0;
}

TEST_F(FrameClockTest, PhaseTimersLoseTheirPeriodOnlyAboveIt)
{
    for (int& timer : phase_timers)
        timer = 0;
    frame_ms = 250;
    advance_phase_timers();
    wrap_phase_timers();
    EXPECT_EQ(phase_timers[0], 250);  // 500 period
    EXPECT_EQ(phase_timers[1], 250);  // exactly its period: kept
    EXPECT_EQ(phase_timers[2], 50);   // 200 period
    EXPECT_EQ(phase_timers[3], 100);  // 150 period
    const int a = wave_clock_a;
    const int b = wave_clock_b;
    frame_ms = 160;
    advance_phase_timers();
    EXPECT_EQ(wave_clock_a - a, 160);
    EXPECT_EQ(wave_clock_b - b, 170);
}

}  // namespace
