// Crew slot ids and seat marks the TACTICAL pages share.
#pragma once

#include <cstdint>

inline constexpr int tactical_first_pilot_slot = 9;
inline constexpr int tactical_pilot_count = 8;
inline constexpr int tactical_first_flight_engineer_slot = 37;
inline constexpr int tactical_flight_engineer_count = 20;
inline constexpr int tactical_medical_officer_slot = 6;
// A craft seat, readying place or craft place that nobody holds; the player in a pilot seat.
inline constexpr int16_t tactical_nobody = 255;
inline constexpr int16_t tactical_player_seat = 253;
// Ship system 3, the ship computer.
inline constexpr int tactical_ship_computer_system = 3;
