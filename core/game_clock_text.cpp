/*
 * Converts between a count of game minutes and calendar dates by doing the arithmetic on
 * std::chrono dates in an earlier era and shifting the year. The text functions all split the
 * count through split_game_clock, while game_minutes_from_date goes the other way with its own
 * year shift. Nothing is stored between calls.
 */
#include "core/game_clock_text.h"

#include <chrono>
#include <cstdio>

namespace {

// The calendar runs 1030 years ahead of the 1970 epoch the count is measured from.
constexpr int year_offset = 1030;

struct GameClockFields {
    int year;
    unsigned month;
    unsigned day;
    int hour;
    int minute;
};

GameClockFields split_game_clock(std::uint32_t minutes)
{
    using namespace std::chrono;
    // The seconds are counted in 32 bits, so the clock wraps after 71582788 minutes.
    const std::uint32_t seconds = minutes * 60u;
    // Treats the count as time since 1 January 1970: 1500 minutes are 90000 seconds, which is 2
    // January 1970 01:00 and is shown as 01/02/3000 01:00.
    const sys_seconds instant{std::chrono::seconds(seconds)};
    const sys_days day = floor<days>(instant);
    const year_month_day date{day};
    const hh_mm_ss<std::chrono::seconds> time{instant - day};
    return {static_cast<int>(date.year()) + year_offset, static_cast<unsigned>(date.month()),
            static_cast<unsigned>(date.day()), static_cast<int>(time.hours().count()),
            static_cast<int>(time.minutes().count())};
}

}  // namespace

std::string format_game_date(std::uint32_t minutes)
{
    const GameClockFields f = split_game_clock(minutes);
    char text[32];
    std::snprintf(text, sizeof text, "%02u/%02u/%04d", f.month, f.day, f.year);
    return text;
}

std::string format_game_time(std::uint32_t minutes)
{
    const GameClockFields f = split_game_clock(minutes);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", f.hour, f.minute);
    return text;
}

std::string format_game_datetime(std::uint32_t minutes)
{
    char text[48];
    format_game_datetime(minutes, text, sizeof text);
    return text;
}

// snprintf ends the text with a null whenever size is above zero; with size zero it writes
// nothing.
void format_game_datetime(std::uint32_t minutes, char* destination, std::size_t size)
{
    const GameClockFields f = split_game_clock(minutes);
    std::snprintf(destination, size, "%02u/%02u/%04d %02d:%02d", f.month, f.day, f.year, f.hour, f.minute);
}

std::int32_t game_minutes_from_date(int day, int month, int year, int hour, int minute)
{
    using namespace std::chrono;
    // Year 3000 becomes 1976, the year of the start date, so 1 January 3000 00:00 gives 0 and
    // earlier moments give negative counts.
    constexpr int years_back = 1024;
    const sys_days start{year_month_day{std::chrono::year{1976}, January, std::chrono::day{1}}};
    const year_month_day calendar{std::chrono::year{year - years_back}, std::chrono::month{static_cast<unsigned>(month)},
                                  std::chrono::day{static_cast<unsigned>(day)}};
    // With a valid month, a day past its end runs on into the next month, so 31 April counts as 1
    // May.
    const sys_days date{calendar};
    const auto moment = date - start + std::chrono::hours{hour} + std::chrono::minutes{minute};
    return static_cast<std::int32_t>(duration_cast<std::chrono::minutes>(moment).count());
}
