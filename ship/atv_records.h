// The player record's records of the command craft's deployed ground units.
#pragma once

#include <cstdint>

inline constexpr int atv_unit_count = 16;
inline constexpr int atv_record_size = 45;

// The record of ground unit 0-15; null outside that range.
uint8_t* atv_record_at(int unit);
