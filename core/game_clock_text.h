// The game clock, a count of game minutes since 1 January 3000 00:00: its texts and the count of a
// calendar date.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// "MM/DD/YYYY".
std::string format_game_date(std::uint32_t minutes);

// "HH:MM".
std::string format_game_time(std::uint32_t minutes);

// "MM/DD/YYYY HH:MM".
std::string format_game_datetime(std::uint32_t minutes);
// The same into a buffer, cut at its size, for callers that may not allocate (the HUD's clock).
void format_game_datetime(std::uint32_t minutes, char* destination, std::size_t size);

// The game minutes of a moment. Counted between dates 1024 years earlier, from 1 January 1976, in
// plain calendar arithmetic with no time zone: 4 April 3035 21:00 is 18,544,140 on every machine.
std::int32_t game_minutes_from_date(int day, int month, int year, int hour, int minute);
