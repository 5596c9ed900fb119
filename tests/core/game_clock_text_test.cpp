#include "core/game_clock_text.h"

#include <gtest/gtest.h>

namespace {

TEST(GameClockText, Cases)
{
    const struct {
        std::uint32_t minutes;
        const char* date;
        const char* time;
    } cases[] = {
        {0, "01/01/3000", "00:00"},
        {1500, "01/02/3000", "01:00"},
        {364 * 1440 + 23 * 60 + 59, "12/31/3000", "23:59"},
        {2 * 525600 + 59 * 1440, "02/29/3002", "00:00"},  // 1972 is a leap year
        // The last exact count: the seconds end just below 2^32.
        {71582788, "02/07/3136", "06:28"},
        // One minute more wraps the 32-bit seconds count back to 1970 (44 s).
        {71582789, "01/01/3000", "00:00"},
        {0xFFFFFFFFu, "02/07/3136", "06:27"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(format_game_date(c.minutes), c.date) << c.minutes;
        EXPECT_EQ(format_game_time(c.minutes), c.time) << c.minutes;
        EXPECT_EQ(format_game_datetime(c.minutes), std::string(c.date) + " " + c.time) << c.minutes;
    }
}

TEST(GameClockText, MinutesOfADate)
{
    const struct {
        int day, month, year, hour, minute;
        std::int32_t minutes;
    } cases[] = {
        {1, 1, 3000, 0, 0, 0},
        {1, 1, 3000, 0, 1, 1},
        {4, 4, 3035, 21, 0, 18544140},     // the start of a new game
        {29, 2, 3000, 12, 0, 59 * 1440 + 720},   // 1976 is a leap year
        {1, 3, 3001, 0, 0, (366 + 59) * 1440},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(game_minutes_from_date(c.day, c.month, c.year, c.hour, c.minute), c.minutes)
            << c.year << "-" << c.month << "-" << c.day;
    }
    EXPECT_EQ(format_game_datetime(18544140), "04/04/3035 21:00") << "the clock's text reads it back";
}

}  // namespace
