// Texts of the game clock, a count of game minutes since 1 January 3000 00:00 (UTC).
#pragma once

#include <cstdint>
#include <string>

// "MM/DD/YYYY".
std::string format_game_date(std::uint32_t minutes);

// "HH:MM".
std::string format_game_time(std::uint32_t minutes);

// "MM/DD/YYYY HH:MM".
std::string format_game_datetime(std::uint32_t minutes);
